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
  # -O1 with line tables only: readable reports at half the compile time of -O2 -g.
  configure=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1" -DCORVANE_SANITIZE=ON)
  select=(-L sanitize)
else
  dir=build
  configure=(-DCMAKE_BUILD_TYPE=Release)
  select=()
fi

cmake -S . -B "$dir" "${configure[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${select[@]}"
