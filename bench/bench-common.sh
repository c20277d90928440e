# What every benchmark script starts with: a Release build of the programs it
# times, an empty work folder that also holds the runs' system log, the
# median of a column of numbers, and the texts of many sections the Tessel
# benchmarks and output checks make from a source text. Sourced from the
# repository's root by bench/*.sh (set -euo pipefail is theirs).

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

# bench_sections TEXT EVERY OUTPUT: the text with a section line "@@1" to
# "@@4", in turn, before every EVERY-th line.
bench_sections() {
  awk -v every="$2" '(NR - 1) % every == 0 { print "@@" (int(NR / every) % 4) + 1 } { print }' "$1" > "$3"
}

# bench_dated_text TEXT OUTPUT: the text as a diary for Chronocut's paragraph
# mode. Every non-empty line opens with its date in words (Chronocut reads no
# numeric date at the start of a line), eight lines a day over months of 28
# days, from 1990 to 2017.
bench_dated_text() {
  awk 'BEGIN { split("January February March April May June July August September October November December", month, " ") }
       { n = int(NR / 8); y = 1990 + int(n / 336); m = 1 + int((n % 336) / 28); d = 1 + n % 28
         if ($0 == "") print; else printf "Diary, %s %d, %d: %s\n", month[m], d, y, $0 }' "$1" > "$2"
}
