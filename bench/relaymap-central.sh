#!/usr/bin/env bash
# Benchmark of Relaymap's most central word on networks of 20000 words and
# 200000 pairs: builds Relaymap in Release, writes two synthetic networks with
# bench/relaymap-network.py (one with hub words like a corpus's, one where
# every word is drawn alike), and times whole runs of the console program:
#   central   -s C --UseCentralWord   reads the network, finds the central word C
#   baseline  -s C -t C               reads the network, nothing else to speak of
# The difference of the medians is the time of the central word itself (the
# target: under 2 s). Not part of the tests.
#
#   bench/relaymap-central.sh             5 runs per network
#   RUNS=9 bench/relaymap-central.sh      another number of runs
#   BUILD_DIR=build-bench bench/...       another build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)
runs=${RUNS:-5}

bench_build Relaymap
relaymap=$build/bin/Relaymap

bench_work bench/relaymap-central

# Median wall time of `runs` runs of Relaymap with the given options.
timed() {
  : > times.txt
  for ((r = 0; r < runs; r++)); do
    start=$(date +%s.%N)
    "$relaymap" "$@" > console.txt
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }' >> times.txt
  done
  median < times.txt
}

printf '%-8s %-12s %6s %14s %15s %15s\n' network "central word" runs "central (s)" "baseline (s)" "difference (s)"
for shape in hubs:0.9 flat:0; do
  name=${shape%%:*}
  python3 "$root/bench/relaymap-network.py" central "$name" 20000 200000 "${shape##*:}"
  echo "$name.wtg" > "$name-list.txt"
  "$relaymap" -s w5 --UseCentralWord -f "$name-list.txt" > console.txt
  word=$(grep -m1 '^\[[0-9]' "$name.relaymap.txt" | sed 's/^.* \([^ ]*\)  (.*$/\1/')
  central=$(timed -s "$word" --UseCentralWord -f "$name-list.txt")
  baseline=$(timed -s "$word" -t "$word" -f "$name-list.txt")
  printf '%-8s %-12s %6s %14.3f %15.3f %15.3f\n' "$name" "$word" "$runs" "$central" "$baseline" \
    "$(awk -v a="$central" -v b="$baseline" 'BEGIN { print a - b }')"
done
