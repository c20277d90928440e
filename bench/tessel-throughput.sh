#!/usr/bin/env bash
# Throughput benchmark of the Tessel console program with its default options.
# Builds Tessel in Release, makes inputs of 1 and 25 copies of the King James
# text, runs Tessel several times on each and prints the median wall time, the
# throughput and the peak memory. Not part of the tests.
#
#   bench/tessel-throughput.sh            5 runs per input
#   RUNS=9 bench/tessel-throughput.sh     another number of runs
#   CORPUS=/path/to/kjv.txt bench/...     another source text
#   BUILD_DIR=build-bench bench/...       another build folder (default build)
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

runs=${RUNS:-5}
corpus=${CORPUS:-$root/../shared/corpus/kjv.txt}
[ -r "$corpus" ] || { echo "bench: cannot read the corpus $corpus" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Tessel -j "$(nproc)" >/dev/null
build=$(cd "$build" && pwd)
tessel=$build/bin/Tessel

work=$build/bench
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# The system log of the runs stays inside the work folder.
export XDG_STATE_HOME=$work/state

for copies in 1 25; do
  input=kjv-${copies}x.txt
  for ((i = 0; i < copies; i++)); do cat "$corpus"; done > "$input"
  echo "$input" > "list-${copies}x.txt"
done

median() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); if (NR % 2) print v[m]; else print (v[m] + v[m + 1]) / 2 }'; }

printf '%-12s %10s %5s %12s %8s %12s %14s\n' input "size (MB)" runs "median (s)" "MB/s" "CPU (s)" "peak RSS (MB)"
for copies in 1 25; do
  input=kjv-${copies}x.txt
  bytes=$(stat -c %s "$input")
  : > "times-${copies}x.txt"
  : > "memory-${copies}x.txt"
  : > "cpu-${copies}x.txt"
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -v -o time.out "$tessel" -f "list-${copies}x.txt" > /dev/null
    # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.out >> "times-${copies}x.txt"
    awk -F': ' '/Maximum resident set size/ { print $2 }' time.out >> "memory-${copies}x.txt"
    awk -F': ' '/User time|System time/ { s += $2 } END { print s }' time.out >> "cpu-${copies}x.txt"
  done
  seconds=$(median < "times-${copies}x.txt")
  cpu=$(median < "cpu-${copies}x.txt")
  peak_kb=$(sort -g "memory-${copies}x.txt" | tail -n 1)
  awk -v b="$bytes" -v s="$seconds" -v c="$cpu" -v r="$runs" -v k="$peak_kb" -v name="$input" 'BEGIN {
    mb = b / 1e6
    printf "%-12s %10.1f %5d %12.2f %8.1f %12.2f %14.1f\n", name, mb, r, s, (s > 0 ? mb / s : 0), c, k * 1024 / 1e6
  }'
done
echo
echo "Median wall time and throughput over the runs; CPU is the median of user plus system time"
echo "(a check on a loaded machine); peak RSS is the largest of the runs; MB means 10^6 bytes."
echo "Inputs and logs: $work"
