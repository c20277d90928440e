#!/usr/bin/env python3
"""End-to-end checks of the Namefind console program.

Usage: namefind_cli_test.py <Namefind executable> <Tessel executable> <group>

Runs the real executables in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it) and compares what they print and write. The
expected lists follow from the rules of proper-noun learning by hand; the
encoded inputs are made with Python's own codecs.
"""

import contextlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, check_no_sanitizer_report, fresh_folder, read_bytes, report, run_program, write_bytes  # noqa: E402
import pipefeed  # noqa: E402

NAMEFIND = os.path.abspath(sys.argv[1])
TESSEL = os.path.abspath(sys.argv[2])

STORY = ("The report names Orvel Tamber Brenno and Pellut. Later Orvel Tamber Brenno met "
         "Tamber Brenno and Pellut again.\n")
STORY_LIST = b"Orvel Tamber Brenno\r\nPellut\r\nTamber Brenno\r\n"
STORY_RULES = (b"Orvel Tamber Brenno->Orvel_Tamber_Brenno\r\nTamber Brenno->Orvel_Tamber_Brenno\r\n"
               b"Pellut->Pellut\r\n")

def run(args, program=NAMEFIND, argv0=None):
    """Runs a program, started by the name `argv0` if given; returns (exit
    status, stdout, stderr) as text."""
    return run_program([argv0 or program] + args, executable=program, what=args)


def console_log(*lines):
    """What the console handler writes: an empty line before every change of
    level, "ERROR: " before every error."""
    text, last = "", 1
    for level, message in lines:
        if level != last:
            text += "\n"
        text += ("ERROR: " if level == 5 else "") + message + "\n"
        last = level
    return text


def config(input_path, list_path="", rules_path=""):
    lines = [(2, "Input file: " + input_path)]
    if list_path:
        lines.append((2, "Output list file: " + list_path))
    if rules_path:
        lines.append((2, "Output replacement file: " + rules_path))
    return lines


# ---------------------------------------------------------------- forms

def test_forms():
    fresh_folder("forms")
    write_bytes("story.txt", STORY.encode())

    status, out, err = run(["story.txt", "names.txt"])
    check_equal((status, out, err), (0, console_log(*config("story.txt", "names.txt")), ""), "list form")
    check_equal(read_bytes("names.txt"), STORY_LIST, "list form: names.txt")
    check(not os.path.exists("story.txt.log"), "list form: no log file beside the input")

    status, out, err = run(["-r", "story.txt", "rules.txt"])
    check_equal((status, out, err), (0, console_log(*config("story.txt", rules_path="rules.txt")), ""),
                "replacement form")
    check_equal(read_bytes("rules.txt"), STORY_RULES, "replacement form: rules.txt")

    # An existing output is replaced; a text without names gives an empty list.
    write_bytes("plain.txt", b"nothing here is named.\n")
    status, out, err = run(["plain.txt", "names.txt"])
    check_equal((status, read_bytes("names.txt")), (0, b""), "no names: empty list")

    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log), "the system log is written")
    if os.path.exists(system_log):
        text = read_bytes(system_log).decode("utf-8", "replace")
        check("Input file: story.txt" in text, "the system log has the run's lines")


# ---------------------------------------------------------------- usage

def usage(program):
    return ("Invalid number of parameters. Usage:\n" + program + " [-r] input.txt output.txt\n"
            "    -r    output in replacement format\n\n")


def test_usage():
    fresh_folder("usage")
    write_bytes("a.txt", STORY.encode())
    wrong = [
        [],
        ["a.txt"],
        ["-r", "a.txt"],
        ["a.txt", "b.txt", "c.txt"],
        ["-R", "a.txt", "b.txt"],
        ["-r", "a.txt", "b.txt", "c.txt"],
    ]
    for args in wrong:
        status, out, err = run(args)
        check_equal((status, out), (1, usage(NAMEFIND)), "usage %s" % args)
    check_equal(sorted(os.listdir(".")), ["a.txt"], "usage: no file written")

    # The program name as typed.
    status, out, err = run([], argv0="./bin/Namefind")
    check_equal((status, out), (1, usage("./bin/Namefind")), "usage: program name as typed")


# ---------------------------------------------------------------- encodings

def test_encodings():
    fresh_folder("encodings")
    text = STORY + "\nmet Zo\u00eb Tamber and \u00c5sa Brenno.\n"
    write_bytes("utf8.txt", text.encode("utf-8"))
    status, out, err = run(["utf8.txt", "utf8-names.txt"])
    check_equal(status, 0, "utf-8: exit status")
    expected = read_bytes("utf8-names.txt")
    check(b"Zo\xc3\xab Tamber\r\n" in expected, "utf-8: a name with a non-ASCII letter inside")
    encodings = {
        "utf8-bom": b"\xef\xbb\xbf" + text.encode("utf-8"),
        "utf16le-bom": text.encode("utf-16"),  # little-endian with its mark on this platform
        "utf16be-bom": b"\xfe\xff" + text.encode("utf-16-be"),
        "utf16le": text.encode("utf-16-le"),
        "crlf": text.replace("\n", "\r\n").encode("utf-8"),
    }
    for name, data in encodings.items():
        write_bytes(name + ".txt", data)
        status, out, err = run([name + ".txt", name + "-names.txt"])
        check_equal(status, 0, "%s: exit status" % name)
        check_equal(read_bytes(name + "-names.txt"), expected, "%s: the same names as in UTF-8" % name)


# ---------------------------------------------------------------- failures

def test_failures():
    fresh_folder("failures")
    write_bytes("story.txt", STORY.encode())

    status, out, err = run(["missing.txt", "names.txt"])
    check_equal((status, out), (1, console_log(*config("missing.txt", "names.txt"), (
        5, "Problem with input text : Failed to open file\n\tFilename: missing.txt"))), "missing input")
    check(not os.path.exists("names.txt"), "missing input: no output created")

    write_bytes("names.txt", b"earlier list\r\n")
    write_bytes("bad.txt", b"Plain start, then \xff a bad byte.\n")
    status, out, err = run(["bad.txt", "names.txt"])
    check_equal((status, out), (1, console_log(*config("bad.txt", "names.txt"), (5, "Problem with input text : Invalid character(s) in line 1, field 4.\n\tFilename: bad.txt"))),
                "undecodable input")
    check_equal(read_bytes("names.txt"), b"earlier list\r\n", "undecodable input: the earlier list stays")

    # An output that is the input under another name, through a link or a
    # hard link, or the input read through /dev/stdin: refused before
    # anything is written, naming both files.
    os.symlink("story.txt", "link.txt")
    os.link("story.txt", "hard.txt")
    for args, stdin_from, description, output, other in (
            (["story.txt", "./story.txt"], None, "output list", "./story.txt", "story.txt"),
            (["-r", "story.txt", "story.txt"], None, "output replace", "story.txt", "story.txt"),
            (["story.txt", "link.txt"], None, "output list", "link.txt", "story.txt"),
            (["-r", "story.txt", "hard.txt"], None, "output replace", "hard.txt", "story.txt"),
            (["/dev/stdin", "story.txt"], "story.txt", "output list", "story.txt", "/dev/stdin")):
        rules = args[0] == "-r"
        lines = config(args[-2], "" if rules else args[-1], args[-1] if rules else "")
        if stdin_from:
            with open(stdin_from, "rb") as stdin:
                done = subprocess.run([NAMEFIND] + args, stdin=stdin, capture_output=True, timeout=120)
            status, out = done.returncode, done.stdout.decode()
            check_no_sanitizer_report(done.stderr.decode("utf-8", "replace"), args)
        else:
            status, out, err = run(args)
        check_equal((status, out), (1, console_log(*lines, (
            5, "Problem with %s : The output would overwrite the input file %s.\n\tFilename: %s" % (
                description, other, output)))), "output is the input %s" % args)
        check_equal(read_bytes("story.txt"), STORY.encode(), "output is the input %s: input unchanged" % args)

    status, out, err = run(["story.txt", "no-such-folder/names.txt"])
    check_equal(status, 1, "output in a missing folder: exit status")
    check("ERROR: Problem with output list : Failed to open file (No such file or directory)\n"
          "\tFilename: no-such-folder/names.txt\n" in out,
          "output in a missing folder: logged")

    if os.path.exists("/dev/full"):
        status, out, err = run(["-r", "story.txt", "/dev/full"])
        check_equal(status, 1, "full disk: exit status")
        check("ERROR: Problem with output replace : File write error (No space left on device)\n"
              "\tFilename: /dev/full\n" in out,
              "full disk: logged")


# ---------------------------------------------------------------- pipes

def run_fed(args, stdin=None, shell=False):
    """Runs Namefind (through bash for a process substitution); a run that
    waits for a pipe's writer in vain fails instead of hanging the test."""
    command = ["bash", "-c", " ".join(args)] if shell else [NAMEFIND] + args
    try:
        return run_program(command, stdin=stdin, timeout=30, what=args)
    except subprocess.TimeoutExpired:
        check(False, "%s: Namefind still waits for its input after 30 s" % args)
        return None, "", ""


def test_pipes():
    fresh_folder("pipes")
    # A name at the very end of a text larger than a pipe holds at once: found
    # only when the text is read whole.
    long_story = (STORY + "\n") * 2000 + "At last Zeb Quill came.\n"
    texts = {"story": STORY.encode(), "utf16": STORY.encode("utf-16"), "long": long_story.encode()}
    for name, data in texts.items():
        write_bytes(name + ".txt", data)
        for form in ([], ["-r"]):
            status, out, err = run(form + [name + ".txt", "%s%s-file.out" % (name, "".join(form))])
            check_equal(status, 0, "%s %s from a file: exit status" % (name, form))
    check_equal(read_bytes("story-file.out"), STORY_LIST, "the list from a file")
    check_equal(read_bytes("story-r-file.out"), STORY_RULES, "the rules from a file")
    check(b"Zeb Quill\r\n" in read_bytes("long-file.out"), "the long text's last name, from a file")

    quoted = "'%s'" % NAMEFIND.replace("'", "'\\''")
    for name, data in texts.items():
        for form in ([], ["-r"]):
            stem = name + "".join(form)
            expected = read_bytes(stem + "-file.out") if os.path.exists(stem + "-file.out") else None
            ways = [("/dev/stdin", "/dev/stdin", data, False), ("fifo", name + ".fifo", None, False),
                    ("process substitution", "<(cat %s.txt)" % name, None, True)]
            for way, source, stdin, shell in ways:
                output = "%s-%s.out" % (stem, way.replace(" ", "-").strip("/").replace("/", "-"))
                args = ([quoted] if shell else []) + form + [source, output]
                with pipefeed.Fifo(source, data) if way == "fifo" else contextlib.nullcontext():
                    status, out, err = run_fed(args, stdin=stdin, shell=shell)
                what = "%s %s through %s" % (name, form, way)
                check_equal(status, 0, what + ": exit status\n" + out)
                check("ERROR" not in out, what + ": no error\n" + out)
                check(os.path.exists(output) and read_bytes(output) == expected,
                      what + ": the same output as from the file")


# ---------------------------------------------------------------- round trip

def read_words(name):
    """The word file of Tessel as {word: frequency}."""
    lines = read_bytes(name).decode("utf-8-sig").split("\r\n")
    check_equal(lines[-1], "", name + ": ends with a line end")
    words = {}
    for line in lines[1:-1]:
        word, frequency = line.split()
        words[word] = int(frequency)
    return words


def test_roundtrip():
    fresh_folder("roundtrip")
    # The third paragraph holds a name with "->" in it, which the rules must
    # leave out for Tessel to read them at all.
    story = STORY + "\nthe ferry Kestrel->Mira left with Pellut.\n"
    write_bytes("story.txt", story.encode())
    status, out, err = run(["-r", "story.txt", "rules.txt"])
    check_equal((status, out), (0, console_log(*config("story.txt", rules_path="rules.txt"), (
        4, 'Proper noun left out of the replacement list, since "->" separates the sides of a rule: '
           'Kestrel->Mira'))), "round trip: Namefind")
    check_equal(read_bytes("rules.txt"), STORY_RULES, "round trip: rules")

    write_bytes("list.txt", b"story.txt\n")
    status, out, err = run(["-r", "rules.txt", "-dw", "1", "-dp", "1", "-f", "list.txt"], program=TESSEL)
    check_equal(status, 0, "round trip: Tessel exit status\n" + out)
    check("ERROR" not in out, "round trip: Tessel read the rules\n" + out)
    words = read_words("story.wrd") if os.path.exists("story.wrd") else {}
    check_equal(words.get("orvel_tamber_brenno"), 3, "round trip: every form of the name is one word")
    check_equal(words.get("pellut"), 3, "round trip: a one-word name stays")
    for part in ("orvel", "tamber", "brenno"):
        check(part not in words, "round trip: %s is no word of its own" % part)


def main():
    group = sys.argv[3]
    {"forms": test_forms, "usage": test_usage, "encodings": test_encodings, "failures": test_failures,
     "pipes": test_pipes, "roundtrip": test_roundtrip}[group]()
    return report("all %s checks passed" % group)


if __name__ == "__main__":
    sys.exit(main())
