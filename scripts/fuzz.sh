#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, ASan, UBSan) in
# build-fuzz/ and runs every one of them for SECONDS (default 180) against its
# seed corpus in tests/fuzz/corpus/<target>/. Fails when any target reports a
# finding: a crash, a sanitizer report, a leak, a hang, or a property the
# target checks. The input that found it is kept in build-fuzz/findings/;
# once the fault is mended, copy it into the target's seed corpus, where every
# later run replays it first.
#
#   scripts/fuzz.sh [SECONDS]
#
# Environment: FUZZ_JOBS targets run at once (default: the number of cores);
# FUZZ_OPT the optimisation flags of the build. By default runs of a minute or
# less per target build unoptimised, which halves the build and costs such a
# run less than it saves; longer runs build with -O1 for faster executions.
# New inputs the runs find are kept in build-fuzz/corpus/<target>/ for the
# next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
jobs=${FUZZ_JOBS:-$(nproc)}
if [ "$seconds" -le 60 ]; then
  opt=${FUZZ_OPT:--O0 -gline-tables-only}
else
  opt=${FUZZ_OPT:--O1 -gline-tables-only}
fi
dir=build-fuzz

./scripts/install-deps.sh

started=$(date +%s)
# A unity build, as scripts/test.sh makes: a fifth faster here.
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=$opt" -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz_targets >/dev/null
echo "fuzz: targets built in $(( $(date +%s) - started )) s"

mapfile -t targets < "$dir/fuzz/targets.txt"
mkdir -p "$dir/findings" "$dir/logs"

# run_target NAME: one libFuzzer run; prints one line and returns its status.
run_target() {
  local name=$1
  local work=$dir/corpus/$name seeds=tests/fuzz/corpus/$name log=$dir/logs/$name.log
  mkdir -p "$work" "$seeds"
  local status=0
  "$dir/fuzz/$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$name-" "$work" "$seeds" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name: ${runs:-0} runs in $seconds s, nothing found"
  else
    echo "fuzz: $name: FINDING after ${runs:-?} runs (exit $status); log $log"
    grep -m1 -E '^(PROPERTY FAILED|==[0-9]+==ERROR|SUMMARY)' "$log" | sed 's/^/fuzz:   /' || true
    grep -m1 -E '^artifact_prefix|Test unit written to' "$log" | sed 's/^/fuzz:   /' || true
  fi
  return "$status"
}
export -f run_target
export dir seconds

failed=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$1"' _ {} || failed=1
echo "fuzz: ${#targets[@]} targets, $(( $(date +%s) - started )) s in all"
if [ "$failed" -ne 0 ]; then
  echo "fuzz: at least one target found a fault" >&2
  exit 1
fi
