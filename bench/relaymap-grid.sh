#!/usr/bin/env bash
# Benchmark of Relaymap where every chain ties: square grids of words, each
# joined to its right and lower neighbour with frequency 2, searched from
# corner to corner with just enough links (-l 2n-2), so that all shortest
# chains (3432 in the 8 by 8 grid, 184,756 in the 11 by 11, 705,432 in the
# 12 by 12) tie with the 40th and the plain search's heap orders them.
# Prints the median wall time and peak memory of whole runs per grid, and
# the chains listed. Not part of the tests.
#
#   bench/relaymap-grid.sh                5 runs per grid
#   RUNS=3 SIZES="11 12" bench/...        other runs and grid sizes
#   BUILD_DIR=build-bench bench/...       another build folder (default build)
#   RELAYMAP=/other/build/bin/Relaymap bench/...  times another build's Relaymap
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
. bench/relaymap-common.sh
runs=${RUNS:-5}
sizes=${SIZES:-"8 9 10 11 12"}
bench_need_time

bench_build Relaymap
relaymap=${RELAYMAP:-$build/bin/Relaymap}

bench_work bench/relaymap-grid

printf '%-8s %-32s %5s %10s %10s %8s\n' grid query runs "median (s)" "peak (MB)" chains
for n in $sizes; do
  name=grid-$n
  {
    echo 'WORD ID FREQUENCY'
    for ((r = 0; r < n; r++)); do for ((c = 0; c < n; c++)); do echo "g${r}_$c $((r * n + c + 1)) 3"; done; done
  } > "$name.wtg"
  {
    echo 'WORD1 WORD2 FREQUENCY'
    for ((r = 0; r < n; r++)); do for ((c = 0; c < n; c++)); do
      id=$((r * n + c + 1))
      if ((c + 1 < n)); then echo "$id $((id + 1)) 2"; fi
      if ((r + 1 < n)); then echo "$id $((id + n)) 2"; fi
    done; done
  } > "$name.ptg"
  echo "$name.wtg" > "$name-list.txt"
  query="-s g0_0 -t g$((n - 1))_$((n - 1)) -l $((2 * n - 2))"
  # shellcheck disable=SC2086 # the query is a list of options
  relaymap_runs "$name" "$runs" $query
  printf '%-8s %-32s %5s %10.2f %10.0f %8s\n' "$n x $n" "$query" "$runs" "$seconds" "$megabytes" "$chains"
done
