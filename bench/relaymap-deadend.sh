#!/usr/bin/env bash
# Benchmark of Relaymap's chain search in its worst case: the seed lies in a
# dense component (every pair of its words joined) and the target hangs on
# the seed alone, so only one chain exists and every other partial chain from
# the seed is a dead end; 20 links, 40 chains wanted. Without cutting the dead
# ends the search would walk every simple path of the component. Also runs the
# mirror case (the seed's only neighbour is the target). Prints the median wall
# time and the median peak memory of whole runs per component size. Not part of
# the tests.
#
#   bench/relaymap-deadend.sh             5 runs per case
#   RUNS=9 SIZES="40 120" bench/...       other runs and component sizes
#   BUILD_DIR=build-bench bench/...       another build folder (default build)
#   RELAYMAP=/other/build/bin/Relaymap bench/...  times another build's Relaymap
#                                         (an older revision, say) on the same networks
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
. bench/relaymap-common.sh
root=$(pwd)
runs=${RUNS:-5}
sizes=${SIZES:-"20 60 200"}
bench_need_time

bench_build Relaymap
relaymap=${RELAYMAP:-$build/bin/Relaymap}

bench_work bench/relaymap-deadend

printf '%-10s %6s %-22s %6s %12s %10s %7s\n' component pairs case runs "median (s)" "peak (MB)" chains
for size in $sizes; do
  name=dense-$size
  python3 "$root/bench/relaymap-network.py" deadend "$name" "$size"
  echo "$name.wtg" > "$name-list.txt"
  pairs=$(($(wc -l < "$name.ptg") - 1))
  for case in "seed target" "target seed"; do
    set -- $case
    label="-s $1 -t $2 -l 20"
    relaymap_runs "$name" "$runs" -s "$1" -t "$2" -l 20 -n 40
    printf '%-10s %6s %-22s %6s %12.2f %10.0f %7s\n' "$size words" "$pairs" "$label" "$runs" "$seconds" "$megabytes" \
      "$chains"
  done
done
