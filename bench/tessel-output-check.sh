#!/usr/bin/env bash
# Compares every file two builds of Tessel write for the same inputs, byte for
# byte: the console program with each option that changes what is counted or
# written, and the Java bridge (tessellib) with the outputs and filters only it
# can switch on. Use it before and after a change that must not change output.
#
#   bench/tessel-output-check.sh BEFORE_BUILD AFTER_BUILD [TEXT...]
#
# A build folder is a CMake build of this tree (or of an older revision) with
# the targets Tessel and tessellib built; the bridge cases also need the test
# hosts of tests/tessel/bridge in AFTER_BUILD, the case of a Chronocut-marked
# text Chronocut in AFTER_BUILD. TEXT defaults to the King James text of the
# shared corpus; the option cases and the texts of many short sections are
# made from the first text only, the default options and every output of the
# bridge run on every text. Logs are compared without their timing line and
# with a memory budget taken from the machine masked; in
# the bridge cases of many sections, the progress the host saw and how often
# it was asked whether to stop too. Prints one line per case and exits 1 when
# any file differs. Needs java on PATH or JAVA (OpenJDK 17).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)

[ $# -ge 2 ] || { echo "usage: $0 BEFORE_BUILD AFTER_BUILD [TEXT...]" >&2; exit 2; }
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
shift 2
texts=("$@")
[ ${#texts[@]} -gt 0 ] || texts=("$root/../shared/corpus/kjv.txt")
java=${JAVA:-java}
host_classes=$after/tests/tessel/bridge/classes/host

# A log without what differs between two runs of one build: the time a run
# took and the size of a memory budget taken from what the machine has.
log_lines() {
  grep -av 'processed the file in' "$1" | sed -E 's/(Memory budget: )[0-9]+( MB \(half of )/\1<size>\2/'
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-output-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state
failed=0

# The lists the option cases read, the same for both builds.
lists=$work/lists
mkdir -p "$lists"
printf 'the\nand\nof\nto\nthat\nin\n' > "$lists/drop.txt"
printf 'god\nlord\nking\nisrael\nson\npeople\nhouse\n' > "$lists/include.txt"
printf '3.1.\n3.2.\n3.3.\n3-3.*.\n4\n@@\n' > "$lists/select.txt"
printf 'LORD->Lord\nthee->you\nthou->you\n' > "$lists/replace.txt"
printf ';:!?\n' > "$lists/characters.txt"

# The first text with section lines "@@1" to "@@4" every 2000 lines, so that
# select lists, the section matrix and per-section outputs have work to do.
prepare_sectioned() {
  bench_sections "$1" 2000 "$2"
}

# prepare_chronocut TEXT OUTPUT SELECT: the text dated line by line and marked
# by Chronocut's paragraph mode in periods of three months, with the select
# list of the periods.
prepare_chronocut() {
  bench_dated_text "$1" "$work/dated.txt"
  (cd "$work" && "$after/bin/Chronocut" --paragraph --input dated.txt --output "$2" --select "$3" \
    --months 3 --start 1990-01-01 --end 2017-12-31 > /dev/null)
}

# run_cli CASE TEXT OPTIONS...: runs both builds in folders of the same name
# layout, so that relative paths in logs agree.
run_cli() {
  local name=$1 text=$2
  shift 2
  local side
  for side in before after; do
    local folder=$work/$name/$side
    mkdir -p "$folder"
    cp "$text" "$folder/input.txt"
    cp "$lists"/*.txt "$folder/"
    echo input.txt > "$folder/list.txt"
    local build=$before
    [ "$side" = after ] && build=$after
    (cd "$folder" && "$build/bin/Tessel" "$@" -f list.txt > console.out 2>&1) || true
  done
  compare "$name"
}

# Where a build keeps tessellib (older trees built it beside its sources).
library_of() {
  if [ -f "$1/lib/libtessellib.so" ]; then
    echo "$1/lib/libtessellib.so"
  else
    find "$1/src" -name libtessellib.so -print -quit
  fi
}

# run_bridge CASE TEXT KEY VALUE...: the bridge with an option exchange file.
run_bridge() {
  local name=$1 text=$2
  shift 2
  local options="sourceFilePath input.txt"$'\n'
  while [ $# -ge 2 ]; do options+="$1 $2"$'\n'; shift 2; done
  local side
  for side in before after; do
    local folder=$work/$name/$side
    mkdir -p "$folder"
    cp "$text" "$folder/input.txt"
    cp "$lists"/*.txt "$folder/"
    printf '%s' "$options" > "$folder/.tmp_tx_file.tmp"
    local build=$before
    [ "$side" = after ] && build=$after
    (cd "$folder" && "$java" -cp "$host_classes" HostHarness "$(library_of "$build")" 0 1 > console.out 2>&1) || true
  done
  compare "$name"
}

# Compares the two folders of a case file by file; logs without timing.
compare() {
  local name=$1 a=$work/$1/before b=$work/$1/after
  local files diff=0 count=0 f
  files=$( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sort -u)
  for f in $files; do
    case "$f" in
      ./console.out) continue ;;
      ./harness.txt) [ -n "${compare_harness:-}" ] || continue ;;
    esac
    count=$((count + 1))
    if [ ! -f "$a/$f" ] || [ ! -f "$b/$f" ]; then
      echo "  $name: $f exists on one side only"
      diff=1
      continue
    fi
    case "$f" in
      *.log|*/.log_tx_file.tmp|./.log_tx_file.tmp)
        if ! cmp -s <(log_lines "$a/$f") <(log_lines "$b/$f"); then
          echo "  $name: $f differs"
          diff=1
        fi ;;
      *)
        if ! cmp -s "$a/$f" "$b/$f"; then
          echo "  $name: $f differs"
          diff=1
        fi ;;
    esac
  done
  if [ $diff -eq 0 ]; then
    printf '%-28s same (%d files)\n' "$name" "$count"
  else
    printf '%-28s DIFFERENT\n' "$name"
    failed=1
  fi
  rm -rf "$work/$name"
}

first=${texts[0]}
for text in "${texts[@]}"; do
  run_cli "default-$(basename "$text" .txt)" "$text"
done
if [ -d "$host_classes" ]; then
  # Every output of the whole text, through the bridge, which alone can ask
  # for the Pajek and statistics files.
  for text in "${texts[@]}"; do
    run_bridge "bridge-all-$(basename "$text" .txt)" "$text" outputPajek true outputStatistics true
  done
fi

sectioned=$work/sectioned.txt
prepare_sectioned "$first" "$sectioned"
# The same text in UTF-16 with a byte-order mark and CR LF line ends, which
# goes through the encoding converter.
utf16=$work/utf16.txt
{ printf '\xff\xfe'; sed 's/$/\r/' "$first" | iconv -f UTF-8 -t UTF-16LE; } > "$utf16"
run_cli utf16 "$utf16"
run_cli outputclean "$first" -outputclean
run_cli porter "$first" -p
run_cli linear "$first" -linear
run_cli exponential "$first" -exponential
run_cli noorder "$first" -noorder
run_cli noorder-linear "$first" -noorder -linear
run_cli noorder-exponential "$first" -noorder -exponential -l 5
run_cli nosent-steps "$first" -nosent -l 7 -dw 1 -dp 0.5
run_cli nobom-chinese "$first" -nobom -ch
run_cli drop-replace "$first" -d drop.txt -r replace.txt
run_cli select-include "$sectioned" -s select.txt -i include.txt -outputclean
run_cli select-porter "$sectioned" -s select.txt -p -linear

# Texts of many short sections: a section line before every 5th line and
# before every line, counted whole and per section, with each way of linking.
sections5=$work/sections5.txt
sections1=$work/sections1.txt
bench_sections "$first" 5 "$sections5"
bench_sections "$first" 1 "$sections1"
run_cli sections5 "$sections5"
run_cli sections1 "$sections1"
run_cli sections5-select-include "$sections5" -s select.txt -i include.txt -outputclean
run_cli sections1-select "$sections1" -s select.txt
run_cli sections1-select-noorder "$sections1" -s select.txt -noorder -linear
run_cli sections1-outputclean "$sections1" -outputclean -exponential -l 5
if [ -x "$after/bin/Chronocut" ]; then
  prepare_chronocut "$first" chrono.txt chrono-select.txt
  cp "$work/chrono-select.txt" "$lists/"
  run_cli chronocut-select "$work/chrono.txt" -s chrono-select.txt
  run_cli chronocut-whole "$work/chrono.txt"
else
  echo "Chronocut case skipped: no Chronocut in $after/bin"
fi

if [ -d "$host_classes" ]; then
  run_bridge bridge-pajek-stats "$first" outputPajek true outputStatistics true
  run_bridge bridge-filters "$first" outputPajek true outputStatistics true filterHtml true \
    filterCharacters true characterFilterPath characters.txt filterEngEndings true filterEngIsEnding true \
    keepCompounds true ignoreNumsStr true
  run_bridge bridge-separate "$first" outputStatistics true seperateCompounds true keepWordOrder false \
    linkMethod EXPONENTIAL maxLinkStep 4
  run_bridge bridge-nopunct "$first" removePunct false printBom false outputPajek true
  run_bridge bridge-matrix "$sectioned" selectFilePath select.txt doSelect true includeFilePath include.txt \
    doInclude true outputPajek true outputStatistics true outputClean true
  compare_harness=1
  run_bridge bridge-sections1-matrix "$sections1" selectFilePath select.txt doSelect true \
    includeFilePath include.txt doInclude true outputPajek true outputStatistics true
  run_bridge bridge-sections5 "$sections5" outputPajek true outputStatistics true
  compare_harness=
else
  echo "bridge cases skipped: no test hosts in $host_classes"
fi

exit $failed
