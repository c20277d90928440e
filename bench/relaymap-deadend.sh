#!/usr/bin/env bash
# Benchmark of Relaymap's chain search in its worst case: the seed lies in a
# dense component (every pair of its words joined) and the target hangs on
# the seed alone, so only one chain exists and every other partial chain from
# the seed is a dead end; 20 links, 40 chains wanted. Without cutting the dead
# ends the search would walk every simple path of the component. Also runs the
# mirror case (the seed's only neighbour is the target). Prints the median wall
# time of whole runs per component size. Not part of the tests.
#
#   bench/relaymap-deadend.sh             5 runs per case
#   RUNS=9 SIZES="40 120" bench/...       other runs and component sizes
#   BUILD_DIR=build-bench bench/...       another build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)
runs=${RUNS:-5}
sizes=${SIZES:-"20 60 200"}

bench_build Relaymap
relaymap=$build/bin/Relaymap

bench_work bench/relaymap-deadend

printf '%-10s %6s %-22s %6s %12s %7s\n' component pairs case runs "median (s)" chains
for size in $sizes; do
  name=dense-$size
  python3 "$root/bench/relaymap-network.py" deadend "$name" "$size"
  echo "$name.wtg" > "$name-list.txt"
  pairs=$(($(wc -l < "$name.ptg") - 1))
  for case in "seed target" "target seed"; do
    set -- $case
    label="-s $1 -t $2 -l 20"
    : > times.txt
    for ((r = 0; r < runs; r++)); do
      start=$(date +%s.%N)
      "$relaymap" -s "$1" -t "$2" -l 20 -n 40 -f "$name-list.txt" > console.txt
      end=$(date +%s.%N)
      awk -v a="$start" -v b="$end" 'BEGIN { print b - a }' >> times.txt
    done
    chains=$(sed -n '/^All paths/,$p' "$name.relaymap.txt" | grep -c '^\[')
    printf '%-10s %6s %-22s %6s %12.3f %7s\n' "$size words" "$pairs" "$label" "$runs" "$(median < times.txt)" "$chains"
  done
done
