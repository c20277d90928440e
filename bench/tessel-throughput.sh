#!/usr/bin/env bash
# Throughput benchmark of the Tessel console program with its default options
# on three corpora: the King James text (kjv.txt, 4.3 MB: start-up and fixed
# costs), 25 copies of it (107 MB, a small vocabulary) and zipf100.txt
# (100 MB, a vocabulary of over 600,000 words drawn by Zipf's law, as in
# newspaper archives and web text); and on three texts of many short
# sections made from the King James text: an "@@" line before every 5th line
# (kjv-sec5, 14,763 sections), one before every line (kjv-sec1, 73,811
# sections), and a dated copy marked by Chronocut's paragraph mode in
# periods of three months (kjv-chrono, some 71,000 sections), counted with
# the select list Chronocut writes for it (112 periods). Builds Tessel and
# Chronocut in Release, runs Tessel several times on each corpus and prints
# the median wall time, the throughput, the median CPU time and the peak
# memory. Not part of the tests.
#
#   bench/tessel-throughput.sh            5 runs on the kjv inputs, 3 on zipf100
#   RUNS=9 bench/tessel-throughput.sh     another number of runs for all
#   CORPUS=/path/to/kjv.txt bench/...     another source text
#   BUILD_DIR=build-bench bench/...       another build folder (default build)
#   ONLY="kjv-1x kjv-25x" bench/...       some of the corpora only
#   ONE_CORE=1 bench/...                  every run under taskset -c 0, on one
#                                         processor
#   TESSEL=/other/build/bin/Tessel bench/...  times another build's Tessel (an
#                                         older revision, say) on the same inputs
#
# zipf100.txt is made by ../shared/bench/gen_zipf.py (fixed seed; checked
# against its MD5) with /usr/bin/python3 and numpy (Debian: python3-numpy).
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)

corpus=${CORPUS:-$root/../shared/corpus/kjv.txt}
generator=${GENERATOR:-$root/../shared/bench/gen_zipf.py}
zipf_md5=93fd83d233845247d55d4d533d31debd
only=${ONLY:-kjv-1x kjv-25x zipf100 kjv-sec5 kjv-sec1 kjv-chrono}
[ -r "$corpus" ] || { echo "bench: cannot read the corpus $corpus" >&2; exit 1; }
bench_need_time
pin=()
if [ -n "${ONE_CORE:-}" ]; then
  command -v taskset >/dev/null || { echo "bench: ONE_CORE needs taskset (Debian package util-linux)" >&2; exit 1; }
  pin=(taskset -c 0)
fi

bench_build Tessel Chronocut
tessel=$(realpath "${TESSEL:-$build/bin/Tessel}")
chronocut=$build/bin/Chronocut

work=$build/bench
mkdir -p "$work"
cd "$work"
rm -rf state ./*.log ./*.wtg ./*.wrd ./*.ptg ./*.pr ./*.wrd.csv
# The system log of the runs stays inside the work folder.
export XDG_STATE_HOME=$work/state

# The inputs, made once and kept between runs of the script.
for name in $only; do
  input=$name.txt
  case "$name" in
    kjv-1x) cp "$corpus" "$input" ;;
    kjv-25x) for ((i = 0; i < 25; i++)); do cat "$corpus"; done > "$input" ;;
    kjv-sec5) awk 'NR % 5 == 1 { print "@@" NR } { print }' "$corpus" > "$input" ;;
    kjv-sec1) awk '{ print "@@" NR; print }' "$corpus" > "$input" ;;
    kjv-chrono)
      bench_dated_text "$corpus" kjv-dated.txt
      "$chronocut" --paragraph --input kjv-dated.txt --output "$input" --select kjv-chrono-select.txt \
        --months 3 --start 1990-01-01 --end 2017-12-31 > /dev/null ;;
    zipf100)
      if [ ! -f "$input" ] || [ "$(md5sum < "$input" | cut -d' ' -f1)" != "$zipf_md5" ]; then
        [ -r "$generator" ] || { echo "bench: cannot read the generator $generator" >&2; exit 1; }
        /usr/bin/python3 -c 'import numpy' 2>/dev/null ||
          { echo "bench: zipf100 needs numpy for /usr/bin/python3 (apt-get install python3-numpy)" >&2; exit 1; }
        /usr/bin/python3 "$generator" "$input" >/dev/null
        [ "$(md5sum < "$input" | cut -d' ' -f1)" = "$zipf_md5" ] ||
          { echo "bench: $input does not have the expected MD5 $zipf_md5" >&2; exit 1; }
      fi ;;
    *) echo "bench: unknown corpus $name" >&2; exit 1 ;;
  esac
  echo "$input" > "list-$name.txt"
done

# The options of a corpus: a marked text is counted with its select list.
options_of() {
  case "$1" in
    kjv-chrono) echo "-s kjv-chrono-select.txt" ;;
  esac
}

printf '%-14s %10s %5s %12s %8s %12s %14s\n' input "size (MB)" runs "median (s)" "MB/s" "CPU (s)" "peak RSS (MiB)"
for name in $only; do
  input=$name.txt
  runs=${RUNS:-$([ "$name" = zipf100 ] && echo 3 || echo 5)}
  bytes=$(stat -c %s "$input")
  : > "times-$name.txt"
  : > "memory-$name.txt"
  : > "cpu-$name.txt"
  for ((r = 0; r < runs; r++)); do
    # shellcheck disable=SC2046
    "${pin[@]}" /usr/bin/time -v -o time.out "$tessel" $(options_of "$name") -f "list-$name.txt" > /dev/null
    # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.out >> "times-$name.txt"
    awk -F': ' '/Maximum resident set size/ { print $2 }' time.out >> "memory-$name.txt"
    awk -F': ' '/User time|System time/ { s += $2 } END { print s }' time.out >> "cpu-$name.txt"
  done
  seconds=$(median < "times-$name.txt")
  cpu=$(median < "cpu-$name.txt")
  peak_kb=$(sort -g "memory-$name.txt" | tail -n 1)
  awk -v b="$bytes" -v s="$seconds" -v c="$cpu" -v r="$runs" -v k="$peak_kb" -v name="$input" 'BEGIN {
    mb = b / 1e6
    printf "%-14s %10.1f %5d %12.2f %8.1f %12.2f %14.1f\n", name, mb, r, s, (s > 0 ? mb / s : 0), c, k / 1024
  }'
done
echo
echo "Median wall time and throughput over the runs; CPU is the median of user plus system time"
echo "over all threads (the filter stages and the pair counting run on threads of their own, so"
echo "it may exceed the wall time); peak RSS is the largest of the runs. MB means 10^6 bytes, MiB"
echo "2^20 bytes. Inputs and logs: $work"
