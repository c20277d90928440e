#!/usr/bin/env bash
# Benchmark of Relaymap's chain search on real word networks: the King James
# text's (Tessel -dw 2 -dp 2 on kjv.txt of the shared corpus: 8842 words,
# 175,739 pairs) and that of its first 174,948 bytes with Tessel's default
# options, where many chains tie. Builds Relaymap and Tessel in Release, makes
# both networks and times whole runs of the console program, reading included
# (about 0.2 s of each run on kjv): per query the median wall time and the
# median peak memory of the runs, and the chains listed. Not part of the tests.
#
# The queries, each marked with whether chains of equal weight decide the
# list's order (then the plain search runs after the cut one):
#   -s in -t cool                   cool's only neighbour is in: one chain, and
#                                   every other partial chain is a dead end
#   -s god -t earth -l 4 -n 3000    many short chains
#   -s abraham -t jesus -n 1000     many chains
#   -s shepherd -t lamb -n 2000     many chains between rarer words
#   -s light -t water -l 3 -n 500   chains that tie
#   -s earth -t god -l 2 -n 5000    fewer chains than wanted, some tie
#   head: -s god -t earth -l 4 -n 3000   many ties
#   -s child -t beautiful           chains among the most frequent words, whose
#   -s mattanah -t balak            light links let the best-first searches
#   -s garments -t immediately -l 12 -n 100   hold millions of partial chains:
#   -s going -t dwellers -n 5       the deviation search lists them
#
#   bench/relaymap-kjv.sh                 5 runs per query
#   RUNS=9 bench/relaymap-kjv.sh          another number of runs
#   ONLY="1 5" bench/relaymap-kjv.sh      some of the queries only (numbers as listed)
#   CORPUS=/path/to/kjv.txt bench/...     another source text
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
only=${ONLY:-1 2 3 4 5 6 7 8 9 10 11}
corpus=${CORPUS:-$root/../shared/corpus/kjv.txt}
[ -r "$corpus" ] || { echo "bench: cannot read the corpus $corpus" >&2; exit 1; }
bench_need_time

bench_build Relaymap Tessel
relaymap=${RELAYMAP:-$build/bin/Relaymap}
tessel=$build/bin/Tessel

bench_work bench/relaymap-kjv

cp "$corpus" kjv.txt
head -c 174948 "$corpus" > head.txt
echo kjv.txt > texts.txt
"$tessel" -dw 2 -dp 2 -f texts.txt > /dev/null
echo head.txt > texts.txt
"$tessel" -f texts.txt > /dev/null
echo kjv.wtg > kjv-list.txt
echo head.wtg > head-list.txt

queries=(
  "kjv|no|-s in -t cool"
  "kjv|no|-s god -t earth -l 4 -n 3000"
  "kjv|no|-s abraham -t jesus -n 1000"
  "kjv|no|-s shepherd -t lamb -n 2000"
  "kjv|yes|-s light -t water -l 3 -n 500"
  "kjv|yes|-s earth -t god -l 2 -n 5000"
  "head|yes|-s god -t earth -l 4 -n 3000"
  "kjv|no|-s child -t beautiful"
  "kjv|no|-s mattanah -t balak"
  "kjv|no|-s garments -t immediately -l 12 -n 100"
  "kjv|no|-s going -t dwellers -n 5"
)

printf '%-3s %-5s %-40s %-5s %5s %10s %10s %7s\n' "#" network query ties runs "median (s)" "peak (MB)" chains
for number in $only; do
  IFS='|' read -r network ties query <<< "${queries[$((number - 1))]}"
  # shellcheck disable=SC2086 # the query is a list of options
  relaymap_runs "$network" "$runs" $query
  printf '%-3s %-5s %-40s %-5s %5s %10.2f %10.0f %7s\n' "$number" "$network" "$query" "$ties" "$runs" "$seconds" \
    "$megabytes" "$chains"
done
