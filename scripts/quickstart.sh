#!/usr/bin/env bash
# Builds Tessel and runs it on the sample text in samples/, in a copy under
# build/quickstart/, then shows where the outputs are.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target Tessel -j "$(nproc)"

out=build/quickstart
rm -rf "$out"
mkdir -p "$out"
cp samples/rivertown.txt samples/rivertown-list.txt "$out"/
(cd "$out" && ../bin/Tessel -f rivertown-list.txt)

echo
echo "Outputs of the sample run, in $(pwd)/$out:"
for f in "$out"/rivertown.*; do
  case "$f" in *.txt) continue ;; esac
  echo "  $f"
done
echo "Open rivertown.wrd for the word list and rivertown.pr for the word pairs."
