#!/usr/bin/env bash
# Throughput benchmark of the z-test programs on large lists. Builds them in
# Release, makes two pair files of PAIRS pairs each (default 10^6; about four
# in five keys shared) and two word files of as many words, runs DevscorePair
# and DevscoreWord several times and prints the median wall time and the
# peak memory. Not part of the tests.
#
#   bench/devscore-throughput.sh             3 runs, 10^6 pairs per list
#   RUNS=5 PAIRS=200000 bench/...            other counts
#   BUILD_DIR=build-bench bench/...          another build folder (default build)
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh

runs=${RUNS:-3}
pairs=${PAIRS:-1000000}
bench_need_time

bench_build DevscorePair DevscoreWord

bench_work bench-devscore

# Lists in Tessel's layout: header, padded words, ten-digit frequencies, CR LF.
awk -v n="$pairs" -v seed=1 'BEGIN {
  srand(seed)
  print "WORD 1    WORD 2    FREQUENCY\r" > "a.pr"; print "WORD 1    WORD 2    FREQUENCY\r" > "b.pr"
  print "WORD      FREQUENCY\r" > "a.wrd"; print "WORD      FREQUENCY\r" > "b.wrd"
  for (i = 0; i < n; i++) {
    w1 = sprintf("w%07d", int(rand() * 50000)); w2 = sprintf("v%07d", i)
    printf "%s  %s  %010d\r\n", w1, w2, 1 + int(rand() * 100) > "a.pr"
    printf "%s  %010d\r\n", sprintf("u%08d", i), 1 + int(rand() * 100) > "a.wrd"
    j = (rand() < 0.8) ? i : i + n
    printf "%s  %s  %010d\r\n", w1, sprintf("v%07d", j), 1 + int(rand() * 100) > "b.pr"
    printf "%s  %010d\r\n", sprintf("u%08d", j), 1 + int(rand() * 100) > "b.wrd"
  }
}'

for program in DevscorePair DevscoreWord; do
  case $program in DevscorePair) a=a.pr b=b.pr ;; *) a=a.wrd b=b.wrd ;; esac
  : > times.txt
  : > memory.txt
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -f "%e %M" -o run.txt "$build/bin/$program" "$a" "$b" out.txt >/dev/null
    read -r seconds kb < run.txt
    echo "$seconds" >> times.txt
    echo "$kb" >> memory.txt
  done
  rows=$(($(wc -l < out.txt) - 1))
  echo "$program: $pairs items per list, $rows rows: median $(median < times.txt) s, peak $(( $(median < memory.txt) / 1024 )) MiB"
done
