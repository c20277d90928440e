# What every benchmark script starts with: a Release build of the programs it
# times, an empty work folder that also holds the runs' system log, and the
# median of a column of numbers. Sourced from the repository's root by
# bench/*.sh (set -euo pipefail is theirs).

# Fails early when GNU time, which measures peak memory, is missing.
bench_need_time() {
  [ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
}

# Builds the given targets in Release in ${BUILD_DIR:-build}; sets $build to
# that folder's absolute path.
bench_build() {
  build=${BUILD_DIR:-build}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target "$@" -j "$(nproc)" >/dev/null
  build=$(cd "$build" && pwd)
}

# Makes $build/NAME an empty folder and changes into it, with the system log
# of the runs inside it; sets $work.
bench_work() {
  work=$build/$1
  rm -rf "$work"
  mkdir -p "$work"
  cd "$work"
  export XDG_STATE_HOME=$work/state
}

# The median of the numbers on stdin, one a line (the mean of the middle two
# for an even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); if (NR % 2) print v[m]; else print (v[m] + v[m + 1]) / 2 }'
}
