#!/usr/bin/env bash
# Benchmark of Tessel's memory budget on a text whose pairs do not fit in a
# small machine: the 1 GB Zipf text of ../shared/bench/gen_zipf.py
# (TARGET_BYTES 1000000000: 131.8 M words, 1 M distinct). Times six runs in
# turn, RUNS rounds of them, and prints each run's median wall time and peak
# memory (GNU time):
#   unbounded  Tessel with a budget far above what its pairs need
#   ulimit     Tessel without the option under ulimit -v 2500000 (the
#              budget then comes from the address-space limit)
#   mem1000    Tessel -mem 1000
#   lowfree    Tessel -dw 0 -dp 0 (every pair kept: 89.9 M of them) with a
#              budget far above what its pairs need
#   low300     the same with -mem 300 under ulimit -v 1500000
#   glove      GloVe's cooccur -memory 1.0 on the same text tokenised as its
#              ABOUT.md says (its vocab_count run is timed apart); skipped
#              where GloVe is not built
# Then compares every output of the three Tessel runs byte for byte. Not
# part of the tests.
#
#   bench/tessel-budget.sh                  3 rounds
#   RUNS=1 bench/tessel-budget.sh           one round
#   TEXT=/path/zipf1g.txt bench/...         the text, made once (default
#                                           /work/bench-data/zipf1g.txt; made
#                                           there when missing)
#   GLOVE=/tmp/glove-build/glove/build ...  GloVe's programs (built as
#                                           ../shared/bench/glove/ABOUT.md says)
#   BUILD_DIR=build-bench bench/...         another build folder (default build)
#   TESSEL=/other/build/bin/Tessel ...      times another build's Tessel (an
#                                           older revision, say); the runs'
#                                           folder stays in BUILD_DIR
#
# Needs /usr/bin/time (Debian package "time"); making the text needs
# /usr/bin/python3 with numpy (Debian: python3-numpy). The text is 1 GB and
# the run files take up to about as much again in TMPDIR (default: beside
# the text's copy in the work folder).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)

text=${TEXT:-/work/bench-data/zipf1g.txt}
generator=${GENERATOR:-$root/../shared/bench/gen_zipf.py}
glove=${GLOVE:-/tmp/glove-build/glove/build}
runs=${RUNS:-3}
bench_need_time
if [ ! -r "$text" ]; then
  mkdir -p "$(dirname "$text")"
  /usr/bin/python3 "$generator" "$text" 1000000000 >/dev/null
fi

bench_build Tessel
tessel=$(realpath "${TESSEL:-$build/bin/Tessel}")
bench_work bench-budget

for run in unbounded ulimit mem1000 lowfree low300; do
  mkdir -p "$run"
  ln -sf "$text" "$run/z.txt"
  echo z.txt > "$run/list.txt"
done
have_glove=
if [ -x "$glove/cooccur" ] && [ -x "$glove/vocab_count" ]; then
  have_glove=1
  mkdir -p glove
  LC_ALL=C tr 'A-Z\n.?!' 'a-z \n\n\n' < "$text" | LC_ALL=C tr -d '[:punct:]' > glove/z.tok
  /usr/bin/time -f "%e %M" -o glove/vocab.time "$glove/vocab_count" -min-count 1 -verbose 0 < glove/z.tok > glove/vocab.txt
else
  echo "bench: GloVe is not built in $glove: its run is skipped" >&2
fi

# One timed run: NAME COMMAND...; appends "seconds kilobytes" to NAME/times.
timed() {
  local name=$1
  shift
  (cd "$name" && /usr/bin/time -f "%e %M" -o time.last "$@" > console.txt 2>&1) || {
    echo "bench: the $name run failed:" >&2
    tail -5 "$name/console.txt" >&2
    exit 1
  }
  cat "$name/time.last" >> "$name/times"
}

for ((round = 1; round <= runs; ++round)); do
  echo "round $round of $runs: load $(cut -d' ' -f1-3 /proc/loadavg)"
  timed unbounded "$tessel" -mem 1000000 -f list.txt
  timed ulimit bash -c "ulimit -v 2500000 && exec '$tessel' -f list.txt"
  timed mem1000 "$tessel" -mem 1000 -f list.txt
  timed lowfree "$tessel" -mem 1000000 -dw 0 -dp 0 -f list.txt
  timed low300 bash -c "ulimit -v 1500000 && exec '$tessel' -mem 300 -dw 0 -dp 0 -f list.txt"
  if [ -n "$have_glove" ]; then
    timed glove bash -c "'$glove/cooccur' -vocab-file vocab.txt -window-size 3 -symmetric 1 -distance-weighting 0 -memory 1.0 -verbose 0 < z.tok > /dev/null"
  fi
done

printf '%-10s %10s %12s %8s\n' run "time (s)" "peak (MB)" spills
for run in unbounded ulimit mem1000 lowfree low300 ${have_glove:+glove}; do
  seconds=$(cut -d' ' -f1 "$run/times" | median)
  peak=$(cut -d' ' -f2 "$run/times" | median)
  spills=$(grep -c "Pair counts over the memory budget" "$run/console.txt" || true)
  printf '%-10s %10s %12.0f %8s\n' "$run" "$seconds" "$(echo "$peak / 1024" | bc -l)" "$spills"
done
[ -n "$have_glove" ] && echo "glove vocab_count: $(cat glove/vocab.time) (s, KB), not in its time above"

status=0
for pair in unbounded:ulimit unbounded:mem1000 lowfree:low300; do
  for ending in wtg wrd ptg pr; do
    if ! cmp -s "${pair%:*}/z.$ending" "${pair#*:}/z.$ending"; then
      echo "DIFFERS: ${pair#*:}/z.$ending from ${pair%:*}/z.$ending"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "outputs of the ulimit and mem1000 runs as the unbounded run's, of the low300 run as the lowfree run's: identical"
exit $status
