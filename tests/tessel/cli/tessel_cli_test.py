#!/usr/bin/env python3
"""End-to-end checks of the Tessel console program.

Usage: tessel_cli_test.py <Tessel executable> <test folder> <group>

Runs the real executable in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it) and compares what it prints and writes.
The expected word and pair files of the test text sit in <test folder>/expected.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import testkit  # noqa: E402
from testkit import BOM, check, check_equal, read_bytes, report, run_program, write_bytes  # noqa: E402

TESSEL = os.path.abspath(sys.argv[1])
HERE = os.path.abspath(sys.argv[2])
DATA = os.path.join(HERE, "data")
EXPECTED = os.path.join(HERE, "expected")

BANNER = "\nTESSEL (1.2): Processing Text Files.\n"
TERMINATED = "Tessel program terminated\n"
NO_LIST = 'ERROR: No list of files to analyze.\nUse "-f" argument to specify file list\n'
STDIN_ENDED = "\nERROR: Standard input ended before all questions were answered.\n" + TERMINATED
OUTPUT_ENDINGS = (".wtg", ".wrd", ".ptg", ".pr")

HELP = "".join(line + "\n" for line in [
    "Tessel Help",
    "usage: Tessel [-d lst.txt | -i lst.txt] [-r rep.txt] [-s sel.txt] [-p] [-ch] [-dw 3]",
    "                [-dp 3] [-noorder] [-num] [-nosent] [-l 3] [-linear | -exponential]",
    "                [-mem 1000] -f text.txt",
    "",
    " -d lst.txt   : file with words to drop",
    " -i lst.txt   : file with words to include",
    " -r rep.txt   : file with a list of string-replacements to perform;",
    "                format of each line: 'string to replace->new string'",
    " -s sel.txt   : select file",
    " -p           : use Porter stemming algorithm",
    " -ch          : use Chinese filter",
    " -dw 3        : drop words occurring less often than given number of times;",
    "                default is 3",
    " -dp 3          drop pairs occurring less often than given number of times;",
    "                default is 3",
    " -noorder     : ignore wordpair order",
    " -num         : keep numbers as words",
    " -nosent      : don't perform analysis at sentence level",
    " -l 3         : maximum link steps included in analysis; default is 3",
    " -linear      : use linear linkage strength method; default is constant",
    " -exponential : use exponential linkage strength method; default is constant",
    " -mem 1000    : memory in megabytes for the word pair counts; counts beyond it",
    "                go to run files on disk; default is what the machine allows",
    " -f text.txt  : file with a list of text files to analyze",
    " -nobom       : do not print BOM character in output",
    " -outputclean : output text after filtering",
    "",
])

DEFAULT_CONFIG = [
    "Configuration:",
    "Drop list file name: none",
    "Include list file name: none",
    "Character filter file name: none",
    "Select list file name: none",
    "Drop words less frequent than: 3",
    "Drop word pairs less frequent than: 3",
    "Preserve wordpair order: yes",
    "Include numbers as words: yes",
    "Link until sentence end: yes",
    "Link steps: 3",
    "Linkage Strength Method: CONSTANT",
    "Remove punctuation inside words: yes",
    "Compound words: combine",
    "Using Porter stemming algorithm: no",
    "Using Chinese filter: no",
    "Replace English contracted forms: no",
    "Replace 's ending by is word: no",
]

TIMING = re.compile(r"The program processed the file in [0-9][0-9.e+-]* minutes\.")
# The budget a run without -mem chose: half of what this machine lets it take.
BUDGET = re.compile(r"Memory budget: [0-9]+ MB \(half of (what the control group allows|available memory|"
                    r"the address-space limit|the data-size limit|the resident-size limit|physical memory)\)")

def run(args, stdin=None, env=None):
    """Runs Tessel; returns (exit status, stdout, stderr) as text."""
    return run_program([TESSEL] + args, stdin=stdin or "", env=env, what=args)


def fresh_folder(name):
    """An empty working folder holding copies of the test data."""
    return testkit.fresh_folder(name, copy_of=DATA)


def expected_log_text(config_lines, file_name, before_timing=()):
    """The lines levels 2 to 5 give for one file, with the budget and the
    timing lines as placeholders; an empty line comes before every change of
    level."""
    lines = ["", "Text file name: " + file_name, ""] + list(config_lines) + ["", "<budget>"]
    lines += list(before_timing) + ["<timing>"]
    return lines


def matches_log(text, expected_lines, line_end, what):
    """Compares a log (console or file) with the expected lines."""
    actual = text.split(line_end)
    check_equal(actual[-1], "", what + ": ends with a line end")
    actual = actual[:-1]
    if len(actual) != len(expected_lines):
        check_equal(actual, expected_lines, what)
        return
    for got, want in zip(actual, expected_lines):
        if want == "<timing>":
            check(TIMING.fullmatch(got) is not None, what + ": timing line " + repr(got))
        elif want == "<budget>":
            check(BUDGET.fullmatch(got) is not None, what + ": budget line " + repr(got))
        else:
            check_equal(got, want, what)


def compare_outputs(base, what):
    for ending in OUTPUT_ENDINGS:
        name = base + ending
        if not os.path.exists(name):
            check(False, "%s: %s was not written" % (what, name))
            continue
        check_equal(read_bytes(name), read_bytes(os.path.join(EXPECTED, name)),
                    "%s: %s byte for byte" % (what, name))


# ---------------------------------------------------------------- help

def test_help():
    fresh_folder("help")
    for args in (["-h"], ["--help"], ["-f", "list.txt", "-h"], ["-dw", "x", "--help"]):
        status, out, err = run(args)
        check_equal(status, 0, "help %s: exit status" % args)
        check_equal(out, HELP, "help %s: text" % args)


# ---------------------------------------------------------------- arguments

def test_arguments():
    fresh_folder("arguments")
    os.mkdir("folder")
    write_bytes("list.txt", b"harbour.txt\n")
    write_bytes("drop.txt", b"the\n")

    def error(message):
        return "ERROR: " + message + "\n" + TERMINATED

    refused = [
        (["-dw", "-1"], error('Invalid argument for "-dw"')),
        (["-dw", "2.5"], error('Invalid argument for "-dw"')),
        (["-dw", "x"], error('Invalid argument for "-dw"')),
        (["-dp", "-0.5"], error('Invalid argument for "-dp"')),
        (["-dp", "many"], error('Invalid argument for "-dp"')),
        (["-l", "0"], error('Invalid argument for "-l"')),
        (["-l", "3x"], error('Invalid argument for "-l"')),
        (["-linear", "-exponential"], error('Specified both "-linear" and "-exponential" arguments')),
        (["-d", "drop.txt", "-i", "drop.txt"], error("Specified both droplist and include arguments")),
        (["-i", "drop.txt", "-d"], error("Specified both droplist and include arguments")),
        (["-d", "missing.txt"], error("Cannot open dropfile")),
        (["-d", "folder"], error("Cannot open dropfile")),
        (["-i", "missing.txt"], error("Cannot open include file")),
        (["-r", "missing.txt"], error("Cannot open replace file")),
        (["-s", "missing.txt"], error("Cannot open select file")),
        (["-f", "missing.txt"], error("Cannot open file list")),
        (["-f", "folder"], error("Cannot open file list")),
        # Only the first bad option, in the order they are checked, is reported.
        (["-l", "0", "-dw", "x"], error('Invalid argument for "-dw"')),
        (["-f", "missing.txt", "-s", "missing.txt", "-d", "missing.txt"], error("Cannot open dropfile")),
        (["-exponential", "-linear", "-dp", "x"], error('Invalid argument for "-dp"')),
    ]
    for args, expected in refused:
        full = args if "-f" in args else args + ["-f", "list.txt"]
        status, out, err = run(full)
        check_equal(status, 1, "arguments %s: exit status" % full)
        check_equal(out, expected, "arguments %s: output" % full)
        check(not os.path.exists("harbour.wrd"), "arguments %s: nothing processed" % full)

    # Without a list there is nothing to process, and the run has failed.
    for args in (["-num"], ["harbour.txt"], ["-p", "-f"], ["-f"]):
        status, out, err = run(args)
        check_equal(status, 1, "no list %s: exit status" % args)
        check_equal(out, NO_LIST + BANNER, "no list %s: output" % args)
    check(not os.path.exists("harbour.wrd"), "no list: nothing processed")

    # A list without names leaves nothing to do: that is no finished run.
    write_bytes("empty.txt", b"\n  \n")
    status, out, err = run(["-f", "empty.txt"])
    check_equal((status, out), (1, "ERROR: The file list names no text\nTessel program terminated\n"), "empty list")

    # Values at the edge of what is accepted; unknown words are ignored.
    status, out, err = run(["-dw", "0", "-dp", "2.5", "-l", "40", "--unknown", "word",
                            "-f", "list.txt"])
    check_equal(status, 0, "accepted values: exit status")
    check("Ignored argument: --unknown\n" in out, "accepted values: the unknown option is named")
    check("Ignored argument: word" not in out, "accepted values: a plain word is no option")
    log = read_bytes("harbour.txt.log").decode()
    for line in ("Drop words less frequent than: 0", "Drop word pairs less frequent than: 2.5",
                 "Link steps: 40"):
        check(line + "\r\n" in log, "accepted values: log holds " + line)


    # A mistyped option is still ignored, but named, and changes nothing.
    status, out, err = run(["-f", "list.txt"])
    plain = [read_bytes("harbour" + ending) for ending in OUTPUT_ENDINGS]
    status, out, err = run(["-Dw", "5", "-f", "list.txt"])
    check_equal(status, 0, "mistyped option: exit status")
    check("Ignored argument: -Dw\n" in out, "mistyped option: named on the console")
    check_equal([read_bytes("harbour" + ending) for ending in OUTPUT_ENDINGS], plain,
                "mistyped option: outputs as without it")


# ---------------------------------------------------------------- options reach the engine

def config_lines(log_text):
    lines = log_text.split("\r\n")
    start = lines.index("Configuration:")
    return lines[start:start + len(DEFAULT_CONFIG)]


def test_options():
    fresh_folder("options")
    write_bytes("list.txt", b"harbour.txt\n")
    write_bytes("drop.txt", b"the\nboat\n")
    write_bytes("include.txt", b"old\nman\nharbour\n")

    def with_changes(changes):
        lines = list(DEFAULT_CONFIG)
        for old, new in changes.items():
            lines[lines.index(old)] = new
        return lines

    cases = [
        (["-p", "-ch", "-num", "-nosent", "-noorder", "-linear", "-l", "5", "-dw", "2", "-dp", "1.5",
          "-d", "drop.txt", "-s", "harbour-select.txt"],
         with_changes({
             "Using Porter stemming algorithm: no": "Using Porter stemming algorithm: yes",
             "Using Chinese filter: no": "Using Chinese filter: yes",
             "Link until sentence end: yes": "Link until sentence end: no",
             "Preserve wordpair order: yes": "Preserve wordpair order: no",
             "Linkage Strength Method: CONSTANT": "Linkage Strength Method: LINEAR",
             "Link steps: 3": "Link steps: 5",
             "Drop words less frequent than: 3": "Drop words less frequent than: 2",
             "Drop word pairs less frequent than: 3": "Drop word pairs less frequent than: 1.5",
             "Drop list file name: none": "Drop list file name: drop.txt",
             "Select list file name: none": "Select list file name: harbour-select.txt",
         })),
        (["-exponential", "-i", "include.txt"],
         with_changes({
             "Linkage Strength Method: CONSTANT": "Linkage Strength Method: EXPONENTIAL",
             "Include list file name: none": "Include list file name: include.txt",
         })),
        # A later occurrence of an option replaces the earlier one.
        (["-l", "2", "-l", "4"], with_changes({"Link steps: 3": "Link steps: 4"})),
    ]
    for args, expected in cases:
        status, out, err = run(args + ["-f", "list.txt"])
        check_equal(status, 0, "options %s: exit status" % args)
        check_equal(config_lines(read_bytes("harbour.txt.log").decode()), expected,
                    "options %s: logged configuration" % args)

    # The drop list and the include list shape the word list.
    run(["-d", "drop.txt", "-f", "list.txt"])
    words = read_bytes("harbour.wrd").decode()
    check("\r\nold " in words and "\r\nthe " not in words and "\r\nboat " not in words,
          "drop list: dropped words are gone")
    run(["-i", "include.txt", "-dw", "0", "-f", "list.txt"])
    words = [line.split()[0] for line in read_bytes("harbour.wrd")[3:].decode().split("\r\n")[1:-1]]
    check_equal(words, ["harbour", "old", "man"], "include list: only listed words")

    # The replacement list rewrites the text before it is counted; a rule of
    # 5,001 bytes that almost matches everywhere on a line of 1 MB costs no
    # more than a short rule.
    write_bytes("rules.txt", b"old man->fisherman\r\n" + b"a" * 5000 + b"b->x\r\n")
    write_bytes("long.txt", b"the old man sat by the harbour.\r\n" + b"a" * 1000000 + b"\r\n")
    write_bytes("list-long.txt", b"long.txt\n")
    started = time.monotonic()
    status, out, err = run(["-r", "rules.txt", "-dw", "0", "-f", "list-long.txt"])
    elapsed = time.monotonic() - started
    check_equal(status, 0, "long rule over a long line: exit status")
    check(elapsed < 60, "long rule over a long line: took %.1f s" % elapsed)
    words = read_bytes("long.wrd").decode()
    check("\r\nfisherman " in words and "\r\nold " not in words and "\r\nharbour " in words,
          "replacement list: the rule replaced the words it names")

    # -nobom leaves the byte-order mark out; -outputclean writes the filtered text.
    for name in os.listdir("."):
        if name.startswith("harbour_") or name.startswith("harbour."):
            if name != "harbour.txt":
                os.remove(name)
    status, out, err = run(["-nobom", "-outputclean", "-f", "list.txt"])
    check_equal(status, 0, "-nobom -outputclean: exit status")
    for ending in OUTPUT_ENDINGS:
        check(read_bytes("harbour" + ending).startswith(b"WORD"), "-nobom: harbour%s starts with WORD" % ending)
    check(os.path.exists("harbour_clean.txt") and read_bytes("harbour_clean.txt").startswith(BOM),
          "-outputclean: harbour_clean.txt with its byte-order mark")
    status, out, err = run(["-outputclean", "-s", "harbour-select.txt", "-f", "list.txt"])
    check(os.path.exists("harbour_00001_clean.txt") and os.path.exists("harbour_00002_clean.txt"),
          "-outputclean with a select list: one cleaned text per entry")


# ---------------------------------------------------------------- outputs and logs

def test_outputs():
    fresh_folder("outputs")
    write_bytes("list.txt", b"harbour.txt\n")

    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 0, "default run: exit status")
    compare_outputs("harbour", "default run")
    expected = expected_log_text(DEFAULT_CONFIG, "harbour.txt")
    matches_log(read_bytes("harbour.txt.log").decode(), expected, "\r\n", "default run: per-input log (CR LF)")
    check(out.startswith(BANNER), "default run: banner first on the console")
    matches_log(out[len(BANNER):], expected, "\n", "default run: console (LF)")
    check("\r" not in out, "default run: no CR on the console")

    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log), "default run: system log exists")
    if os.path.exists(system_log):
        text = read_bytes(system_log).decode()
        check("---New Log---" in text and "Text file name: harbour.txt" in text,
              "default run: system log holds the run")

    # Per section of a select list with a normal and an exact-match entry.
    fresh_folder("outputs-select")
    write_bytes("list.txt", b"harbour.txt\n")
    status, out, err = run(["-s", "harbour-select.txt", "-f", "list.txt"])
    check_equal(status, 0, "select run: exit status")
    compare_outputs("harbour_00001", "select run")
    compare_outputs("harbour_00002", "select run")
    check(not os.path.exists("harbour.wrd"), "select run: no whole-text files")
    select_config = [line if line != "Select list file name: none" else
                     "Select list file name: harbour-select.txt" for line in DEFAULT_CONFIG]
    matches_log(read_bytes("harbour.txt.log").decode(), expected_log_text(select_config, "harbour.txt"),
                "\r\n", "select run: per-input log")

    # A text of many batches, counted on every processor and on one: the
    # threads that run the filters and the counting where there are several
    # processors, and the plain run in turn on one, write the same bytes.
    if shutil.which("taskset"):
        fresh_folder("outputs-processors")
        text = read_bytes("harbour.txt")
        long_text = b"".join(text.replace(b"harbour", b"harbour%d" % (i % 7)) for i in range(300))
        results = {}
        for name, prefix in (("many", []), ("one", ["taskset", "-c", "0"])):
            write_bytes(name + ".txt", long_text)
            write_bytes("list-" + name + ".txt", name.encode() + b".txt\n")
            for options in ([], ["-outputclean", "-s", "harbour-select.txt"], ["-noorder", "-linear"]):
                for ending in OUTPUT_ENDINGS + ("_clean.txt",):
                    for stem in (name, name + "_00001", name + "_00002"):
                        if os.path.exists(stem + ending):
                            os.remove(stem + ending)
                done = subprocess.run(prefix + [TESSEL] + options + ["-f", "list-" + name + ".txt"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
                check_equal(done.returncode, 0, "processors %s %s: exit status" % (name, options))
                for stem in (name, name + "_00001", name + "_00002"):
                    for ending in OUTPUT_ENDINGS + ("_clean.txt",):
                        if os.path.exists(stem + ending):
                            key = (tuple(options), stem[len(name):] + ending)
                            results.setdefault(key, {})[name] = read_bytes(stem + ending)
        for key, outputs in sorted(results.items()):
            check(outputs.get("many") is not None and outputs.get("many") == outputs.get("one"),
                  "processors: %s %s the same on one processor" % key)

# ---------------------------------------------------------------- texts of many sections

SECTION_SELECT = b"4-7.2001.\n4-7.*\n2002\n2004\n@@\n"
SECTION_INCLUDE = b"boat0\nharbour1\nold\nman\nsalt\napples\n"


def many_sections_text():
    """Several thousand sections of a line or two, as paragraph marking makes
    them, in four years, and one section long enough for the filter threads;
    the words vary from section to section, so that every count and every
    weight depends on the order they are added in."""
    sentences = [line for line in read_bytes(os.path.join(DATA, "harbour.txt")).decode().splitlines()
                 if line and not line.startswith("@@")]
    seasons = ("spring", "summer", "autumn", "winter")
    out = []
    for i in range(4000):
        out.append("@@ %d %s" % (2001 + i % 4, seasons[i % 3]))
        repeats = 8000 if i == 2000 else 1 + i % 2
        for j in range(repeats):
            line = sentences[(i * 7 + j) % len(sentences)]
            out.append(line.replace("harbour", "harbour%d" % ((i + j) % 11)).replace("boat", "boat%d" % (j % 5)))
        if i % 9 == 0:
            out.append("")
    return ("\n".join(out) + "\n").encode()


def without_timing(data):
    """A log without its timing line, and with the size of the budget left out."""
    return b"\n".join(re.sub(rb"^Memory budget: [0-9]+ MB", b"Memory budget: N MB", line)
                      for line in data.split(b"\n") if b"processed the file in" not in line)


def test_sections():
    # Every section is filtered and counted in turn where it is too short to
    # pay for threads, the long one by the filter threads, and the counting
    # of all of them goes on over sections on the counter's threads: on
    # every processor and on one the runs write the same bytes.
    if not shutil.which("taskset"):
        print("sections: taskset is missing, skipped")
        return
    root = fresh_folder("sections")
    text = many_sections_text()
    check(len(text) > 1 << 20 and text.count(b"\n@@") >= 3999, "sections: the text is as meant")
    option_sets = ([], ["-outputclean"], ["-s", "select.txt", "-i", "include.txt", "-outputclean"],
                   ["-s", "select.txt", "-noorder", "-linear"], ["-s", "select.txt", "-exponential", "-l", "5"],
                   ["-nosent", "-l", "7", "-dw", "1", "-dp", "0.5"])
    for number, options in enumerate(option_sets):
        outputs = {}
        for side, prefix in (("many", []), ("one", ["taskset", "-c", "0"])):
            folder = os.path.join(root, "%d-%s" % (number, side))
            os.makedirs(folder)
            write_bytes(os.path.join(folder, "diary.txt"), text)
            write_bytes(os.path.join(folder, "select.txt"), SECTION_SELECT)
            write_bytes(os.path.join(folder, "include.txt"), SECTION_INCLUDE)
            write_bytes(os.path.join(folder, "list.txt"), b"diary.txt\n")
            status, out, err = run_program(prefix + [TESSEL] + options + ["-f", "list.txt"], stdin="", cwd=folder,
                                           what="sections %s %s" % (side, options))
            check_equal(status, 0, "sections %s %s: exit status" % (side, options))
            outputs[side] = {name: read_bytes(os.path.join(folder, name)) for name in os.listdir(folder)}
            outputs[side]["diary.txt.log"] = without_timing(outputs[side].get("diary.txt.log", b""))
        check(any(name.endswith(".pr") for name in outputs["many"]), "sections %s: pair files written" % options)
        check_equal(sorted(outputs["many"]), sorted(outputs["one"]), "sections %s: the same files" % options)
        for name in sorted(set(outputs["many"]) & set(outputs["one"])):
            check(outputs["many"][name] == outputs["one"][name],
                  "sections %s: %s the same on one processor" % (options, name))


# ---------------------------------------------------------------- the list file

def test_list():
    fresh_folder("list")
    text = read_bytes("harbour.txt")
    for name in ("a.txt", "b.txt", "c.txt", "d.txt"):
        write_bytes(name, text)

    # Byte-order mark, CR LF, empty lines, lines of blanks, blanks around names.
    write_bytes("list.txt", BOM + b"a.txt\r\n\r\n   \r\n  b.txt  \r\n\t\r\n\tc.txt\r\n\r\n")
    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 0, "list: exit status")
    for name in ("a", "b", "c"):
        check(os.path.exists(name + ".wrd") and os.path.exists(name + ".txt.log"), "list: %s processed" % name)
    order = [m.group(1) for m in re.finditer(r"Text file name: (.*)\n", out)]
    check_equal(order, ["a.txt", "b.txt", "c.txt"], "list: files in list order")
    check(not [n for n in os.listdir(".") if n.startswith("\ufeff") or n.endswith("\r.log")],
          "list: no log named after the byte-order mark or a CR")

    # A missing file between two good ones fails alone; the run reports it.
    for name in os.listdir("."):
        if name.endswith((".log",) + OUTPUT_ENDINGS):
            os.remove(name)
    write_bytes("list.txt", b"a.txt\nmissing.txt\nb.txt\n")
    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 1, "missing file: exit status")
    check(os.path.exists("a.wrd") and os.path.exists("b.wrd"), "missing file: neighbours processed")
    problem = ["ERROR: Problem with text file : Failed to open file", "\tFilename: missing.txt"]
    check_equal([m.group(1) for m in re.finditer(r"Text file name: (.*)\n", out)],
                ["a.txt", "missing.txt", "b.txt"], "missing file: order on the console")
    check("\n".join(problem) + "\n" in out, "missing file: error on the console")
    # A name that does not open gets no log of its own: its error is on the
    # console and in the system log.
    check(not os.path.exists("missing.txt.log"), "missing file: no log of its own")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check("\r\n".join(problem) + "\r\n" in read_bytes(system_log).decode(), "missing file: error in the system log")

    # A text given as the list: its lines name nothing, and a user's file of
    # a line's log name stays as it was.
    write_bytes("story.txt", b"Chapter one\nThe river rose.\nsummary\n")
    write_bytes("summary.log", b"my notes\n")
    before = sorted(os.listdir("."))
    status, out, err = run(["-f", "story.txt"])
    check_equal(status, 1, "text as list: exit status")
    check_equal(read_bytes("summary.log"), b"my notes\n", "text as list: summary.log untouched")
    check_equal(sorted(os.listdir(".")), before, "text as list: no file written")

    # A per-input log that cannot be created fails its file; the next follows.
    os.mkdir("c.txt.log")
    write_bytes("list.txt", b"c.txt\nd.txt\n")
    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 1, "log not created: exit status")
    check("ERROR: File could not be created: c.txt.log (Is a directory)\n" in out,
          "log not created: error on the console")
    check(not os.path.exists("c.wrd"), "log not created: file not processed")
    check(os.path.exists("d.wrd") and os.path.exists("d.txt.log"), "log not created: next file processed")
    check("Unexpecte Error" not in out, "log not created: no unexpected error")

    # An output file that cannot be written fails its text, though the engine
    # writes the other files and goes on: the text's outputs change together,
    # so they all stay as they were; the next text is written.
    os.remove("a.ptg")
    os.mkdir("a.ptg")
    write_bytes("a.pr", b"earlier\n")
    os.remove("b.ptg")
    write_bytes("list.txt", b"a.txt\nb.txt\n")
    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 1, "output not written: exit status")
    check("ERROR: PTG file was not written correctly. (Is a directory)\n\tFilename: a.ptg\n" in out,
          "output not written: error on the console")
    check_equal(read_bytes("a.pr"), b"earlier\n", "output not written: the text's other outputs kept")
    check(os.path.exists("b.ptg"), "output not written: the next text written")
    os.rmdir("a.ptg")

    # An unusable system-log folder costs a warning, not the run.
    write_bytes("state-file", b"not a folder")
    env = dict(os.environ, XDG_STATE_HOME=os.path.abspath("state-file"))
    write_bytes("list.txt", b"a.txt\n")
    status, out, err = run(["-f", "list.txt"], env=env)
    check_equal(status, 0, "unusable system log: exit status")
    check(err.strip() != "", "unusable system log: a warning on standard error")
    check(os.path.exists("a.wrd"), "unusable system log: file processed")

    # A system log past its size is moved aside only onto a plain file: a
    # folder of that name keeps what it holds, and the log grows on.
    state = os.path.abspath("rotation-state")
    os.makedirs(os.path.join(state, "Corvane", "corvane.log.0"))
    write_bytes(os.path.join(state, "Corvane", "corvane.log.0", "kept.txt"), b"kept")
    big = b"x" * 102401
    write_bytes(os.path.join(state, "Corvane", "corvane.log"), big)
    status, out, err = run(["-f", "list.txt"], env=dict(os.environ, XDG_STATE_HOME=state))
    check_equal(status, 0, "rotation onto a folder: exit status")
    check_equal(err, "", "rotation onto a folder: no warning")
    kept = os.path.join(state, "Corvane", "corvane.log.0", "kept.txt")
    check(os.path.isfile(kept) and read_bytes(kept) == b"kept", "rotation onto a folder: what the folder holds")
    check(read_bytes(os.path.join(state, "Corvane", "corvane.log")).startswith(big + b"\r\n---New Log---\r\n"),
          "rotation onto a folder: the log grows on")


# ---------------------------------------------------------------- outputs never overwrite inputs

def listing():
    """Every file of the current folder with its bytes."""
    return {name: read_bytes(name) for name in os.listdir(".") if os.path.isfile(name)}


def test_overwrite():
    fresh_folder("overwrite")
    text = read_bytes("harbour.txt")
    write_bytes("a.txt", text)
    write_bytes("b.txt", text)
    write_bytes("a.md", b"Other words. Other words. Other words. Other words.\n")
    write_bytes("list.txt", b"a.txt\n")
    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 0, "earlier run: exit status")
    earlier = listing()

    # A list that names an earlier run's pair file beside its text (once as it
    # is, once spelt another way): both inputs fail before anything of them is
    # written, the pair file and the earlier log stay as they were, and the
    # next file of the list is processed. The errors name both files.
    for spelling in ("a.pr", "./a.pr"):
        write_bytes("list.txt", ("a.txt\n%s\nb.txt\n" % spelling).encode())
        status, out, err = run(["-f", "list.txt"])
        what = "own outputs listed as %s" % spelling
        check_equal(status, 1, what + ": exit status")
        check("ERROR: Output a.pr of a.txt would overwrite the input file %s.\n" % spelling in out,
              what + ": the error names both files\n" + out)
        check("ERROR: File a.txt was not processed!\n" in out, what + ": a.txt not processed")
        check("ERROR: File %s was not processed!\n" % spelling in out, what + ": the pair file not processed")
        check("Text file name: a.txt\n" not in out, what + ": nothing of a.txt ran")
        now = listing()
        for name in ("a.pr", "a.wrd", "a.txt.log"):
            check_equal(now.get(name), earlier[name], what + ": %s unchanged" % name)
        check(not os.path.exists("a.pr.log"), what + ": no log for the pair file")
        check(os.path.exists("b.wrd") and os.path.exists("b.txt.log"), what + ": the next file is processed")

    # Two texts with one base name: the second would replace the first's
    # outputs, so it fails and they stay the first's.
    for name in list(os.listdir(".")):
        if name.endswith((".log",) + OUTPUT_ENDINGS):
            os.remove(name)
    write_bytes("list.txt", b"a.txt\na.md\n")
    status, out, err = run(["-f", "list.txt"])
    check_equal(status, 1, "same base name: exit status")
    check("ERROR: Output a.wtg of a.md would overwrite a.wtg, an output of a.txt.\n" in out,
          "same base name: the error names both files\n" + out)
    check("ERROR: File a.md was not processed!\n" in out, "same base name: a.md not processed")
    for ending in OUTPUT_ENDINGS:
        check_equal(read_bytes("a" + ending), earlier["a" + ending], "same base name: a%s is a.txt's" % ending)
    check(not os.path.exists("a.md.log"), "same base name: no log for a.md")

    # Cleaned texts count too: with -outputclean, a.txt would write the
    # listed a_clean.txt.
    write_bytes("a_clean.txt", b"kept as it is\n")
    write_bytes("list.txt", b"a.txt\na_clean.txt\n")
    status, out, err = run(["-outputclean", "-f", "list.txt"])
    check_equal(status, 1, "cleaned text listed: exit status")
    check("ERROR: Output a_clean.txt of a.txt would overwrite the input file a_clean.txt.\n" in out,
          "cleaned text listed: the error names both files")
    check_equal(read_bytes("a_clean.txt"), b"kept as it is\n", "cleaned text listed: the input is unchanged")

    # The list file and the setting lists are files the run reads too, and a
    # log is an output: a list named like an output, a drop list that an
    # output name links to, and a log that is a link to its own text are all
    # refused before anything is written.
    for name in list(os.listdir(".")):
        if name.endswith((".log",) + OUTPUT_ENDINGS) or name.startswith("drop"):
            os.remove(name)
    write_bytes("a.pr", b"a.txt\n")
    write_bytes("stop.txt", b"the\n")
    os.symlink("stop.txt", "b.wrd")
    os.symlink("c.txt", "c.txt.log")
    write_bytes("c.txt", text)
    cases = [
        (["-f", "a.pr"], "a.pr", "ERROR: Output a.pr of a.txt would overwrite the list file a.pr.\n"),
        (["-d", "b.wrd", "-f", "blist.txt"], "b.wrd", "ERROR: Output b.wrd of b.txt would overwrite the drop list b.wrd.\n"),
        (["-f", "clist.txt"], "c.txt", "ERROR: Output c.txt.log of c.txt would overwrite the input file c.txt.\n"),
    ]
    write_bytes("blist.txt", b"b.txt\n")
    write_bytes("clist.txt", b"c.txt\n")
    for arguments, kept, error in cases:
        before = read_bytes(kept)
        status, out, err = run(arguments)
        what = "run input %s" % kept
        check_equal(status, 1, what + ": exit status")
        check(error in out, what + ": the error names both files\n" + out)
        check_equal(read_bytes(kept), before, what + ": unchanged")
    check_equal(read_bytes("stop.txt"), b"the\n", "drop list behind its link unchanged")


# ---------------------------------------------------------------- the questions

PROMPT_TEXT = "What is the name of the textfile you wish to analyze? : "
NONE_PROMPT = "If there is none, type 'none': "
MENU = ("Select Linkage Strength Method:\n"
        "(1)\tStep(X) = 1; :No decay\n"
        "(2)\tStep(X) = 1 - (X-1)/MAXSTEPS :Linear decay\n"
        "(3)\tStep(X) = 1/2exp(X-1) :Exponential decay\n")
P_WORDS = "Drop words occurring less often than N times: N = "
P_PAIRS = "Drop words-pairs occurring less often than N times: N = "
P_ORDER = "Preserve wordpair order? (yes/no) : "
P_NUMBERS = "Keep strings which include numbers? (yes/no) : "
P_SENTENCE = "Perform analysis at sentence level? (yes/no) : "
P_STEPS = "Maximum link steps included in analysis? (1-32) : "
P_METHOD = "Select linkage strength method: "
P_PORTER = "Perform analysis with Porter stemming algorithm? (yes/no) : "
P_CHINESE = "Use Chinese filter? (yes/no) : "
INVALID_NUMBER = "Invalid number entered. Please reenter number:\n"
RESPOND = "Please respond (yes or no)\n"


def list_question(kind, last_prompt=NONE_PROMPT):
    return "What is the name of the %s list file?\n%s" % (kind, last_prompt)


def test_questions():
    fresh_folder("questions")

    # Every question with the defaults' answers, and each re-ask on the way.
    answers = ["missing.txt", "harbour.txt",
               "None", "none",                       # drop list
               "NONE", "none",                       # include list
               "none",                               # replace list
               "nothing.txt", " harbour-select.txt ",  # select list
               "-1", "x", "3",
               "-2", "3",
               "ja", " YES ",
               "maybe", "y",
               "", "Yes",
               "0", "33", "3x", "3",
               "2.0", "4", " 1 ",
               "jein", "no",
               "NO"]
    transcript = ("\n" + PROMPT_TEXT + "cannot open missing.txt\nPlease reenter filename\n" + PROMPT_TEXT
                  + list_question("drop") + "Cannot open None\nPlease reenter filename\n" + list_question("drop")
                  + list_question("include") + "Cannot open NONE\nPlease reenter filename\n"
                  + list_question("include")
                  + list_question("replace")
                  + list_question("select", "If no selection file, type 'none'. : ")
                  + "Cannot open nothing.txt\nPlease reenter filename\n"
                  + list_question("select", "If no selection file, type 'none'. : ")
                  + P_WORDS + INVALID_NUMBER + P_WORDS + INVALID_NUMBER + P_WORDS
                  + P_PAIRS + INVALID_NUMBER + P_PAIRS
                  + P_ORDER + "Please enter, yes or no.\n" + P_ORDER
                  + P_NUMBERS + RESPOND + P_NUMBERS
                  + P_SENTENCE + RESPOND + P_SENTENCE
                  + P_STEPS + "Please input a number between 1 and 32 inclusive.\n"
                  + P_STEPS + "Please input a number between 1 and 32 inclusive.\n"
                  + P_STEPS + INVALID_NUMBER + P_STEPS
                  + MENU + P_METHOD + "Please input a selection between 1 and 3 inclusive.\n"
                  + P_METHOD + "Please input a selection between 1 and 3 inclusive.\n" + P_METHOD
                  + P_PORTER + RESPOND + P_PORTER
                  + P_CHINESE)
    status, out, err = run([], stdin="\n".join(answers) + "\n")
    check_equal(status, 0, "questions: exit status")
    check_equal(out[:len(transcript)], transcript, "questions: the dialogue")
    check(out[len(transcript):].startswith(BANNER), "questions: banner after the dialogue")
    compare_outputs("harbour_00001", "questions")
    compare_outputs("harbour_00002", "questions")

    # Answers other than the defaults reach the configuration; the last answer
    # may lack its line end.
    for name in os.listdir("."):
        if name.startswith("harbour_"):
            os.remove(name)
    answers = ["harbour.txt", "none", "none", "none", "none", "2", "2.5", "n", "no", "NO", "32", "3",
               "yes", "y"]
    status, out, err = run([], stdin="\n".join(answers))
    check_equal(status, 0, "question values: exit status")
    expected = list(DEFAULT_CONFIG)
    for old, new in {
            "Drop words less frequent than: 3": "Drop words less frequent than: 2",
            "Drop word pairs less frequent than: 3": "Drop word pairs less frequent than: 2.5",
            "Preserve wordpair order: yes": "Preserve wordpair order: no",
            "Include numbers as words: yes": "Include numbers as words: no",
            "Link until sentence end: yes": "Link until sentence end: no",
            "Link steps: 3": "Link steps: 32",
            "Linkage Strength Method: CONSTANT": "Linkage Strength Method: EXPONENTIAL",
            "Using Porter stemming algorithm: no": "Using Porter stemming algorithm: yes",
            "Using Chinese filter: no": "Using Chinese filter: yes"}.items():
        expected[expected.index(old)] = new
    check_equal(config_lines(read_bytes("harbour.txt.log").decode()), expected,
                "question values: logged configuration")
    check(os.path.exists("harbour.wrd"), "question values: whole text processed")

    # Both a drop and an include list may be chosen here; the engine refuses the file.
    write_bytes("words.txt", b"the\n")
    answers = ["harbour.txt", "words.txt", "words.txt", "none", "none", "3", "3", "yes", "yes", "yes",
               "3", "1", "no", "no"]
    status, out, err = run([], stdin="\n".join(answers) + "\n")
    check_equal(status, 1, "drop and include: exit status")
    check("ERROR: Drop and include operations are not supported at the same time.\n" in out,
          "drop and include: the engine's refusal")

    # Standard input that ends before the last answer stops the dialogue.
    full = ["harbour.txt", "none", "none", "none", "none", "3", "3", "yes", "yes", "yes", "3", "1",
            "no", "no"]
    for count in (0, 1, 5, 9, 13):
        for name in os.listdir("."):
            if name.endswith((".log",) + OUTPUT_ENDINGS):
                os.remove(name)
        stdin = "".join(answer + "\n" for answer in full[:count])
        status, out, err = run([], stdin=stdin)
        check_equal(status, 1, "input ends after %d answers: exit status" % count)
        check(out.endswith(STDIN_ENDED), "input ends after %d answers: says so" % count)
        check(BANNER not in out and not os.path.exists("harbour.wrd"),
              "input ends after %d answers: nothing processed" % count)
    # A re-asked question meets the end of input too.
    status, out, err = run([], stdin="missing.txt\n")
    check_equal((status, out.endswith(STDIN_ENDED)), (1, True), "input ends while re-asking")


def test_full_disk():
    """Outputs on a full file system (a small tmpfs, filled, in a mount
    namespace of the run's own), with a select list of three entries and an
    include list: every failure line names its own file, so the three units'
    failures and the section matrix's are told apart."""
    fresh_folder("full-disk")
    if shutil.which("unshare") is None or subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode:
        print("SKIP full disk: no mount namespace may be made here")
        return
    write_bytes("k.txt", b"@@1 one\nalpha beta alpha beta alpha beta.\n@@2 two\nalpha beta alpha beta.\n"
                         b"@@3 three\nbeta alpha beta alpha beta alpha.\n")
    write_bytes("select.txt", b"3.1.\n3.2.\n3.3.\n")
    write_bytes("include.txt", b"alpha\nbeta\n")
    write_bytes("list.txt", b"full/k.txt\n")
    os.mkdir("full")
    # The inputs go in first; then a filler takes every block that is left.
    fill = ('mount -t tmpfs -o size=64k tmpfs full && cp k.txt select.txt include.txt full/ && '
            '{ dd if=/dev/zero of=full/filler bs=4k 2>/dev/null; true; } && exec "$0" "$@"')
    status, out, err = run_program(["unshare", "-m", "sh", "-c", fill, TESSEL, "-s", "full/select.txt",
                                    "-i", "full/include.txt", "-f", "list.txt"], stdin="")
    if "mount" in err and "ERROR" not in out:
        print("SKIP full disk: a tmpfs cannot be mounted here")
        return
    check_equal(status, 1, "full disk: exit status")
    reason = " file was not written correctly. (No space left on device)\n\tFilename: full/"
    expected = []
    for unit in ("00001", "00002", "00003"):
        expected += ["ERROR: %s%sk_%s%s" % (kind, reason, unit, ending)
                     for kind, ending in (("WTG", ".wtg"), ("WRD", ".wrd"), ("PTG", ".ptg"), ("PR", ".pr"))]
        if unit == "00001":
            expected.append("ERROR: Matrix" + reason + "k.wrd.csv")
    errors = re.findall(r"^ERROR: .*(?:\n\t.*)*", out, re.M)
    check_equal(errors, expected, "full disk: the failure lines")


GROUPS = {
    "help": test_help,
    "arguments": test_arguments,
    "options": test_options,
    "outputs": test_outputs,
    "sections": test_sections,
    "list": test_list,
    "overwrite": test_overwrite,
    "questions": test_questions,
    "fulldisk": test_full_disk,
}

if __name__ == "__main__":
    GROUPS[sys.argv[3]]()
    sys.exit(report())
