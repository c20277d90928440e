# What the Relaymap benchmarks share: timing whole runs of the console
# program. Sourced after bench/bench-common.sh by bench/relaymap-*.sh, which
# set $relaymap to the program they time.

# relaymap_runs NETWORK RUNS OPTIONS...: runs "$relaymap" RUNS times with the
# options and "-f NETWORK-list.txt"; sets $seconds and $megabytes to the
# medians of the runs' wall times and peak memory, and $chains to the number
# of chains in the last run's path list NETWORK.relaymap.txt (0 without one).
relaymap_runs() {
  local network=$1 count=$2 r
  shift 2
  rm -f "$network.relaymap.txt"
  : > times.txt
  : > peaks.txt
  for ((r = 0; r < count; r++)); do
    /usr/bin/time -f "%e %M" -o run.txt "$relaymap" "$@" -f "$network-list.txt" > console.txt || true
    tail -n 1 run.txt | awk '{ print $1 > "/dev/stderr"; print $2 }' 2>> times.txt >> peaks.txt
  done
  seconds=$(median < times.txt)
  megabytes=$(median < peaks.txt | awk '{ print $1 / 1024 }')
  chains=0
  if [ -f "$network.relaymap.txt" ]; then
    chains=$(sed -n '/^All paths/,$p' "$network.relaymap.txt" | grep -c '^\[' || true)
  fi
}
