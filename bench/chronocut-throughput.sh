#!/usr/bin/env bash
# Throughput benchmark of the Chronocut console program in both modes. Builds
# Chronocut in Release, writes a header-mode corpus of news records and a
# paragraph-mode corpus of dated paragraphs (about 30 MB each, made here by
# Python with a fixed seed), runs Chronocut several times on each and prints
# the median wall time, the throughput and the peak memory. Not part of the tests.
#
#   bench/chronocut-throughput.sh            3 runs per input
#   RUNS=7 bench/chronocut-throughput.sh     another number of runs
#   SIZE_MB=100 bench/...                    larger inputs
#   BUILD_DIR=build-bench bench/...          another build folder (default build)
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh

runs=${RUNS:-3}
size_mb=${SIZE_MB:-30}
bench_need_time

bench_build Chronocut
chronocut=$build/bin/Chronocut

bench_work bench-chronocut

python3 - "$size_mb" <<'PY'
import random, sys
size = int(sys.argv[1]) * 1000 * 1000
rng = random.Random(13)
months = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
words = ("harbour ferry pier council river bridge mill flood storm valley museum keeper lighthouse season "
         "board company summer island house market road school").split()
def body(n):
    return " ".join(rng.choice(words) for _ in range(n))
with open("header.txt", "w") as f:
    written, n = 0, 0
    while written < size:
        n += 1
        if n % 2:
            rec = (f"{' ' * 32}{n} of 999999 documents   \n\n{' ' * 18}The Evening Courier\n\n{' ' * 30}"
                   f"{rng.choice(months).lower()} {rng.randint(1, 28)}, {rng.randint(1980, 2009)} monday\n\n")
        else:
            rec = ("=" * 50 + "\n   A Writer\n   A Title\n" + "=" * 50 +
                   f"\n    Morning Herald -{rng.choice(months)} {rng.randint(1, 28)}, {rng.randint(1980, 2009)}\n\n")
        rec += "\n".join(body(14) for _ in range(8)) + "\n\n"
        f.write(rec)
        written += len(rec)
with open("paragraph.txt", "w") as f:
    written = 0
    while written < size:
        y, m, d = rng.randint(1980, 2009), rng.randint(1, 12), rng.randint(1, 28)
        form = rng.randrange(4)
        date = [f"{months[m - 1]} {d}, {y}", f"{m}/{d:02d}/{y}", f"{d} {months[m - 1]} {y}", f"{y}-{m:02d}-{d:02d}"][form]
        line = f"{body(20)} posted {date} {body(60)}\n" if rng.random() < 0.9 else body(80) + "\n"
        f.write(line)
        written += len(line)
PY

printf '%-14s %10s %5s %12s %8s %14s\n' input "size (MB)" runs "median (s)" "MB/s" "peak RSS (MB)"
for mode in header paragraph; do
  input=$mode.txt
  bytes=$(stat -c %s "$input")
  : > times.txt
  : > memory.txt
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -v -o time.out "$chronocut" --$mode --input "$input" --output "$mode.marked.txt" \
      --select "$mode.sel" --months 1 --start 1980-01-01 --end 2009-12-31 > /dev/null
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.out >> times.txt
    awk -F': ' '/Maximum resident set size/ { print $2 }' time.out >> memory.txt
  done
  seconds=$(median < times.txt)
  peak_kb=$(sort -g memory.txt | tail -n 1)
  awk -v b="$bytes" -v s="$seconds" -v r="$runs" -v k="$peak_kb" -v name="$input" 'BEGIN {
    printf "%-14s %10.1f %5d %12.2f %8.1f %14.1f\n", name, b / 1e6, r, s, (s > 0 ? b / 1e6 / s : 0), k / 1024 }'
done
