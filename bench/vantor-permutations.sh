#!/usr/bin/env bash
# Benchmark of the Vantor console program: 1000 permutations of two networks
# of 100,000 pairs each (the same pairs, correlated weights), against the
# goal of 2 seconds for the whole run. Builds Vantor in Release, writes the
# two pair files, runs the comparison several times and prints the median
# wall time, with the time of a run without permutations (reading and
# lining up alone) beside it. Not part of the tests.
#
#   bench/vantor-permutations.sh            5 runs
#   RUNS=9 bench/vantor-permutations.sh     another number of runs
#   PAIRS=200000 bench/...                  another network size
#   BUILD_DIR=build-bench bench/...         another build folder (default build)
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh

runs=${RUNS:-5}
pairs=${PAIRS:-100000}
permutations=1000
bench_need_time

bench_build Vantor
vantor=$build/bin/Vantor

bench_work bench-vantor

# Pairs of 1000 words, in Tessel's layout; the second network's weight
# follows the first's with noise, so the correlation is moderate.
awk -v pairs="$pairs" 'BEGIN {
  srand(12345)
  printf "WORD 1     WORD 2     FREQUENCY\r\n" > "first.pr"
  printf "WORD 1     WORD 2     FREQUENCY\r\n" > "second.pr"
  for (i = 0; i < pairs; i++) {
    a = sprintf("w%04d", int(i / 1000)); b = sprintf("w%04d", i % 1000)
    w = 1 + int(rand() * 60)
    v = int(w * 0.5 + rand() * 40) + 1
    printf "%-9s  %-9s  %010d\r\n", a, b, w > "first.pr"
    printf "%-9s  %-9s  %010d\r\n", a, b, v > "second.pr"
  }
}'

wall() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.out; }

for count in 0 "$permutations"; do
  : > "times-$count.txt"
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -v -o time.out "$vantor" --pr1 first.pr --pr2 second.pr -p "$count" --seed "$r" > "out-$count.txt"
    wall >> "times-$count.txt"
  done
done

echo "Vantor, $pairs pairs in each network, median of $runs runs:"
printf '  %-26s %8.2f s\n' "read and line up (-p 0)" "$(median < times-0.txt)"
printf '  %-26s %8.2f s   (goal: under 2 s)\n' "$permutations permutations" "$(median < "times-$permutations.txt")"
echo
sed -n '/Pearson/,$p' "out-$permutations.txt"
echo "Inputs and logs: $work"
