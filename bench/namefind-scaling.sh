#!/usr/bin/env bash
# Time and peak memory of the Namefind console program on 10 MB inputs:
#   prose        copies of the King James text cut to 10 MB;
#   titled       the same text with every word capitalised (runs end at
#                punctuation and sentence ends, as in headline-style text);
#   one-run      every word capitalised, all punctuation and blank lines
#                removed: one paragraph that is one run of some 1.8 million
#                words, the worst case for the number of trailing parts;
#   near-misses  one long learned run, then paragraphs that repeat long
#                stretches of it with a comma after every word: learned as
#                one-word runs, but searched without the commas, so that at
#                every word finding meets a partial match thousands of words
#                long that is no noun.
# Each input runs in both forms (list and replacement list). Not part of the tests.
#
#   bench/namefind-scaling.sh            3 runs per input and form
#   RUNS=5 bench/namefind-scaling.sh     another number of runs
#   CORPUS=/path/to/kjv.txt bench/...    another source text
#   BUILD_DIR=build-bench bench/...      another build folder (default build)
#
# Needs /usr/bin/time (Debian package "time") and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)

runs=${RUNS:-3}
corpus=${CORPUS:-$root/../shared/corpus/kjv.txt}
[ -r "$corpus" ] || { echo "bench: cannot read the corpus $corpus" >&2; exit 1; }
bench_need_time

bench_build Namefind
namefind=$build/bin/Namefind

bench_work bench-namefind

python3 - "$corpus" <<'PY'
import re
import sys

size = 10_000_000
text = open(sys.argv[1], encoding="ascii").read()
prose = (text * (size // len(text) + 1))[:size]
prose = prose[:prose.rfind("\n") + 1]
open("prose.txt", "w", newline="").write(prose)

def capitalise(match):
    word = match.group(0)
    return word[0].upper() + word[1:]

titled = re.sub(r"[a-z][A-Za-z']*", capitalise, prose)
open("titled.txt", "w", newline="").write(titled)

# Only the first letter of a word a capital: an all-capitals word such as
# LORD would end the run.
words = [w[0] + w[1:].lower() for w in re.sub(r"[^A-Za-z\s]", " ", titled).split()]
one_run = []
line = []
for word in words:
    line.append(word)
    if len(line) == 12:
        one_run.append(" ".join(line))
        line = []
one_run.append(" ".join(line))
open("one-run.txt", "w", newline="").write("\n".join(one_run) + "\n")

# One learned run of 200,000 distinct words, then paragraphs that each repeat
# a stretch of it, word after word, with commas in between.
run = ["W%05d%s" % (i % 100000, "ab"[i // 100000]) for i in range(200000)]
paragraphs = ["met " + " ".join(run)]
total = len(paragraphs[0])
start = 0
while total < size:
    stretch = "met " + ", ".join(run[start:start + 2000]) + ", end"
    paragraphs.append(stretch)
    total += len(stretch) + 2
    start = (start + 7919) % (len(run) - 2001)
open("near-misses.txt", "w", newline="").write("\n\n".join(paragraphs) + "\n")
PY

printf '%-16s %-5s %10s %5s %12s %12s %14s %10s\n' input form "size (MB)" runs "median (s)" "CPU (s)" "peak RSS (MB)" "lines"
for input in prose titled one-run near-misses; do
  bytes=$(stat -c %s "$input.txt")
  for form in list rules; do
    : > times.txt
    : > memory.txt
    : > cpu.txt
    for ((r = 0; r < runs; r++)); do
      if [ "$form" = list ]; then
        /usr/bin/time -v -o time.out "$namefind" "$input.txt" "$input.names.txt" > run.out
        out=$input.names.txt
      else
        /usr/bin/time -v -o time.out "$namefind" -r "$input.txt" "$input.rules.txt" > run.out
        out=$input.rules.txt
      fi
      # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
      awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.out >> times.txt
      awk -F': ' '/Maximum resident set size/ { print $2 }' time.out >> memory.txt
      awk -F': ' '/User time|System time/ { s += $2 } END { print s }' time.out >> cpu.txt
    done
    seconds=$(median < times.txt)
    cpu=$(median < cpu.txt)
    peak_kb=$(sort -g memory.txt | tail -n 1)
    lines=$(wc -l < "$out")
    awk -v b="$bytes" -v s="$seconds" -v c="$cpu" -v r="$runs" -v k="$peak_kb" -v name="$input" -v f="$form" -v l="$lines" 'BEGIN {
      printf "%-16s %-5s %10.1f %5d %12.2f %12.2f %14.1f %10d\n", name, f, b / 1e6, r, s, c, k * 1024 / 1e6, l
    }'
  done
done
echo
echo "Median wall time over the runs; CPU is the median of user plus system time (a check on a"
echo "loaded machine); peak RSS is the largest of the runs; MB means 10^6 bytes; lines are those"
echo "of the output. Inputs and outputs: $work"
