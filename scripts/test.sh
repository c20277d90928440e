#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh             Release build in build/, all tests
#   scripts/test.sh --sanitize  ASan+UBSan build in build-sanitize/, `ctest -L sanitize`
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  # Unoptimised: the sanitizer build compiles in a third of the time of -O2,
  # and the tests are small enough not to notice.
  configure=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -g1" -DCORVANE_SANITIZE=ON)
  select=(-L sanitize)
else
  dir=build
  configure=(-DCMAKE_BUILD_TYPE=Release)
  select=()
fi

# One compilation per folder of sources (a unity build): the heavy library
# headers are parsed once per target instead of once per file, which more
# than halves the build.
configure+=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0)

cmake -S . -B "$dir" "${configure[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${select[@]}"
