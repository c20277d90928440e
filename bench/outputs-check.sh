#!/usr/bin/env bash
# Shows that two builds of the suite behave the same: every console program and
# every Java bridge runs on the samples, on the King James text of the shared
# corpus and on the files Tessel makes from them, with a representative set of
# options and the error paths of the programs' frames (no arguments, a wrong
# argument count, help, an unknown option, a missing input, an output that
# names an input, questions answered on standard input). Use it before and
# after a change that must not change any output.
#
#   bench/outputs-check.sh [--ignore-locations] [--keep] BEFORE_BUILD AFTER_BUILD
#
# A build folder is a complete build of this tree (or of another revision):
# bin/ with every program, lib/ with every bridge library and the Java test
# hosts in tests/<program>/bridge/classes. Every case runs in the same folder
# for both builds, one build after the other, with HOME and XDG_STATE_HOME
# inside it; then the two runs are compared: every file in the folder (the
# outputs, the inputs, the per-input logs, the system log, the bridges'
# exchange files and what the test hosts record, such as a call's result),
# and every step's standard output, standard error and exit status.
#
# Logs and console streams are compared after masking what differs between
# two runs of one build: the time a run took ("processed the file in ...
# minutes"), the size of a memory budget or bound taken from what the machine
# has ("Memory budget: ... MB (half of ...") and the source tree a build was compiled from, which error lines
# of the system log name with the source location. Vantor always gets a seed.
# Another revision may log an error from another source line: such a file is
# reported as differing "in source locations only", and --ignore-locations
# masks the locations as a whole. --keep keeps every case's two folders.
#
# The files Tessel makes (.wrd, .wtg, .pr, .ptg and, through its bridge, .net)
# are made once by BEFORE_BUILD, so that both builds of the other programs read
# the same bytes. Prints one line per case and exits 1 when anything differs;
# differing cases are kept for a look, and the folder is named at the end.
# Needs OpenJDK 17 (JAVA, default /usr/lib/jvm/java-17-openjdk-amd64/bin/java).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench-common.sh
root=$(pwd)

usage() { echo "usage: $0 [--ignore-locations] [--keep] BEFORE_BUILD AFTER_BUILD" >&2; exit 2; }
ignore_locations=
keep=
while [ $# -gt 0 ]; do
  case "$1" in
    --ignore-locations) ignore_locations=1 ;;
    --keep) keep=all ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
[ $# -eq 2 ] || usage
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
java=${JAVA:-/usr/lib/jvm/java-17-openjdk-amd64/bin/java}
corpus=$root/../shared/corpus/kjv.txt

programs=(Tessel Chronocut Namefind Relaymap Vantor Ordmesh VtxExport ArcExport OrdmeshExport
          DevscoreWord DevscorePair DevscorePairNet InputAudit)
libraries=(tessellib chronocutlib auxlib relaymaplib vantorlib morphlib devscorelib)
hosts=(tessel chronocut namefind relaymap vantor converters devscore)

for build in "$before" "$after"; do
  for p in "${programs[@]}"; do
    [ -x "$build/bin/$p" ] || { echo "outputs-check: $build/bin/$p is missing" >&2; exit 2; }
  done
  for l in "${libraries[@]}"; do
    [ -f "$build/lib/lib$l.so" ] || { echo "outputs-check: $build/lib/lib$l.so is missing" >&2; exit 2; }
  done
  for h in "${hosts[@]}"; do
    [ -d "$build/tests/$h/bridge/classes" ] || { echo "outputs-check: no test hosts in $build/tests/$h/bridge/classes" >&2; exit 2; }
  done
done
[ -x "$java" ] || { echo "outputs-check: no java at $java (set JAVA)" >&2; exit 2; }
[ -f "$corpus" ] || { echo "outputs-check: $corpus is missing" >&2; exit 2; }

# The source tree a build was compiled from: error lines of the system log
# name it in their source location.
source_tree() {
  sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null || true
}
before_tree=$(source_tree "$before")
after_tree=$(source_tree "$after")

work=$(mktemp -d "${TMPDIR:-/tmp}/outputs-check.XXXXXX")
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
started=$SECONDS
failed=0
cases=0

# ---------------------------------------------------------------------------
# The inputs: the samples, the corpus text and what Tessel makes of them.

fixtures=$work/fixtures
mkdir -p "$fixtures"

make_fixtures() {
  cd "$fixtures"
  cp "$root/samples/rivertown.txt" "$root/samples/chronocut/news.txt" "$root/samples/chronocut/blog.txt" \
     "$root/samples/namefind/report.txt" .
  cp "$corpus" kjv.txt
  chmod u+w ./*
  # The Old and the New Testament, two groups for the z-tests and Vantor.
  local split
  split=$(grep -n -m 1 '^Matthew 1$' kjv.txt | cut -d: -f1)
  head -n $((split - 1)) kjv.txt > kjv-a.txt
  tail -n +"$split" kjv.txt > kjv-b.txt
  # The text with section lines "@@1" to "@@4" every 2000 lines, for the
  # select list, the section matrix and per-section outputs.
  bench_sections kjv.txt 2000 kjv-sectioned.txt
  # UTF-16 with a byte-order mark and CR LF line ends, through the converter.
  { printf '\xff\xfe'; sed 's/$/\r/' kjv.txt | iconv -f UTF-8 -t UTF-16LE; } > kjv-utf16.txt
  # Latin-1 bytes that no reader takes for a known encoding.
  printf 'Caf\xe9 au lait, cr\xe8me br\xfbl\xe9e.\n' > latin1.txt

  printf 'kjv.txt\n' > list-kjv.txt
  printf 'rivertown.txt\n' > list-rivertown.txt
  printf 'kjv-sectioned.txt\n' > list-sectioned.txt
  printf 'kjv-utf16.txt\n' > list-utf16.txt
  # Several texts: one missing, one whose log cannot be created, one
  # unreadable, two whose outputs collide (twin.txt and twin.md both write
  # twin.wrd), blank lines, CR LF.
  printf 'rivertown.txt\r\n\r\nmissing.txt\r\nno-folder/lost.txt\r\nlatin1.txt\r\ntwin.txt\r\ntwin.md\r\nreport.txt\r\n' \
    > list-mixed.txt
  # A text whose outputs would overwrite another text of the list.
  printf 'rivertown.txt\nrivertown.wrd\n' > list-clash.txt
  printf 'the\nand\nof\nto\nthat\nin\n' > drop.txt
  printf 'god\nlord\nking\nisrael\nson\npeople\nhouse\n' > include.txt
  printf '3.1.\n3.2.\n3.3.\n3-3.*.\n4\n@@\n' > select.txt
  printf '4-10.*.\nMorning\n@@\n4-10.*.\nEvening\n@@\n' > select-rivertown.txt
  printf 'LORD->Lord\nthee->you\nthou->you\n' > replace.txt
  printf 'river->stream\nno arrow here\n->empty\na->b->c\n' > replace-bad.txt

  # The word and pair files: default options for the corpus texts, the
  # thresholds of the Relaymap page for the small sample.
  local state=$work/fixture-state
  printf 'kjv.txt\nkjv-a.txt\nkjv-b.txt\n' > make.txt
  HOME=$state XDG_STATE_HOME=$state "$before/bin/Tessel" -f make.txt > /dev/null
  HOME=$state XDG_STATE_HOME=$state "$before/bin/Tessel" -dw 2 -dp 2 -f list-rivertown.txt > /dev/null
  # The Pajek networks of the same texts, which only the bridge writes.
  local net=$work/fixture-net
  mkdir -p "$net"
  cp kjv.txt kjv-a.txt kjv-b.txt rivertown.txt "$net/"
  (cd "$net" && printf 'sourcefilepath kjv.txt\nsourcefilepath kjv-a.txt\nsourcefilepath kjv-b.txt\noutputpajek true\n' > .tmp_tx_file.tmp &&
     HOME=$state XDG_STATE_HOME=$state "$java" -cp "$before/tests/tessel/bridge/classes/host" HostHarness \
       "$before/lib/libtessellib.so" 0 1 > /dev/null 2>&1 &&
     printf 'sourcefilepath rivertown.txt\noutputpajek true\nminwordfreq 2\nminpairfreq 2\n' > .tmp_tx_file.tmp &&
     HOME=$state XDG_STATE_HOME=$state "$java" -cp "$before/tests/tessel/bridge/classes/host" HostHarness \
       "$before/lib/libtessellib.so" 0 1 > /dev/null 2>&1)
  for f in kjv kjv-a kjv-b rivertown; do
    [ -s "$net/$f.net" ] || { echo "outputs-check: the Tessel bridge of $before wrote no $f.net" >&2; exit 2; }
    cp "$net/$f.net" .
    [ -s "$f.wrd" ] || { echo "outputs-check: Tessel of $before wrote no $f.wrd" >&2; exit 2; }
  done
  rm -f ./*.log make.txt

  cp rivertown.txt twin.txt
  cp rivertown.txt twin.md
  # A word file with a word renamed, a frequency changed and a word repeated.
  sed '3s/^[^ ]*/rivers/; 5s/[0-9]*\r$/0000000099\r/' rivertown.wrd > broken.wrd
  printf 'boats 5\r\n' >> broken.wrd
  cp rivertown.wtg rivertown-wtg.txt
  printf 'kjv.wtg\n' > nets-kjv.txt
  printf 'rivertown.wtg\n' > nets-rivertown.txt
  # Blanks around a name, a blank line, a missing network, a network whose
  # pairs name no word, and the first network again under another name.
  printf ' rivertown.txt \n\nmissing.wtg\ntri.wtg\nrivertown.ptg\n' > nets-mixed.txt
  # A small network with a pair that names no word.
  printf 'WORD ID FREQUENCY\na 1 3\nb 2 4\nc 3 5\nlone 4 3\n' > tri.wtg
  printf 'WORD1 WORD2 FREQUENCY\n1 2 2\n2 3 4\n1 3 1\n1 9 3\n' > tri.ptg
  printf 'tri.wtg\n' > nets-tri.txt
  # A network whose log cannot be created, which ends the run.
  printf 'no-folder/lost.wtg\nrivertown.wtg\n' > nets-no-log.txt
  # Two small pair files and a faulty one.
  printf 'WORD 1    WORD 2    FREQUENCY\nharbour   boats     0000000009\nboats     harbour   0000000004\nharbour   master    0000000006\nmarket    fish      0000000005\nfish      market    0000000002\nboats     fish      0000000003\ngull      wing      0000000001\n' > spring.pr
  printf 'WORD 1    WORD 2    FREQUENCY\nharbour   boats     0000000007\nboats     harbour   0000000005\nharbour   master    0000000002\nmarket    fish      0000000006\nboats     fish      0000000004\nstorm     harbour   0000000003\n' > autumn.pr
  printf 'WORD 1  WORD 2  FREQUENCY\nharbour  boats  4\n\nboats  fish  x\nharbour  boats  2\n' > faulty.pr
  # The word tags in UTF-16 with a byte-order mark.
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE rivertown.wtg; } > rivertown-utf16.wtg
}
(make_fixtures)

# ---------------------------------------------------------------------------
# Running a case: the steps below run in the case's folder, with the build of
# the side in $bin, $lib and $hosts.

# run PROGRAM ARG...: one run of a console program, started by its bare name
# (usage texts name the program as it was started), standard input empty.
# The address space is capped at 8 GiB so that a search that runs away ends
# in an error instead of taking the memory of the whole machine.
run() {
  local program=$1
  shift
  step=$((step + 1))
  local tag=$streams/$step.$program status=0
  timeout 300 bash -c 'ulimit -v $((8 << 20)); exec -a "$0" "$@"' "$program" "$bin/$program" "$@" \
    < "${answers:-/dev/null}" > "$tag.stdout" 2> "$tag.stderr" || status=$?
  echo "$status" > "$tag.status"
}

# feed ANSWERS PROGRAM ARG...: the same with ANSWERS (printf escapes) on
# standard input.
feed() {
  local answers=$streams/$((step + 1)).answers
  printf "$1" > "$answers"
  shift
  run "$@"
}

# options FILE LINE...: the option exchange file of a bridge, one line each.
options() {
  local file=$1
  shift
  printf '%s\n' "$@" > "$file"
}

# host CLASSES MAIN LIBRARY ARG...: a Java test host of tests/CLASSES, given
# the library's path and ARGs, with the JNI checks on. Its standard streams
# and exit status are kept like a program's, and so are the host's record
# (harness.txt: the result of every call, the callbacks) and the library's
# log exchange file, which the next call would overwrite.
host() {
  local classes=$hosts/$1 main=$2 library=$lib/lib$3.so
  shift 3
  step=$((step + 1))
  local tag=$streams/$step.java status=0
  timeout 300 "$java" -Xcheck:jni -cp "$classes" "$main" "$library" "$@" \
    < /dev/null > "$tag.stdout" 2> "$tag.stderr" || status=$?
  echo "$status" > "$tag.status"
  local f
  for f in harness.txt .log_*; do
    [ -f "$f" ] && mv "$f" "$tag.$f"
  done
  return 0
}

# blocked STEP...: the steps with a system log that cannot be set up.
blocked() {
  : > state-file
  XDG_STATE_HOME=$PWD/state-file "$@"
}

# rotated STEP...: the steps with a system log that has grown past its
# limit, which the first run moves aside.
rotated() {
  mkdir -p "$XDG_STATE_HOME/Corvane"
  head -c 150000 "$fixtures/kjv.txt" > "$XDG_STATE_HOME/Corvane/corvane.log"
  "$@"
}

# check NAME "FIXTURE..." STEP...: copies the fixtures into an empty folder
# and runs the steps there with each build, in the same folder one after the
# other; then compares.
check() {
  local name=$1 files=$2
  shift 2
  case_started=$SECONDS
  local side
  for side in before after; do
    local build=$before
    [ $side = after ] && build=$after
    local folder=$work/run/$name
    rm -rf "$folder"
    mkdir -p "$folder/cwd" "$folder/home" "$folder/streams"
    local f
    for f in $files; do cp "$fixtures/$f" "$folder/cwd/"; done
    (
      cd "$folder/cwd"
      export HOME=$folder/home XDG_STATE_HOME=$folder/home/state
      bin=$build/bin lib=$build/lib hosts=$build/tests streams=$folder/streams step=0 answers=
      "$@"
    )
    mkdir -p "$work/$side"
    mv "$folder" "$work/$side/$name"
  done
  compare "$name"
}

# The text of a log or a console stream without what differs between two
# runs of one build: timings and the build's source tree; with LOOSE also
# without the source locations.
masked() {
  TREE=$2 LOOSE=$3 perl -pe '
    s/(processed the (?:file|data) in )\S+( minutes)/$1<time>$2/;
    s/(Memory (?:budget|bound): )\d+( MB \(half of )/$1<size>$2/;
    if (/^\s+file: /) {
      s/\Q$ENV{TREE}\E\//<tree>\//g if length $ENV{TREE};
      s/(file: ).* line: \d+/$1<location>/ if $ENV{LOOSE};
    }' "$1"
}

# Compares the two folders of a case; prints its line.
compare() {
  local name=$1 a=$work/before/$1 b=$work/after/$1
  local differ=() count=0 f
  while IFS= read -r f; do
    [ -d "$a/$f" ] && [ -d "$b/$f" ] && continue
    count=$((count + 1))
    if [ ! -f "$a/$f" ] || [ ! -f "$b/$f" ]; then
      differ+=("$f (on one side only)")
      continue
    fi
    case "$f" in
      *.log|*.log.[0-9]|*.log_*|*.stdout|*.stderr)
        if ! cmp -s <(masked "$a/$f" "$before_tree" "$ignore_locations") <(masked "$b/$f" "$after_tree" "$ignore_locations"); then
          if cmp -s <(masked "$a/$f" "$before_tree" 1) <(masked "$b/$f" "$after_tree" 1); then
            differ+=("$f (in source locations only)")
          else
            differ+=("$f")
          fi
        fi ;;
      *)
        cmp -s "$a/$f" "$b/$f" || differ+=("$f") ;;
    esac
  done < <( (cd "$a" && find . -mindepth 1; cd "$b" && find . -mindepth 1) | sed 's|^\./||' | sort -u)
  cases=$((cases + 1))
  if [ ${#differ[@]} -eq 0 ]; then
    printf '%-34s same (%d files, %d s)\n' "$name" "$count" "$((SECONDS - case_started))"
    [ "$keep" = all ] || rm -rf "$a" "$b"
  else
    local joined
    joined=$(printf '%s, ' "${differ[@]}")
    printf '%-34s DIFFERENT: %s\n' "$name" "${joined%, }"
    failed=1
    keep=${keep:-differing}
  fi
}

# ---------------------------------------------------------------------------
# Tessel

kjv="kjv.txt list-kjv.txt"
check tessel-rivertown "rivertown.txt list-rivertown.txt" run Tessel -f list-rivertown.txt
check tessel-kjv "$kjv" run Tessel -f list-kjv.txt
check tessel-kjv-linear "$kjv" run Tessel -linear -l 5 -dw 1 -dp 0.5 -f list-kjv.txt
check tessel-kjv-noorder "$kjv" run Tessel -noorder -nosent -exponential -f list-kjv.txt
check tessel-kjv-porter "$kjv" run Tessel -p -num -nobom -f list-kjv.txt
check tessel-kjv-chinese "$kjv" run Tessel -ch -dw 0 -dp 0 -f list-kjv.txt
check tessel-kjv-lists "$kjv drop.txt replace.txt" run Tessel -d drop.txt -r replace.txt -outputclean -f list-kjv.txt
check tessel-kjv-select "kjv-sectioned.txt list-sectioned.txt select.txt include.txt" \
  run Tessel -s select.txt -i include.txt -outputclean -f list-sectioned.txt
check tessel-kjv-utf16 "kjv-utf16.txt list-utf16.txt" run Tessel -f list-utf16.txt
check tessel-rivertown-select "rivertown.txt list-rivertown.txt select-rivertown.txt" \
  run Tessel -s select-rivertown.txt -dw 1 -dp 1 -outputclean -f list-rivertown.txt
check tessel-mixed-list "list-mixed.txt rivertown.txt latin1.txt twin.txt twin.md report.txt" run Tessel -f list-mixed.txt
check tessel-output-names-input "list-clash.txt rivertown.txt rivertown.wrd" run Tessel -f list-clash.txt
check tessel-bad-replace "rivertown.txt list-rivertown.txt replace-bad.txt" run Tessel -r replace-bad.txt -f list-rivertown.txt
check tessel-help "" run Tessel -h
check tessel-no-list "" run Tessel -f
check tessel-missing-list "" run Tessel -f missing.txt
check tessel-bad-number "rivertown.txt list-rivertown.txt" run Tessel -dw many -f list-rivertown.txt
check tessel-bad-steps "rivertown.txt list-rivertown.txt" run Tessel -l 0 -f list-rivertown.txt
check tessel-unknown-option "rivertown.txt list-rivertown.txt" run Tessel -Dw 2 stray -f list-rivertown.txt
check tessel-missing-drop "rivertown.txt list-rivertown.txt" run Tessel -d missing.txt -f list-rivertown.txt
check tessel-drop-and-include "rivertown.txt list-rivertown.txt drop.txt include.txt" \
  run Tessel -d drop.txt -i include.txt -f list-rivertown.txt
check tessel-asks "rivertown.txt" \
  feed 'missing.txt\nrivertown.txt\nnone\nnone\nnone\nnone\nmany\n5\n5\nyes\nyes\nyes\n3\n1\nno\nno\n' Tessel
check tessel-asks-eof "rivertown.txt" feed 'rivertown.txt\nnone\nnone\n' Tessel
check tessel-no-system-log "rivertown.txt list-rivertown.txt" blocked run Tessel -f list-rivertown.txt

# ---------------------------------------------------------------------------
# Chronocut, and Tessel on what it marks

period=(--start 1989-01-01 --end 1994-12-31)
check chronocut-news-header "news.txt" \
  run Chronocut --header --input news.txt --output news-marked.txt --select news-select.txt --years 2 "${period[@]}"
chronocut_then_tessel() {
  run Chronocut --header --input news.txt --output news-marked.txt --select news-select.txt --years 2 "${period[@]}"
  printf 'news-marked.txt\n' > list.txt
  run Tessel -s news-select.txt -dw 1 -f list.txt
}
check chronocut-news-tessel "news.txt" chronocut_then_tessel
check chronocut-blog-months "blog.txt" \
  run Chronocut --paragraph --input blog.txt --output blog-marked.txt --select blog-select.txt --months 6 \
    --start 2008-01-01 --end 2009-12-31
check chronocut-blog-days "blog.txt" \
  run Chronocut --paragraph --input=blog.txt --output=blog-marked.txt --days=30 --start=2007-01-31 --end=2009-12-31
check chronocut-blog-weeks "blog.txt" \
  run Chronocut --paragraph --input blog.txt --output blog-marked.txt --select blog-select.txt --weeks 10 \
    --start 2008/1/1 --end 2009-Dec-31
check chronocut-kjv-paragraph "kjv.txt" \
  run Chronocut --paragraph --input kjv.txt --output kjv-marked.txt --select kjv-select.txt --years 10 \
    --start 1900-01-01 --end 1999-12-31
check chronocut-kjv-header "kjv.txt" \
  run Chronocut --header --input kjv.txt --output kjv-marked.txt --months 1 --start 2000-02-29 --end 2003-12-31
check chronocut-no-arguments "" run Chronocut
check chronocut-help-short "" run Chronocut -h
check chronocut-help-long "" run Chronocut --help
check chronocut-unknown-option "blog.txt" run Chronocut --paragraph --colour red --input blog.txt --output out.txt --days 7
check chronocut-not-a-number "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --days x
check chronocut-no-value "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --days
check chronocut-twice "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --days 7 --days 8
check chronocut-two-modes "blog.txt" run Chronocut --paragraph --header --input blog.txt --output out.txt --days 7
check chronocut-two-periods "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --days 7 --weeks 1
check chronocut-zero-period "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --months 0
check chronocut-bad-date "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --days 7 --start 2013-02-30
check chronocut-no-input "" run Chronocut --paragraph --output out.txt --days 7 "${period[@]}"
check chronocut-no-output "blog.txt" run Chronocut --paragraph --input blog.txt --days 7 "${period[@]}"
check chronocut-no-period "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt "${period[@]}"
check chronocut-no-mode "blog.txt" run Chronocut --input blog.txt --output out.txt --years 1
check chronocut-output-names-input "blog.txt" \
  run Chronocut --paragraph --input blog.txt --output ./blog.txt --days 7 "${period[@]}"
check chronocut-select-names-output "blog.txt" \
  run Chronocut --paragraph --input blog.txt --output out.txt --select ./out.txt --days 7 "${period[@]}"
check chronocut-missing-input "" run Chronocut --paragraph --input missing.txt --output out.txt --days 7 "${period[@]}"
check chronocut-folder-input "" run Chronocut --paragraph --input . --output out.txt --days 7 "${period[@]}"
check chronocut-end-before-start "blog.txt" \
  run Chronocut --paragraph --input blog.txt --output out.txt --days 7 --start 2000-01-01 --end 1999-01-01
check chronocut-past-calendar "blog.txt" run Chronocut --paragraph --input blog.txt --output out.txt --years 65536 "${period[@]}"
check chronocut-output-no-folder "blog.txt" \
  run Chronocut --paragraph --input blog.txt --output no-folder/out.txt --days 7 "${period[@]}"
check chronocut-no-system-log "blog.txt" \
  blocked run Chronocut --paragraph --input blog.txt --output out.txt --months 6 --start 2008-01-01 --end 2009-12-31

# ---------------------------------------------------------------------------
# Namefind, and Tessel with its rules

check namefind-report "report.txt" run Namefind report.txt names.txt
check namefind-report-rules "report.txt" run Namefind -r report.txt rules.txt
check namefind-kjv "kjv.txt" run Namefind kjv.txt names.txt
check namefind-kjv-rules "kjv.txt" run Namefind -r kjv.txt rules.txt
namefind_then_tessel() {
  run Namefind -r report.txt rules.txt
  printf 'report.txt\n' > list.txt
  run Tessel -r rules.txt -dw 1 -f list.txt
}
check namefind-tessel "report.txt" namefind_then_tessel
check namefind-no-arguments "" run Namefind
check namefind-one-argument "report.txt" run Namefind report.txt
check namefind-four-arguments "report.txt" run Namefind -r report.txt a.txt b.txt
check namefind-help "" run Namefind -h
check namefind-upper-r "report.txt" run Namefind -R report.txt names.txt
check namefind-missing-input "" run Namefind missing.txt names.txt
check namefind-latin1 "latin1.txt" run Namefind latin1.txt names.txt
check namefind-folder-input "" run Namefind . names.txt
check namefind-output-names-input "report.txt" run Namefind -r report.txt ./report.txt
check namefind-output-no-folder "report.txt" run Namefind report.txt no-folder/names.txt
check namefind-no-system-log "report.txt" blocked run Namefind report.txt names.txt
check namefind-system-log-rotated "report.txt" rotated run Namefind report.txt names.txt

# ---------------------------------------------------------------------------
# Relaymap

river="rivertown.wtg rivertown.ptg nets-rivertown.txt"
check relaymap-rivertown "$river" run Relaymap -s heron -t lighthouse -n 6 -f nets-rivertown.txt
check relaymap-rivertown-central "$river" run Relaymap -s heron --UseCentralWord -f nets-rivertown.txt
check relaymap-rivertown-limits "$river" run Relaymap -s heron -t lighthouse -l 3 -n 2 -f nets-rivertown.txt
check relaymap-kjv "kjv.wtg kjv.ptg nets-kjv.txt" run Relaymap -s god -t jesus -f nets-kjv.txt
check relaymap-kjv-central "kjv.wtg kjv.ptg nets-kjv.txt" run Relaymap -s lord -t ignored --UseCentralWord -n 10 -f nets-kjv.txt
check relaymap-mixed-list "$river tri.wtg tri.ptg nets-mixed.txt" run Relaymap -s the -t river -f nets-mixed.txt
check relaymap-bad-ids "tri.wtg tri.ptg nets-tri.txt" run Relaymap -s a -t c -f nets-tri.txt
check relaymap-bad-ids-central "tri.wtg tri.ptg nets-tri.txt" run Relaymap -s lone --UseCentralWord -f nets-tri.txt
check relaymap-no-log "$river nets-no-log.txt" run Relaymap -s heron -t lighthouse -f nets-no-log.txt
check relaymap-unknown-seed "$river" run Relaymap -s nosuchword -t river -f nets-rivertown.txt
check relaymap-unknown-target "$river" run Relaymap -s heron -t nosuchword -f nets-rivertown.txt
check relaymap-asks "$river" feed 'missing.wtg\nrivertown.wtg\nheron\nmaybe\nyes\nlighthouse\nzero\n4\n10\n' Relaymap
check relaymap-asks-central "$river" feed 'rivertown.wtg\nriver\nN\n20\n40\n' Relaymap
check relaymap-asks-eof "$river" feed 'rivertown.wtg\nheron\n' Relaymap
check relaymap-help-short "" run Relaymap -h
check relaymap-help-long "" run Relaymap --help
check relaymap-no-target "$river" run Relaymap -s heron -f nets-rivertown.txt
check relaymap-bad-length "$river" run Relaymap -s heron -t lighthouse -l 0 -f nets-rivertown.txt
check relaymap-bad-count "$river" run Relaymap -s heron -t lighthouse -n x -f nets-rivertown.txt
check relaymap-unknown-option "$river" run Relaymap -s heron -t lighthouse --colour -f nets-rivertown.txt
check relaymap-no-list "$river" run Relaymap -s heron -t lighthouse
check relaymap-missing-list "" run Relaymap -s heron -t lighthouse -f missing.txt
check relaymap-no-system-log "$river" blocked run Relaymap -s heron -t lighthouse -f nets-rivertown.txt

# ---------------------------------------------------------------------------
# Vantor (always with a seed: without one it is the clock's)

check vantor-small "spring.pr autumn.pr" run Vantor --pr1 spring.pr --pr2 autumn.pr -p 2000 --seed 17
check vantor-no-permutations "spring.pr autumn.pr" run Vantor --pr1 spring.pr --pr2 autumn.pr -p 0 --seed 1
check vantor-kjv "kjv-a.pr kjv-b.pr" run Vantor --pr1 kjv-a.pr --pr2 kjv-b.pr -p 20 --seed 5
check vantor-rivertown-kjv "rivertown.pr kjv.pr" run Vantor --pr1=rivertown.pr --pr2=kjv.pr --permute=30 --seed=18446744073709551615
check vantor-no-arguments "" run Vantor
check vantor-help "" run Vantor --help
check vantor-not-a-number "spring.pr autumn.pr" run Vantor --pr1 spring.pr --pr2 autumn.pr -p many --seed 1
check vantor-unknown-option "spring.pr autumn.pr" run Vantor --pr1 spring.pr --pr2 autumn.pr --colour red --seed 1
check vantor-twice "spring.pr autumn.pr" run Vantor --pr1 spring.pr --pr2 autumn.pr --seed 1 --seed 2
check vantor-missing-pr2 "spring.pr" run Vantor --pr1 spring.pr -p 500 --seed 1
check vantor-missing-file "spring.pr" run Vantor --pr1 spring.pr --pr2 winter.pr --seed 1
check vantor-negative "spring.pr autumn.pr" run Vantor --pr1 spring.pr --pr2 autumn.pr -p -1 --seed 1
check vantor-words "spring.pr autumn.pr" run Vantor spring.pr autumn.pr --seed 1
check vantor-no-system-log "spring.pr autumn.pr" blocked run Vantor --pr1 spring.pr --pr2 autumn.pr -p 100 --seed 3

# ---------------------------------------------------------------------------
# Ordmesh, VtxExport, ArcExport, OrdmeshExport

check ordmesh-rivertown "rivertown.pr" run Ordmesh heron rivertown.pr heron.net
check ordmesh-kjv "kjv.pr" run Ordmesh god kjv.pr god.net
check ordmesh-absent-word "kjv-b.pr" run Ordmesh nosuchword kjv-b.pr none.net
check ordmesh-faulty "faulty.pr" run Ordmesh harbour faulty.pr faulty.net
check ordmesh-no-arguments "" run Ordmesh
check ordmesh-two-arguments "rivertown.pr" run Ordmesh heron rivertown.pr
check ordmesh-four-arguments "rivertown.pr" run Ordmesh heron rivertown.pr a.net b.net
check ordmesh-missing-input "" run Ordmesh heron missing.pr heron.net
check ordmesh-output-names-input "rivertown.pr" run Ordmesh heron rivertown.pr ./rivertown.pr
check ordmesh-output-no-folder "rivertown.pr" run Ordmesh heron rivertown.pr no-folder/heron.net
check ordmesh-no-system-log "rivertown.pr" blocked run Ordmesh heron rivertown.pr heron.net

check vtxexport-kjv "kjv.wtg" run VtxExport kjv.wtg words.csv
check vtxexport-rivertown-utf16 "rivertown-utf16.wtg" run VtxExport rivertown-utf16.wtg words.csv
check vtxexport-no-arguments "" run VtxExport
check vtxexport-one-argument "kjv.wtg" run VtxExport kjv.wtg
check vtxexport-three-arguments "kjv.wtg" run VtxExport kjv.wtg a.csv b.csv
check vtxexport-missing-input "" run VtxExport missing.wtg words.csv
check vtxexport-output-names-input "rivertown.wtg" run VtxExport rivertown.wtg ./rivertown.wtg
check vtxexport-no-system-log "rivertown.wtg" blocked run VtxExport rivertown.wtg words.csv

check arcexport-kjv-pr "kjv.pr" run ArcExport kjv.pr pairs.csv
check arcexport-kjv-ptg "kjv.ptg" run ArcExport kjv.ptg pairs.csv
check arcexport-no-arguments "" run ArcExport
check arcexport-three-arguments "kjv.pr" run ArcExport kjv.pr a.csv b.csv
check arcexport-missing-input "" run ArcExport missing.pr pairs.csv
check arcexport-output-names-input "rivertown.pr" run ArcExport rivertown.pr "$work/run/arcexport-output-names-input/cwd/rivertown.pr"
check arcexport-output-no-folder "rivertown.pr" run ArcExport rivertown.pr no-folder/pairs.csv
check arcexport-no-system-log "rivertown.pr" blocked run ArcExport rivertown.pr pairs.csv

check ordmeshexport-kjv "kjv.net" run OrdmeshExport kjv.net
check ordmeshexport-rivertown "rivertown.net" run OrdmeshExport rivertown.net
ordmesh_then_export() {
  mkdir -p "my nets"
  run Ordmesh god kjv-a.pr "my nets/god.net"
  feed 'my nets/god.net\n' OrdmeshExport
}
check ordmeshexport-asks "kjv-a.pr" ordmesh_then_export
check ordmeshexport-asks-eof "" run OrdmeshExport
check ordmeshexport-missing-input "" run OrdmeshExport missing.net
check ordmeshexport-two-arguments "rivertown.net" run OrdmeshExport rivertown.net extra
check ordmeshexport-no-system-log "rivertown.net" blocked run OrdmeshExport rivertown.net

# ---------------------------------------------------------------------------
# DevscoreWord, DevscorePair, DevscorePairNet

check devscoreword-kjv "kjv-a.wrd kjv-b.wrd" run DevscoreWord kjv-a.wrd kjv-b.wrd table.txt
check devscoreword-rivertown-kjv "rivertown.wrd kjv.wrd" run DevscoreWord rivertown.wrd kjv.wrd table.txt extra
check devscorepair-kjv "kjv-a.pr kjv-b.pr" run DevscorePair kjv-a.pr kjv-b.pr table.txt
check devscorepairnet-kjv "kjv-a.net kjv-b.net" run DevscorePairNet kjv-a.net kjv-b.net table.txt
check devscorepairnet-rivertown "rivertown.net kjv.net" run DevscorePairNet rivertown.net kjv.net table.txt
check devscoreword-no-arguments "" run DevscoreWord
check devscorepair-two-arguments "kjv-a.pr kjv-b.pr" run DevscorePair kjv-a.pr kjv-b.pr
check devscorepairnet-missing-input "rivertown.net" run DevscorePairNet rivertown.net missing.net table.txt
check devscoreword-output-names-input "kjv-a.wrd kjv-b.wrd" run DevscoreWord kjv-a.wrd kjv-b.wrd ./kjv-b.wrd
check devscorepair-no-log "spring.pr autumn.pr" run DevscorePair no-folder/spring.pr autumn.pr table.txt
check devscoreword-latin1 "latin1.txt rivertown.wrd" run DevscoreWord rivertown.wrd latin1.txt table.txt
check devscoreword-no-system-log "kjv-a.wrd kjv-b.wrd" blocked run DevscoreWord kjv-a.wrd kjv-b.wrd table.txt
check devscorepair-no-system-log "spring.pr autumn.pr" blocked run DevscorePair spring.pr autumn.pr table.txt
check devscorepairnet-no-system-log "rivertown.net" blocked run DevscorePairNet rivertown.net rivertown.net table.txt

# ---------------------------------------------------------------------------
# InputAudit (always asks)

check inputaudit-kjv "kjv.wtg kjv.wrd kjv.ptg kjv.pr" feed 'kjv.wtg\nkjv.wrd\nkjv.ptg\nkjv.pr\n' InputAudit
check inputaudit-rivertown "rivertown.wtg rivertown.wrd rivertown.ptg rivertown.pr" \
  feed 'rivertown.wtg rivertown.wrd rivertown.ptg rivertown.pr\n' InputAudit ignored arguments
check inputaudit-broken "rivertown.wtg broken.wrd rivertown.ptg rivertown.pr" \
  feed 'rivertown.wtg broken.wrd rivertown.ptg rivertown.pr\n' InputAudit
check inputaudit-mismatch "kjv-a.wtg kjv-b.wrd kjv-a.ptg kjv-b.pr" feed 'kjv-a.wtg\nkjv-b.wrd\nkjv-a.ptg\nkjv-b.pr\n' InputAudit
check inputaudit-skips "rivertown-wtg.txt rivertown.pr" feed 'rivertown-wtg.txt none none rivertown.pr\n' InputAudit
check inputaudit-retry "rivertown.wtg" feed 'missing.wtg\n.\nrivertown.wtg\nnone\nnone\nnone\n' InputAudit
check inputaudit-all-none "" feed 'none\nnone\nnone\nnone\n' InputAudit
check inputaudit-eof "rivertown.wtg" feed 'rivertown.wtg\n' InputAudit
check inputaudit-no-system-log "rivertown.wtg rivertown.wrd" blocked feed 'rivertown.wtg rivertown.wrd none none\n' InputAudit

# ---------------------------------------------------------------------------
# The bridges, through the test hosts (harness.txt holds the results)

check bridge-tessel "rivertown.txt kjv.txt" eval '
  options .tmp_tx_file.tmp "sourcefilepath rivertown.txt" "sourcefilepath kjv.txt" "outputpajek true" \
    "outputstatistics true" "linkmethod linear" "colour blue"
  host tessel/bridge/classes/host HostHarness tessellib 0 1'
check bridge-tessel-plain-cancel "rivertown.txt" eval '
  options .tmp_tx_file.tmp "sourcefilepath rivertown.txt" "outputclean true"
  host tessel/bridge/classes/plain PlainHarness tessellib
  host tessel/bridge/classes/host HostHarness tessellib 3 1'
check bridge-tessel-faults "rivertown.txt" eval '
  options .tmp_tx_file.tmp "sourcefilepath missing.txt" "sourcefilepath no-folder/lost.txt" \
    "sourcefilepath rivertown.txt" "dodrop true" "dropfilepath missing-drop.txt"
  host tessel/bridge/classes/host HostHarness tessellib 0 2
  rm .tmp_tx_file.tmp
  host tessel/bridge/classes/host HostHarness tessellib 0 1'
check bridge-chronocut "blog.txt" eval '
  options .tmp_chronocut_file.tmp paragraph= input=blog.txt output=blog-java.txt select=blog-select.txt \
    months=6 start=2008-01-01 end=2009-12-31
  host chronocut/bridge/classes/host utilities.chronocut.BridgeHarness chronocutlib 2'
check bridge-chronocut-faults "news.txt" eval '
  options .tmp_chronocut_file.tmp header= input=news.txt output=news-java.txt years=1 start=2013-02-30
  host chronocut/bridge/classes/host utilities.chronocut.BridgeHarness chronocutlib 1
  options .tmp_chronocut_file.tmp header=yes input=news.txt output=./news.txt years=1 start=1989-01-01 \
    end=1994-12-31
  host chronocut/bridge/classes/host utilities.chronocut.BridgeHarness chronocutlib 1'
check bridge-namefind "kjv.txt report.txt" eval '
  options .tmp_namefind_file.tmp "infilepath kjv.txt" "outlistfilepath names.txt" "outrepfilepath rules.txt"
  host namefind/bridge/classes/host HostHarness auxlib 0 1
  options .tmp_namefind_file.tmp "infilepath report.txt" "outlistfilepath ./report.txt"
  host namefind/bridge/classes/host HostHarness auxlib 0 1
  options .tmp_namefind_file.tmp "infilepath report.txt" "outrepfilepath plain-rules.txt"
  host namefind/bridge/classes/plain PlainHarness auxlib
  options .tmp_namefind_file.tmp "infilepath report.txt" "outlistfilepath cancelled.txt"
  host namefind/bridge/classes/host HostHarness auxlib 2 1'
check bridge-relaymap "$river kjv.wtg kjv.ptg" eval '
  options .tmp_relaymap_file.tmp "wtgfilepath rivertown.wtg" "ptgfilepath rivertown.ptg" "seedword heron" \
    "targetword lighthouse" "numberofpaths 6"
  host relaymap/bridge/classes/host HostHarness relaymaplib 0 1
  options .tmp_relaymap_file.tmp "wtgfilepath kjv.wtg" "ptgfilepath kjv.ptg" "seedword lord" "targetword" \
    "maxpathsize 4" "colour blue"
  host relaymap/bridge/classes/host HostHarness relaymaplib 0 1
  options .tmp_relaymap_file.tmp "wtgfilepath rivertown.wtg" "ptgfilepath rivertown.ptg" "seedword heron"
  host relaymap/bridge/classes/plain PlainHarness relaymaplib
  host relaymap/bridge/classes/host HostHarness relaymaplib 3 1'
check bridge-vantor "kjv-a.pr kjv-b.pr spring.pr autumn.pr" eval '
  options .tmp_vx_file.tmp pr1=kjv-a.pr pr2=kjv-b.pr permute=40 seed=3 output=vantor.txt
  host vantor/bridge/classes/host HostHarness vantorlib 0 1
  options .tmp_vx_file.tmp pr1=spring.pr pr2=autumn.pr seed=3 output=./autumn.pr
  host vantor/bridge/classes/host HostHarness vantorlib 0 1
  options .tmp_vx_file.tmp pr1=spring.pr pr2=autumn.pr seed=3 permute=500
  host vantor/bridge/classes/plain PlainHarness vantorlib
  host vantor/bridge/classes/host HostHarness vantorlib 10 1'
check bridge-converters "kjv.pr kjv.wtg kjv.net rivertown.pr kjv-a.pr" eval '
  mkdir extracts
  options arc.options "type arcexport" "infile kjv.pr" "outfile pairs.csv"
  options vtx.options "type VtxExport" "infile kjv.wtg" "outfile words.csv"
  options mesh.options "type ordmesh" "infile rivertown.pr" "infile kjv-a.pr" "outfile extracts" \
    "focalword heron" "focalword god" "stepcount 2"
  options node.options "type nettocsvnode" "infile kjv.net" "outfile nodes.csv"
  options link.options "type nettocsvlink" "infile kjv.net" "outfile links.csv"
  options badtype.options "type colour" "infile kjv.net" "outfile bad.csv"
  options nofolder.options "type ordmesh" "infile kjv.pr" "outfile nowhere" "focalword god"
  options same.options "type arcexport" "infile kjv.pr" "outfile ./kjv.pr"
  host converters/bridge/classes ConverterHarness morphlib arc vtx mesh node link badtype nofolder same nooptions'
check bridge-devscore "kjv-a.wrd kjv-b.wrd rivertown.net kjv.net" eval '
  options .tmp_dv_file.tmp "type word" "file1 kjv-a.wrd" "file2 kjv-b.wrd" "out words.txt"
  host devscore/bridge/classes DevscoreHarness devscorelib 1
  options .tmp_dv_file.tmp "type PairNet" "file1 rivertown.net" "file2 kjv.net" "out links.txt"
  host devscore/bridge/classes DevscoreHarness devscorelib 2
  options .tmp_dv_file.tmp "type none" "file1 kjv-a.wrd" "file2 kjv-b.wrd" "out none.txt"
  host devscore/bridge/classes DevscoreHarness devscorelib 1'

echo "$cases cases in $((SECONDS - started)) s"
if [ "$keep" = all ]; then
  echo "every case is kept in $work/before and $work/after"
elif [ $failed -ne 0 ]; then
  echo "outputs differ; the differing cases are kept in $work/before and $work/after"
fi
exit $failed
