#!/usr/bin/env python3
"""End-to-end checks of the Relaymap console program.

Usage: relaymap_cli_test.py <Relaymap executable> <group> [sanitized]

Runs the real executable in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it) and compares what it prints and writes.
The networks are written by the test itself in the layout Tessel writes.
"sanitized" says the executable runs under the address sanitizer, which
cannot start under a limit on its address space."""

import contextlib
import fractions
import os
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from testkit import (BOM, check, check_equal, check_no_sanitizer_report, fresh_folder, read_bytes, report,  # noqa: E402
                     run_program, write_bytes)
import pipefeed  # noqa: E402
import relaymap_literal  # noqa: E402

RELAYMAP = os.path.abspath(sys.argv[1])
SANITIZED = sys.argv[3:] == ["sanitized"]

HELP = "".join(line + "\n" for line in [
    "Relaymap Help",
    "usage: 1. Relaymap -s seed -t target [-l 20] [-n 40] -f wtgList.txt",
    "       2. Relaymap -s seed --UseCentralWord [-l 20] [-n 40] -f wtgList.txt",
    "",
    " --UseCentralWord : use the most central word in the network, ignore target",
    " -s seed          : use string 'seed' as the starting point for a search",
    " -t target        : use string 'seed' as the ending point for a search",
    " -l 20            : maximum number of words in a string;",
    "                    must be greater than 0; default is 20",
    " -n 40            : desired number of strings in the output;",
    "                    must be greater than 0; default is 40",
    " -f wtgList.txt   : file with a list of *.wtg data files",
    "",
])

# The triangle a - b (2), b - c (4), a - c (1): two chains from a to c.
TRIANGLE_WORDS = [("a", 3), ("b", 4), ("c", 5)]
TRIANGLE_PAIRS = [(1, 2, 2), (2, 3, 4), (1, 3, 1)]
TRIANGLE_LIST = (
    "[Distance] path (Average pair frequency) \r\n"
    "\r\n"
    "Strings with low average pair frequency: \r\n"
    "[1.0000] a -> c  (1.0000)\r\n"
    "\r\n"
    "Strings with high average pair frequency: \r\n"
    "[0.7500] a -> b -> c  (3.0000)\r\n"
    "\r\n"
    "\r\n"
    "All paths\r\n"
    "[0.7500] a -> b -> c  (3.0000)\r\n"
    "[1.0000] a -> c  (1.0000)\r\n").encode()

def run(args, stdin=""):
    """Runs Relaymap; returns (exit status, stdout, stderr) as text."""
    return run_program([RELAYMAP] + args, stdin=stdin)


def write_network(base, words, pairs, bom=True):
    """Word-tag and pair-tag files in Tessel's layout; words are (word,
    frequency) with ids 1, 2, ...; pairs are (id, id, frequency)."""
    width = max([len(w.encode()) for w, _ in words] + [0]) + 2
    wtg = "WORD".ljust(width) + "  " + "ID NUMBER".ljust(18) + "FREQUENCY\r\n"
    for i, (word, frequency) in enumerate(words, 1):
        wtg += word + " " * (width - len(word.encode())) + "  %010d        %010d\r\n" % (i, frequency)
    ptg = "WORD 1".ljust(18) + "WORD 2".ljust(18) + "FREQUENCY\r\n"
    for a, b, frequency in pairs:
        ptg += "%010d        %010d        %010d\r\n" % (a, b, frequency)
    for name, text in ((base + ".wtg", wtg), (base + ".ptg", ptg)):
        write_bytes(name, (BOM if bom else b"") + text.encode("utf-8"))


def argument_error(option):
    return ('ERROR: Invalid or missing argument for "%s"\n' % option +
            "try: Relaymap --help   or   Relaymap -h\nRelaymap program terminated\n\n")


def console_lines(seed, target=None):
    head = "\nWTG file: net.wtg\nPTG file: net.ptg\nSeed word: %s\n" % seed
    return head + ("Using Central Word for the target\n" if target is None else "Target word: %s\n" % target)


# ---------------------------------------------------------------- groups

def test_help():
    fresh_folder("help")
    for args in (["-h"], ["--help"], ["-s", "a", "-t", "b", "-h", "-f", "none.txt"], ["-l", "0", "--help"]):
        status, out, _ = run(args)
        check_equal((status, out), (0, HELP), "help text for %s" % args)
    check(not os.listdir("."), "help writes no file")


def test_arguments():
    fresh_folder("arguments")
    write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    write_bytes("list.txt", "net.wtg\n")
    cases = [
        (["-t", "c", "-f", "list.txt"], "-s"),
        (["-s", "a"], "-t"),
        (["-s", "a", "-t", "c"], "-f"),
        (["-t", "c"], "-s"),
        (["-s", "a", "-f", "list.txt"], "-t"),
        (["-s", "a", "-t", "c", "-l", "0", "-f", "list.txt"], "-l"),
        (["-s", "a", "-t", "c", "-l", "abc", "-f", "list.txt"], "-l"),
        (["-s", "a", "-t", "c", "-l", "2.5", "-f", "list.txt"], "-l"),
        (["-s", "a", "-t", "c", "-n", "-3", "-f", "list.txt"], "-n"),
        (["-s", "a", "-t", "c", "-n", "0", "-l", "0", "-f", "list.txt"], "-l"),
        (["-s", "a", "-t", "c", "-f", "list.txt", "-n"], "-n"),
        (["-s", "a", "-t", "c", "-f"], "-f"),
        (["-s"], "-s"),
        (["--UseCentralWord", "-f", "list.txt"], "-s"),
    ]
    for args, option in cases:
        status, out, _ = run(args)
        check_equal((status, out), (1, argument_error(option)), "error text for %s" % args)
    check(not os.path.exists("net.relaymap.txt"), "no run after an argument error")

    # A target with --UseCentralWord is ignored, with a line saying so.
    status, out, _ = run(["-s", "a", "-t", "c", "--UseCentralWord", "-f", "list.txt"])
    check_equal(status, 0, "-t with --UseCentralWord: exit status")
    check(out.startswith('Argument "-t" ignored because "--UseCentralWord" was used.\n' + console_lines("a")),
          "-t with --UseCentralWord: %r" % out)
    # The central word of the triangle is b (distance sums a 1.25, b 0.75, c 1.0).
    check(b"] a -> b  (2.0000)\r\n" in read_bytes("net.relaymap.txt"), "-t with --UseCentralWord: target b")

    # Words are taken trimmed; an unknown word that looks like an option is ignored.
    status, out, _ = run(["-s", " a ", "-t", "c\t", "-x", "-f", "list.txt"])
    check_equal(status, 0, "trimmed words: exit status")
    check_equal(read_bytes("net.relaymap.txt"), TRIANGLE_LIST, "trimmed words: path list")

    # Every word that is no option nor an option's value is named, in order,
    # before the options are checked, and the run goes on as without it: "-N 1"
    # for "-n 1" leaves both chains listed.
    ignored = [
        (["-s", "a", "-t", "c", "-N", "1", "-f", "list.txt"], ["-N", "1"], console_lines("a", "c")),
        (["-s", "a", "b", "-t", "c", "-x", "-f", "list.txt"], ["b", "-x"], console_lines("a", "c")),
        (["-f", "list.txt", "extra", "-s", "a", "-t", "c", "--usecentralword"], ["extra", "--usecentralword"],
         console_lines("a", "c")),
        (["-s", "a", "-N", "5", "-f", "list.txt"], ["-N", "5"], argument_error("-t")),
    ]
    for args, words, then in ignored:
        if os.path.exists("net.relaymap.txt"):
            os.remove("net.relaymap.txt")
        status, out, _ = run(args)
        named = "\n" + "".join("Ignored argument: %s\n" % word for word in words)
        check(out.startswith(named + then), "ignored words %s: named first: %r" % (args, out))
        if then.startswith("ERROR"):
            check_equal(status, 1, "ignored words %s: exit status" % args)
            check(not os.path.exists("net.relaymap.txt"), "ignored words %s: nothing processed" % args)
        else:
            check_equal(status, 0, "ignored words %s: exit status" % args)
            check_equal(read_bytes("net.relaymap.txt"), TRIANGLE_LIST, "ignored words %s: path list" % args)
    # The help text comes first, and alone.
    status, out, _ = run(["-N", "5", "-h"])
    check_equal((status, out), (0, HELP), "ignored words with -h: the help text alone")


def test_list():
    fresh_folder("list")
    os.makedirs("old.data")
    os.makedirs("sub")
    write_network("old.data/news", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    write_network("sub/two", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    write_network("plain", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    # A byte-order mark, CR LF line ends, blank and tab-only lines, blanks
    # around a name, control bytes inside one, and a name whose only '.' lies
    # in its folder.
    write_bytes("list.txt", "\ufeffold.data/news\r\n \t \r\n\r\n  sub/two.whatever  \r\nplain.t\x01xt\r\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.txt"])
    check_equal(status, 0, "list: exit status")
    for base in ("old.data/news", "sub/two", "plain"):
        check(os.path.exists(base + ".relaymap.txt") and read_bytes(base + ".relaymap.txt") == TRIANGLE_LIST,
              "list: path list of %s" % base)
        check(os.path.exists(base + ".relaymap.log"), "list: log of %s" % base)
    check_equal(out.count("WTG file: "), 3, "list: three networks processed")
    check(out.index("old.data/news.wtg") < out.index("sub/two.wtg") < out.index("plain.wtg"), "list: in order")

    # A list file that cannot be opened, is a folder or names no network: an
    # error line, nothing processed, exit status 1, not a silent run that
    # passes for one that did its work.
    fresh_folder("nolist")
    write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    os.makedirs("folder.txt")
    write_bytes("empty.txt", "")
    write_bytes("blank.txt", "\ufeff \r\n\t\n\n")
    cases = [("missing.txt", "ERROR: Cannot open file list"), ("folder.txt", "ERROR: Cannot open file list"),
             ("empty.txt", "ERROR: The file list names no network"),
             ("blank.txt", "ERROR: The file list names no network")]
    for name, error in cases:
        status, out, _ = run(["-s", "a", "-t", "c", "-f", name])
        check_equal((status, out), (1, error + "\nRelaymap program terminated\n"), "list %s" % name)
    check_equal(sorted(os.listdir(".")), ["blank.txt", "empty.txt", "folder.txt", "net.ptg", "net.wtg"],
                "a list without networks writes nothing")

    # A text given as the list: its lines name no network, so none of them
    # gets a log (a file of a line's log name stays as it was); their errors
    # are on the console, and the run fails.
    fresh_folder("textlist")
    write_bytes("story.txt", "Chapter one\nThe river rose.\nsummary\n")
    write_bytes("summary.relaymap.log", "my notes\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "story.txt"])
    check_equal(status, 1, "text as list: exit status")
    check_equal(out.count("ERROR: Failed to open file"), 3, "text as list: each line's error on the console")
    check_equal(sorted(os.listdir(".")), ["story.txt", "summary.relaymap.log"], "text as list: no file written")
    check_equal(read_bytes("summary.relaymap.log"), b"my notes\n", "text as list: summary.relaymap.log untouched")


def test_outputs():
    fresh_folder("outputs")
    write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    write_bytes("list.txt", "net.txt\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.txt"])
    check_equal(status, 0, "outputs: exit status")
    check_equal(out, console_lines("a", "c") + "\nWriting paths list to: net.relaymap.txt\n", "outputs: console")
    check_equal(read_bytes("net.relaymap.txt"), TRIANGLE_LIST, "outputs: path list bytes (no mark, CR LF)")
    check_equal(read_bytes("net.relaymap.log"), out.replace("\n", "\r\n").encode(), "outputs: per-network log")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    log_text = read_bytes(system_log).decode() if os.path.exists(system_log) else ""
    check("Relaymap: Processing Data Files." in log_text and "Reading files." in log_text and
          "The program processed the file in " in log_text, "outputs: progress lines in the system log")

    # Inputs without byte-order marks, a directed network and pairs whose ids
    # name no word: those are reported on standard output.
    fresh_folder("problems")
    write_network("net", TRIANGLE_WORDS, [(1, 2, 2), (2, 1, 1), (2, 3, 4), (1, 3, 1), (1, 9, 3), (8, 3, 2),
                                          (7, 9, 2)], bom=False)
    write_bytes("list.txt", "net\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.txt"])
    check_equal(status, 0, "problems: exit status")
    check(out.startswith(console_lines("a", "c") + "Word with ID 9 caused problem!\nWord with ID 8 caused problem!\n"
                         "Words with IDs 7 and 9 caused problem!\n"), "problems: console %r" % out)
    check(b"[0.7500] a -> b -> c  (3.0000)" in read_bytes("net.relaymap.txt"), "problems: chain a b c")
    os.remove("net.relaymap.txt")
    status, out, _ = run(["-s", "b", "-t", "c", "-f", "list.txt"])
    lines = read_bytes("net.relaymap.txt").decode().split("\r\n")
    check_equal(lines[lines.index("All paths") + 1:], ["[0.2500] b -> c  (4.0000)", "[2.0000] b -> a -> c  (1.0000)",
                                                       ""], "problems: directed chains from b")
    os.remove("net.relaymap.txt")
    status, out, _ = run(["-s", "c", "-t", "a", "-f", "list.txt"])
    check(out.endswith("\nNo string found to connect 'c' to 'a'.\n") and not os.path.exists("net.relaymap.txt"),
          "problems: no chain against the direction")

    # Chains of equal weight come in the order of the search's heap.
    fresh_folder("ties")
    write_network("net", [("s", 3), ("a", 3), ("b", 3), ("c", 3), ("t", 3)],
                  [(1, 2, 1), (1, 3, 1), (1, 4, 1), (2, 5, 1), (3, 5, 1), (4, 5, 1)])
    write_bytes("list.txt", "net.wtg\n")
    run(["-s", "s", "-t", "t", "-f", "list.txt"])
    lines = read_bytes("net.relaymap.txt").decode().split("\r\n")
    check_equal(lines[lines.index("All paths") + 1:],
                ["[2.0000] s -> a -> t  (1.0000)", "[2.0000] s -> c -> t  (1.0000)", "[2.0000] s -> b -> t  (1.0000)",
                 ""], "ties: heap order")


def test_limits():
    fresh_folder("limits")
    # A path of 23 words (22 links), each pair of frequency 1 (weight 1.0).
    words = [("p%d" % i, 3) for i in range(23)]
    write_network("net", words, [(i, i + 1, 1) for i in range(1, 23)])
    write_bytes("list.txt", "net.wtg\n")

    def chains(args):
        if os.path.exists("net.relaymap.txt"):
            os.remove("net.relaymap.txt")
        status, out, _ = run(args + ["-f", "list.txt"])
        check_equal(status, 0, "limits %s: exit status" % args)
        if not os.path.exists("net.relaymap.txt"):
            return None, out
        lines = read_bytes("net.relaymap.txt").decode().split("\r\n")
        return lines[lines.index("All paths") + 1:-1], out

    # Default: at most 20 links and weight 20.0.
    found, _ = chains(["-s", "p0", "-t", "p20"])
    check_equal(found, ["[20.0000] " + " -> ".join("p%d" % i for i in range(21)) + "  (1.0000)"], "20 links")
    found, out = chains(["-s", "p0", "-t", "p21"])
    check(found is None and "\nNo string found to connect 'p0' to 'p21'.\n" in out, "21 links are too many")
    # -l lifts the weight bound.
    found, _ = chains(["-s", "p0", "-t", "p22", "-l", "22"])
    check(found is not None and found[0].startswith("[22.0000] p0 -> p1"), "-l 22 finds the whole path")
    found, _ = chains(["-s", "p0", "-t", "p5", "-l", "5"])
    check(found is not None and len(found) == 1, "-l 5 reaches five links")
    found, out = chains(["-s", "p0", "-t", "p5", "-l", "4"])
    check(found is None and "No string found to connect 'p0' to 'p5'." in out, "-l 4 does not")

    # -n: a fan of 10 routes of distinct weights from s to t; ties at the last weight all come.
    fresh_folder("count")
    words = [("s", 3), ("t", 3)] + [("m%d" % i, 3) for i in range(10)]
    pairs = []
    for i in range(10):
        frequency = 1 if i in (3, 4, 5) else i + 2
        pairs += [(1, i + 3, frequency), (i + 3, 2, frequency)]
    write_network("net", words, pairs)
    write_bytes("list.txt", "net.wtg\n")
    found, _ = chains(["-s", "s", "-t", "t", "-n", "2"])
    check_equal(len(found), 2, "-n 2 gives two chains")
    found, _ = chains(["-s", "s", "-t", "t", "-n", "8"])
    check_equal(len(found), 10, "-n 8: the three chains tied at the last weight all come")
    found, _ = chains(["-s", "s", "-t", "t"])
    check_equal(len(found), 10, "default count: every chain")


def test_questions():
    fresh_folder("questions")
    write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    intro = ("Two files will be used: *.wtg and *.ptg\n"
             "They must to be located in the same directory (folder) and have the same base name.\n")
    file_q = "What is the name of the *.wtg file you wish to analyze? : "
    seed_q = "What is the seed word? : "
    choice = ("You can choose target word or you can use the most central word in the network.\n"
              "Do you want to choose target word from *.wtg file? (yes/no) : ")
    target_q = "What is the target word from the *.wtg file? : "
    length_q = "Maximum distance between seed and target? : "
    count_q = "Desired number of strings in the output? : "
    invalid = "Invalid number entered. Please reenter number:\n"
    positive = "Please input a number greater than 0.\n"

    answers = "missing.wtg\nnet.wtg\r\n  a \nmaybe\n YES \nc\nabc\n0\n-2\n5\n\n1\n"
    status, out, _ = run([], answers)
    expected = (intro + file_q + "cannot open missing.wtg\nPlease reenter filename\n" + file_q + seed_q + choice +
                "Please enter, yes or no.\n" + choice + target_q + length_q + invalid + length_q + positive +
                length_q + positive + length_q + count_q + invalid + count_q + console_lines("a", "c") +
                "\nWriting paths list to: net.relaymap.txt\n")
    check_equal((status, out), (0, expected), "questions: target word")
    lines = read_bytes("net.relaymap.txt").decode().split("\r\n")
    check_equal(lines[lines.index("All paths") + 1:], ["[0.7500] a -> b -> c  (3.0000)", ""], "questions: one chain")
    check(os.path.exists("net.relaymap.log"), "questions: per-network log")

    status, out, _ = run([], "net.wtg\nc\nn\n1\n40\n")
    check_equal(out, intro + file_q + seed_q + choice +
                "The most central word in the network will be used as the target. \n" + length_q + count_q +
                console_lines("c") + "\nWriting paths list to: net.relaymap.txt\n", "questions: central word")
    check(b"[0.2500] c -> b  (4.0000)" in read_bytes("net.relaymap.txt"), "questions: chain to the central word")

    # Standard input that ends stops the questions, whichever one is open.
    ended = "\nERROR: Standard input ended before all questions were answered.\nRelaymap program terminated\n"
    for answers in ("", "nothing.wtg\n", "net.wtg\n", "net.wtg\na\nmaybe\n", "net.wtg\na\ny\n", "net.wtg\na\ny\nc\nx\n",
                    "net.wtg\na\ny\nc\n2\n0"):
        status, out, _ = run([], answers)
        check_equal((status, out.endswith(ended)), (1, True), "questions: input ends after %r" % answers)


def test_failures():
    fresh_folder("failures")
    write_network("net", TRIANGLE_WORDS + [("lone", 3)], TRIANGLE_PAIRS)
    write_network("empty", TRIANGLE_WORDS, [])
    write_bytes("bad.wtg", "WORD ID FREQUENCY\na 1 3\n")
    write_bytes("bad.ptg", b"\xff\xfe\x00\x00garbage\xff")
    write_bytes("list.txt", "net.wtg\n")
    # A word the network lacks fails the network (exit status 1); no chain
    # within the limits is an answer.
    cases = [
        (["-s", "x", "-t", "c"], "\nERROR: Seed word could not be found.\n", 1),
        (["-s", "a", "-t", "x"], "\nERROR: Target word could not be found.\n", 1),
        (["-s", "a", "-t", "lone"], "\nNo string found to connect 'a' to 'lone'.\n", 0),
        (["-s", "lone", "--UseCentralWord"], "\nNo string found to connect 'lone' to the central word (b).\n", 0),
    ]
    for args, tail, expected_status in cases:
        status, out, _ = run(args + ["-f", "list.txt"])
        check_equal(status, expected_status, "%s: exit status" % args)
        check(out.endswith(tail), "%s: console ends %r, got %r" % (args, tail, out))
        check(not os.path.exists("net.relaymap.txt"), "%s: no path list" % args)
        check(read_bytes("net.relaymap.log").decode().endswith(tail.replace("\n", "\r\n")), "%s: log" % args)

    # Networks that fail make the exit status 1; the others run.
    write_bytes("list.txt", "empty.wtg\nmissing.wtg\nbad.wtg\nnet.wtg\n")
    status, out, _ = run(["-s", "a", "--UseCentralWord", "-f", "list.txt"])
    check_equal(status, 1, "failing networks: exit status")
    check("\nERROR: Central word was not found.\n" in out, "empty network: central word not found")
    check("\nERROR: Failed to open file\n\tFilename: missing.wtg\n" in out, "missing input: error text")
    check("WTG file: bad.wtg" in out and out.count("ERROR: ") == 3, "undecodable input: an error %r" % out)
    check(os.path.exists("net.relaymap.txt"), "failing networks: the next network is processed")

    # A record that cannot be read fails its network, naming the file, its
    # line and the field; the next network runs. No chains come from the part
    # of the network before it.
    chain = [("w%d" % i, 3) for i in range(2500)]
    write_network("cut", chain, [(i, i + 1, 2) for i in range(1, 2500)] + [(1, 2500, 1)])
    lines = read_bytes("cut.wtg").split(b"\r\n")
    lines[1999] = lines[1999][:-10] + b"       ten"  # line 2000: the frequency of w1998
    write_bytes("cut.wtg", b"\r\n".join(lines))
    write_network("huge", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    write_bytes("huge.ptg", read_bytes("huge.ptg").replace(b"0000000004\r\n", b"2e308\r\n"))
    write_bytes("list.txt", "cut.wtg\nhuge.wtg\n")
    status, out, _ = run(["-s", "w0", "-t", "w2499", "-f", "list.txt"])
    check_equal(status, 1, "unreadable records: exit status")
    check("\nERROR: Problem with word-tag file : The frequency in line 2000 could not be read.\n\tFilename: cut.wtg\n"
          "\tText: ten\n" in out, "unreadable frequency: error %r" % out)
    check("\nERROR: Problem with pair-tag file : The frequency in line 3 could not be read.\n\tFilename: huge.ptg\n"
          "\tText: 2e308\n" in out, "frequency beyond double: error %r" % out)
    check(not os.path.exists("cut.relaymap.txt") and not os.path.exists("huge.relaymap.txt"),
          "unreadable records: no path list")
    check("The frequency in line 2000 could not be read." in read_bytes("cut.relaymap.log").decode(),
          "unreadable frequency: the network's log")

    # A byte that is not valid UTF-8 fails its network, naming the file, the
    # line and the field it is in, not "Invalid character(s)" alone.
    write_network("badword", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    lines = read_bytes("badword.wtg").split(b"\r\n")
    lines[2] = b"b\xc3" + lines[2][1:]
    write_bytes("badword.wtg", b"\r\n".join(lines))
    write_network("badpair", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    lines = read_bytes("badpair.ptg").split(b"\r\n")
    lines[3] = lines[3].replace(b" ", b" \x80", 2)
    write_bytes("badpair.ptg", b"\r\n".join(lines))
    write_bytes("list.txt", "badword.wtg\nbadpair.wtg\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.txt"])
    check_equal(status, 1, "invalid bytes: exit status")
    for text in ("\nERROR: Problem with word-tag file : Invalid character(s) in line 3, field 1.\n\tFilename: badword.wtg\n",
                 "\nERROR: Problem with pair-tag file : Invalid character(s) in line 4, field 2.\n\tFilename: badpair.ptg\n"):
        check(text in out, "invalid bytes: %r in %r" % (text, out))
    check("Invalid character(s) in line 3, field 1." in read_bytes("badword.relaymap.log").decode(),
          "invalid byte: the network's log")

    # A console that takes nothing fails the run, whose chains it was to show.
    write_bytes("list.txt", "net.wtg\n")
    with open("/dev/full", "wb") as full:
        done = subprocess.run([RELAYMAP, "-s", "a", "-t", "c", "-f", "list.txt"], stdout=full, stderr=subprocess.PIPE)
    err = done.stderr.decode()
    check_no_sanitizer_report(err, "console on /dev/full")
    check_equal((done.returncode, err), (1, "ERROR: Standard output could not be written: No space left on device.\n"),
                "console on /dev/full")

    # A path list that cannot be written is an error and fails the run.
    os.remove("net.relaymap.txt")
    os.makedirs("net.relaymap.txt")
    write_bytes("list.txt", "net.wtg\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.txt"])
    check_equal(status, 1, "unwritable path list: exit status")
    check(out.endswith("\nWriting paths list to: net.relaymap.txt\n\nERROR: Problem with path list : "
                       "Failed to open file (Is a directory)\n\tFilename: net.relaymap.txt\n"),
          "unwritable path list: %r" % out)
    os.rmdir("net.relaymap.txt")

    # A network log that cannot be created ends the run.
    write_network("later", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    os.remove("net.relaymap.log")
    os.makedirs("net.relaymap.log")
    write_bytes("list.txt", "net.wtg\nlater.wtg\n")
    status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.txt"])
    check_equal((status, out), (1, "\nUnexpecte Error. Exiting...\n"), "uncreatable log")
    check(not os.path.exists("later.relaymap.txt") and not os.path.exists("later.relaymap.log"),
          "uncreatable log: later networks are not processed")


def long_network(base):
    """A chain of 4000 words, w0 - w1 - ... (frequency 2), with a shortcut
    w0 - w3 (frequency 1): files larger than a pipe's buffer."""
    words = [("w%d" % i, 3) for i in range(4000)]
    write_network(base, words, [(i, i + 1, 2) for i in range(1, 4000)] + [(1, 4, 1)])


def test_pipes():
    # Network files that are FIFOs, and a list read from a pipe, /dev/stdin,
    # a FIFO or a process substitution, read whole as the files they stand
    # for, never as empty ones ("Seed word could not be found.", exit status
    # 0).
    fresh_folder("pipes")
    long_network("files")
    write_bytes("list.txt", "files.wtg\n")
    status, out, _ = run(["-s", "w0", "-t", "w5", "-f", "list.txt"])
    check_equal(status, 0, "pipes: the regular files' run")
    expected = read_bytes("files.relaymap.txt")
    check(b"[2.0000] w0 -> w3 -> w4 -> w5  (1.6667)\r\n" in expected, "pipes: the chains of the regular files")
    network = {"net.wtg": read_bytes("files.wtg"), "net.ptg": read_bytes("files.ptg")}

    def through_fifos(name, args, stdin=None):
        if os.path.exists("net.relaymap.txt"):
            os.remove("net.relaymap.txt")
        with pipefeed.Fifo("net.wtg", network["net.wtg"]) as wtg, pipefeed.Fifo("net.ptg", network["net.ptg"]) as ptg:
            try:
                status, out, _ = run_program([RELAYMAP] + args, stdin=stdin, timeout=60)
            except subprocess.TimeoutExpired:
                status, out = None, "the run did not end"
            check(wtg.taken() and ptg.taken(), "%s: a writer was not read to its end" % name)
        check_equal(status, 0, "%s: exit status (%r)" % (name, out))
        check("ERROR" not in out, "%s: %r" % (name, out))
        check(os.path.exists("net.relaymap.txt") and read_bytes("net.relaymap.txt") == expected,
              "%s: path list differs from the regular files'" % name)

    write_bytes("fifo-list.txt", "net.wtg\n")
    through_fifos("network FIFOs", ["-s", "w0", "-t", "w5", "-f", "fifo-list.txt"])
    # The question for the word-tag file takes a FIFO without opening it.
    through_fifos("network FIFOs asked for", [], stdin="net.wtg\nw0\nyes\nw5\n20\n40\n")

    # The list through standard input, a FIFO and a process substitution.
    write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    for way in ("stdin", "fifo", "substitution"):
        if os.path.exists("net.relaymap.txt"):
            os.remove("net.relaymap.txt")
        if way == "stdin":
            status, out, _ = run(["-s", "a", "-t", "c", "-f", "/dev/stdin"], stdin="net.wtg\n")
        elif way == "fifo":
            with pipefeed.Fifo("list.fifo", b"net.wtg\n"):
                status, out, _ = run(["-s", "a", "-t", "c", "-f", "list.fifo"])
        else:
            status, out, _ = run_program(["bash", "-c", '"$0" "$@" -f <(printf "net.wtg\\n")', RELAYMAP,
                                          "-s", "a", "-t", "c"], what="list through <(...)")
        check_equal(status, 0, "list through %s: exit status (%r)" % (way, out))
        check(os.path.exists("net.relaymap.txt") and read_bytes("net.relaymap.txt") == TRIANGLE_LIST,
              "list through %s: path list" % way)

    # One FIFO named as both network files (the pair-tag name a link to it)
    # is read once, as one regular file named for both is, instead of
    # waiting for a second writer.
    text = b"WORD ID FREQUENCY\n1 2 3\n"
    results = []
    for kind in ("file", "fifo"):
        folder = "both-" + kind
        os.makedirs(folder)
        target = os.path.join(folder, "both.wtg")
        if kind == "file":
            write_bytes(target, text)
        feeder = pipefeed.Fifo(target, text) if kind == "fifo" else contextlib.nullcontext()
        with feeder:
            os.symlink("both.wtg", os.path.join(folder, "both.ptg"))
            write_bytes(os.path.join(folder, "list.txt"), "both.wtg\n")
            try:
                status, out, _ = run_program([RELAYMAP, "-s", "1", "-t", "1", "-f", "list.txt"], cwd=folder,
                                             timeout=60, what="one %s for both network files" % kind)
                outcome = (status, out)
            except subprocess.TimeoutExpired:
                outcome = ("the run did not end", "")
            if kind == "fifo":
                check(feeder.taken(), "one FIFO for both network files: the writer was not read to its end")
        listed = os.path.join(folder, "both.relaymap.txt")
        results.append(outcome + (read_bytes(listed) if os.path.exists(listed) else None,))
    check_equal(results[1], results[0], "one FIFO for both network files: as one regular file")
    check("Word with ID 1 caused problem!" in results[0][1], "one file for both: its pair names an unknown id")


def test_plan():
    # Every network's path list and log are checked against the list file,
    # every network file of the run and each other before anything of the
    # network is written; a clash fails that network with an error naming
    # both files, the others run, and the exit status is 1. Neither the path
    # list nor the log is written over the other file.
    cases = [
        # (case, list file, list, links made first (name, target), protected
        #  file, error lines)
        ("list file is the path list", "net.relaymap.txt", "net.wtg\nother.wtg\n", [], "net.relaymap.txt",
         ["Output net.relaymap.txt of net.wtg would overwrite the list file net.relaymap.txt."]),
        ("list file is the log", "net.relaymap.log", "net.wtg\nother.wtg\n", [], "net.relaymap.log",
         ["Output net.relaymap.log of net.wtg would overwrite the list file net.relaymap.log."]),
        ("log linked to the word-tag file", "list.txt", "net.wtg\nother.wtg\n", [("net.relaymap.log", "net.wtg")],
         "net.wtg", ["Output net.relaymap.log of net.wtg would overwrite the word-tag file net.wtg."]),
        ("path list linked to a later network's pair-tag file", "list.txt", "net.wtg\nother.wtg\n",
         [("net.relaymap.txt", "other.ptg")], "other.ptg",
         ["Output net.relaymap.txt of net.wtg would overwrite the pair-tag file other.ptg."]),
        # The link leads nowhere yet: the first network's path list is made
        # there, and the later network's log may not replace it.
        ("path list linked to a later network's log", "list.txt", "net.wtg\nother.wtg\n",
         [("net.relaymap.txt", "other.relaymap.log")], None,
         ["Output other.relaymap.log of other.wtg would overwrite net.relaymap.txt, an output of net.wtg."]),
        ("one network named twice", "list.txt", "net.wtg\nother.wtg\nnet.txt\n", [], None,
         ["Output net.relaymap.txt of net.txt would overwrite net.relaymap.txt, an output of net.wtg."]),
    ]
    for case, list_file, entries, links, protected, errors in cases:
        fresh_folder(case.replace(" ", "-").replace("'", ""))
        write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
        write_network("other", TRIANGLE_WORDS, TRIANGLE_PAIRS)
        write_bytes(list_file, entries)
        for name, target in links:
            os.symlink(target, name)
        before = read_bytes(protected) if protected else None
        status, out, _ = run(["-s", "a", "-t", "c", "-f", list_file])
        check_equal(status, 1, "%s: exit status" % case)
        refused = errors[0].split(" of ")[1].split(" ")[0]
        lines = "".join("ERROR: %s\n" % error for error in errors) + "ERROR: File %s was not processed!\n" % refused
        check(lines in out, "%s: console %r" % (case, out))
        if protected:
            check_equal(read_bytes(protected), before, "%s: %s changed" % (case, protected))
        if case == "path list linked to a later network's log":
            check_equal(read_bytes("other.relaymap.log"), TRIANGLE_LIST, "%s: the first path list" % case)
        else:
            check(os.path.exists("other.relaymap.txt") and read_bytes("other.relaymap.txt") == TRIANGLE_LIST,
                  "%s: the other network runs" % case)

    # A list read through /dev/stdin is the file behind it.
    fresh_folder("list on stdin")
    write_network("net", TRIANGLE_WORDS, TRIANGLE_PAIRS)
    write_bytes("net.relaymap.txt", "net.wtg\n")
    with open("net.relaymap.txt", "rb") as stdin:
        done = subprocess.run([RELAYMAP, "-s", "a", "-t", "c", "-f", "/dev/stdin"], stdin=stdin, capture_output=True,
                              timeout=60)
    check_no_sanitizer_report(done.stderr.decode("utf-8", "replace"), "list on standard input")
    check_equal((done.returncode, done.stdout.decode()),
                (1, "\nERROR: Output net.relaymap.txt of net.wtg would overwrite the list file /dev/stdin.\n"
                    "ERROR: File net.wtg was not processed!\n"), "list on standard input")
    check_equal(read_bytes("net.relaymap.txt"), b"net.wtg\n", "list on standard input: the list changed")


# Three routes of equal weight from s to t through a0, a1, a2 (a0 and a1
# also joined), and s in a clique of 14 words: with 6 links allowed, fewer
# chains exist than are wanted, and the search walks more than a million
# partial chains into the clique before it ends. The chains of equal weight
# must still come in the order of the search's heap.
EXAMPLE_LIST = (
    "[Distance] path (Average pair frequency) \r\n"
    "\r\n"
    "Strings with low average pair frequency: \r\n"
    "[2.0000] s -> a0 -> t  (1.0000)\r\n"
    "[2.0000] s -> a1 -> t  (1.0000)\r\n"
    "\r\n"
    "Strings with high average pair frequency: \r\n"
    "[2.0000] s -> a0 -> t  (1.0000)\r\n"
    "[2.0000] s -> a1 -> t  (1.0000)\r\n"
    "\r\n"
    "\r\n"
    "All paths\r\n"
    "[2.0000] s -> a0 -> t  (1.0000)\r\n"
    "[2.0000] s -> a1 -> t  (1.0000)\r\n"
    "[2.0000] s -> a2 -> t  (1.0000)\r\n"
    "[3.0000] s -> a0 -> a1 -> t  (1.0000)\r\n"
    "[3.0000] s -> a1 -> a0 -> t  (1.0000)\r\n").encode()


def example_network(rng=None):
    """The example's words and pairs (by id); with `rng` the words are listed
    in a random order and the pairs in random order and direction."""
    names = ["s", "t", "a0", "a1", "a2"] + ["c%d" % i for i in range(13)]
    named = [("s", "a%d" % i) for i in range(3)] + [("a%d" % i, "t") for i in range(3)] + [("a0", "a1")]
    frequencies = [1] * len(named)
    clique = ["s"] + names[5:]
    for i, a in enumerate(clique):
        for b in clique[i + 1:]:
            named.append((a, b))
            frequencies.append(2)
    pairs = list(zip(named, frequencies))
    if rng is not None:
        rng.shuffle(names)
        rng.shuffle(pairs)
        pairs = [((b, a), f) if rng.random() < 0.5 else ((a, b), f) for (a, b), f in pairs]
    ids = {name: i for i, name in enumerate(names, 1)}
    return [(name, 3) for name in names], [(ids[a], ids[b], f) for (a, b), f in pairs]


def literal_list(base, seed, target, count, links, bound=relaymap_literal.DBL_MAX):
    return relaymap_literal.run(base + ".wtg", base + ".ptg", seed, target, count, links, bound)


def test_order():
    fresh_folder("order")
    # The example, pinned, and as the literal reading of the search lists it.
    write_network("net", *example_network())
    write_bytes("list.txt", "net.wtg\n")
    status, _, _ = run(["-s", "s", "-t", "t", "-l", "6", "-f", "list.txt"])
    check_equal(status, 0, "example: exit status")
    check_equal(literal_list("net", "s", "t", 40, 6), EXAMPLE_LIST, "example: the literal search's list")
    check_equal(read_bytes("net.relaymap.txt"), EXAMPLE_LIST, "example: path list")

    # Networks of the same shape, their words and pairs listed in other orders.
    rng = random.Random(28)
    bases = []
    for i in range(2):
        write_network("shuffled%d" % i, *example_network(rng))
        bases.append("shuffled%d" % i)
    write_bytes("list.txt", "".join(base + ".wtg\n" for base in bases))
    run(["-s", "s", "-t", "t", "-l", "6", "-f", "list.txt"])
    for base in bases:
        check_equal(read_bytes(base + ".relaymap.txt"), literal_list(base, "s", "t", 40, 6), base + ": path list")

    # Small random networks full of equal weights, many per run, under the
    # default limits and under others.
    settings = [([], 40, 20, 20.0), (["-l", "4", "-n", "5"], 5, 4, relaymap_literal.DBL_MAX),
                (["-n", "3"], 3, 20, 20.0), (["-l", "6", "-n", "2"], 2, 6, relaymap_literal.DBL_MAX)]
    compared = 0
    for options, count, links, bound in settings:
        bases = []
        for i in range(50):
            word_count = rng.randint(2, 10)
            pairs = []
            for _ in range(rng.randint(0, 3 * word_count)):
                a, b = rng.randint(1, word_count), rng.randint(1, word_count)
                if a != b:
                    pairs.append((a, b, rng.choice([1, 2, 3, 4])))
            if i % 3 == 0 and pairs:  # listing a pair both ways makes the network directed
                a, b, _ = rng.choice(pairs)
                pairs.append((b, a, rng.choice([1, 2])))
            base = "random%d" % i
            write_network(base, [("w%d" % k, 3) for k in range(word_count)], pairs)
            if os.path.exists(base + ".relaymap.txt"):
                os.remove(base + ".relaymap.txt")
            bases.append(base)
        write_bytes("list.txt", "".join(base + ".wtg\n" for base in bases))
        run(options + ["-s", "w0", "-t", "w1", "-f", "list.txt"])
        for base in bases:
            expected = literal_list(base, "w0", "w1", count, links, bound)
            got = read_bytes(base + ".relaymap.txt") if os.path.exists(base + ".relaymap.txt") else None
            check_equal(got, expected, "%s %s: path list" % (base, options))
            compared += expected is not None
    check(compared > 100, "too few random networks with chains: %d" % compared)

    # Networks whose weights seldom tie (frequencies 1 to 99), with four hub
    # words, and many chains wanted: the searches that list them run under
    # ceilings raised pass by pass, and their lists are still the plain
    # search's.
    bases = []
    for i in range(40):
        word_count = rng.randint(12, 24)
        pairs = []
        for _ in range(rng.randint(3 * word_count, 6 * word_count)):
            a = rng.randint(1, word_count)
            b = rng.randint(1, 4) if rng.random() < 0.4 else rng.randint(1, word_count)
            if a != b:
                pairs.append((a, b, rng.randint(1, 99)))
        base = "hubs%d" % i
        write_network(base, [("w%d" % k, 3) for k in range(word_count)], pairs)
        bases.append(base)
    write_bytes("list.txt", "".join(base + ".wtg\n" for base in bases))
    run(["-l", "6", "-n", "150", "-s", "w0", "-t", "w1", "-f", "list.txt"])
    long_lists = 0
    for base in bases:
        expected = literal_list(base, "w0", "w1", 150, 6)
        got = read_bytes(base + ".relaymap.txt") if os.path.exists(base + ".relaymap.txt") else None
        check_equal(got, expected, "%s: path list" % base)
        long_lists += expected is not None and expected.count(b"\r\n[") > 60
    check(long_lists > 10, "too few networks with many chains: %d" % long_lists)


# The memory the bound test gives the program, in kilobytes: the search may
# take half of it.
LIMIT_KB = 400 * 1024


def test_bound():
    fresh_folder("bound")
    # A 16 x 16 grid of words, every pair of neighbours of frequency 3: the
    # 155117520 shortest chains between opposite corners all have 30 links
    # and the same weight, so with 30 links allowed every one is a tie of the
    # last wanted chain. Listing them would take hundreds of gigabytes.
    side = 16
    words = [("g%d_%d" % (r, c), 3) for r in range(side) for c in range(side)]
    pairs = []
    for r in range(side):
        for c in range(side):
            if c + 1 < side:
                pairs.append((r * side + c + 1, r * side + c + 2, 3))
            if r + 1 < side:
                pairs.append((r * side + c + 1, (r + 1) * side + c + 1, 3))
    write_network("grid", words, pairs)
    write_network("after", [("g0_0", 3), ("x", 3), ("g15_15", 3)], [(1, 2, 1), (2, 3, 2), (1, 3, 1)])
    write_bytes("list.txt", "grid.wtg\nafter.wtg\n")

    # The sanitizer cannot start under a limit on the address space (-v); the
    # limit on the resident size (-m), which the system does not enforce,
    # still sets the program's bound.
    limits = "ulimit -m %d" % LIMIT_KB if SANITIZED else "ulimit -v %d && ulimit -m %d" % (LIMIT_KB, LIMIT_KB)
    started = time.monotonic()
    status, out, _ = run_program(["/bin/sh", "-c", limits + ' && exec "$0" "$@"', RELAYMAP, "-s", "g0_0", "-t",
                                  "g15_15", "-l", "30", "-f", "list.txt"], timeout=300, what="grid")
    seconds = time.monotonic() - started
    # The bound is half of what the limits leave: the resident-size limit
    # whole, or the address-space limit less what the program has mapped.
    # The system log names it, and the error names the same.
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    chosen = re.findall(r"Memory bound: ([0-9]+) MB \(half of ([a-z -]+)\)", read_bytes(system_log).decode())
    bound, limit = (int(chosen[-2][0]), chosen[-2][1]) if len(chosen) >= 2 else (-1, "no line")
    if SANITIZED:
        check_equal((bound, limit), (LIMIT_KB // 2 // 1024, "the resident-size limit"), "grid: the bound chosen")
    else:
        check(LIMIT_KB // 2 // 1024 - 50 < bound <= LIMIT_KB // 2 // 1024 and limit == "the address-space limit",
              "grid: the bound chosen, %d MB from %s" % (bound, limit))
    error = "ERROR: The search for strings outgrew its memory bound of %d MB.\n" % bound
    check_equal(status, 1, "grid: exit status")
    check(out.startswith("\nWTG file: grid.wtg\nPTG file: grid.ptg\nSeed word: g0_0\nTarget word: g15_15\n\n" + error),
          "grid: the bound's error, got %r" % out)
    check("Unexpecte Error" not in out, "grid: no unexpected error")
    check(not os.path.exists("grid.relaymap.txt"), "grid: no path list")
    check(read_bytes("grid.relaymap.log").decode().endswith(error.replace("\n", "\r\n")), "grid: log")
    check(os.path.exists("after.relaymap.txt") and
          read_bytes("after.relaymap.txt") == literal_list("after", "g0_0", "g15_15", 40, 30),
          "grid: the next network is processed")
    print("grid under a limit of %d MB: %.1f s" % (LIMIT_KB // 1024, seconds))

def write_pairs(base, words, pairs):
    """Like write_network, with each pair's frequency written as given (a
    number or its text)."""
    write_network(base, words, [])
    ptg = "WORD 1".ljust(18) + "WORD 2".ljust(18) + "FREQUENCY\r\n"
    for a, b, frequency in pairs:
        ptg += "%010d        %010d        %s\r\n" % (a, b, frequency)
    write_bytes(base + ".ptg", BOM + ptg.encode())


def path_list_sections(name):
    """The low section, the high section and the chains of "All paths" of a
    path list, each a list of lines."""
    lines = read_bytes(name).decode().split("\r\n")
    low_at = lines.index("Strings with low average pair frequency: ")
    high_at = lines.index("Strings with high average pair frequency: ")
    all_at = lines.index("All paths")
    low = lines[low_at + 1:lines.index("", low_at)]
    high = lines[high_at + 1:lines.index("", high_at)]
    return low, high, [line for line in lines[all_at + 1:] if line]


def selected_by_rule(chains, averages, low):
    """The rule of the selections, as written, on exact averages: for each
    chain in list order, count the later chains whose average is strictly
    smaller (low) or greater (high); the chain is taken while that count + 1
    is within the quota left, which it lowers."""
    count = len(chains)
    quota = 0 if count == 0 else 1 if count <= 3 else 2 if count <= 7 else 3 if count <= 12 else \
        4 if count <= 15 else (count + 1) // 4
    taken = []
    for i, chain in enumerate(chains):
        beyond = sum(1 for later in averages[i + 1:] if (later < averages[i] if low else later > averages[i]))
        if beyond + 1 <= quota:
            taken.append(chain)
            quota -= 1
    return taken


def check_selections(base, frequencies, what):
    """Checks both sections of base's path list against the rule, with each
    chain's average an exact fraction of the frequencies its pairs are
    listed with (`frequencies`: (word, word) -> the text written)."""
    low, high, chains = path_list_sections(base + ".relaymap.txt")
    averages = []
    for line in chains:
        words = line.split("] ", 1)[1].rsplit("  (", 1)[0].split(" -> ")
        pairs = [fractions.Fraction(float(frequencies[pair])) for pair in zip(words, words[1:])]
        averages.append(sum(pairs, fractions.Fraction(0)) / len(pairs))
    check_equal(low, selected_by_rule(chains, averages, True), what + ": low section")
    check_equal(high, selected_by_rule(chains, averages, False), what + ": high section")
    return chains, averages


def test_selections():
    # Two chains of average exactly 58/4; their sums in floating point differ
    # (1 / (1 / 49) is not 49), and the earlier, lighter chain is the one
    # the high section takes.
    fresh_folder("selections")
    words = [(w, 3) for w in ("s", "a", "b", "c", "d", "e", "f", "t")]
    pairs = [(1, 2, 6), (2, 3, 18), (3, 4, 32), (4, 8, 2), (1, 5, 2), (5, 6, 5), (6, 7, 49), (7, 8, 2)]
    write_network("tie", words, pairs)
    write_bytes("tie-list.txt", "tie.wtg\n")
    status, _, _ = run(["-s", "s", "-t", "t", "-f", "tie-list.txt"])
    check_equal(status, 0, "tie of 58/4: exit status")
    low, high, chains = path_list_sections("tie.relaymap.txt")
    check_equal(chains, ["[0.7535] s -> a -> b -> c -> t  (14.5000)", "[1.2204] s -> d -> e -> f -> t  (14.5000)"],
                "tie of 58/4: the chains")
    check_equal((low, high), (chains[:1], chains[:1]), "tie of 58/4: the earlier chain in both sections")

    # Long lists of chains of two to four links through layers of words,
    # their frequencies drawn from few values, most of which do not come back
    # from 1 / (1 / f): many equal averages, reached by different sums. The
    # last network's frequencies are decimals, some not whole numbers of any
    # power of two, and far apart.
    rng = random.Random(51)
    cases = [("layers", [2, 5, 6, 18, 32, 49, 98, 99], 8),
             ("multiples", [1, 2, 49, 98, 147, 196], 7),
             ("decimals", ["0.1", "0.3", "2.5", "49", "1e6", "0.7", "1000000.1"], 7)]
    for name, values, width in cases:
        layers = [["%s%d" % (layer, k) for k in range(width)] for layer in "abc"]
        names = ["s", "t"] + [w for layer in layers for w in layer] + ["x", "y"]
        ids = {w: i + 1 for i, w in enumerate(names)}
        joined = [("s", w) for w in layers[0] + layers[1][:2]] + [(w, "t") for w in layers[2] + layers[1][-2:]]
        for upper, lower in zip(layers, layers[1:]):
            joined += [(a, b) for a in upper for b in lower if rng.random() < 0.8]
        frequencies = {pair: str(rng.choice(values)) for pair in joined}
        frequencies[("x", "y")] = frequencies[("y", "x")] = "1"  # both ways: a directed network
        write_pairs(name, [(w, 3) for w in names], [(ids[a], ids[b], f) for (a, b), f in frequencies.items()])
        write_bytes(name + "-list.txt", name + ".wtg\n")
        status, _, _ = run(["-s", "s", "-t", "t", "-l", "4", "-n", "100000", "-f", name + "-list.txt"])
        check_equal(status, 0, name + ": exit status")
        chains, averages = check_selections(name, frequencies, name)
        tied = len(averages) - len(set(averages))
        check(len(chains) > 100 and tied > len(chains) // 3, "%s: %d chains, %d sharing an average with an earlier one"
              % (name, len(chains), tied))
        print("%s: %d chains, %d sharing an average with an earlier one" % (name, len(chains), tied))


GROUPS = {
    "help": test_help,
    "arguments": test_arguments,
    "list": test_list,
    "outputs": test_outputs,
    "limits": test_limits,
    "questions": test_questions,
    "failures": test_failures,
    "pipes": test_pipes,
    "plan": test_plan,
    "order": test_order,
    "bound": test_bound,
    "selections": test_selections,
}

if __name__ == "__main__":
    GROUPS[sys.argv[2]]()
    sys.exit(report())
