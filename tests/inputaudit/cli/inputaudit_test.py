#!/usr/bin/env python3
"""End-to-end checks of InputAudit.

Usage: inputaudit_test.py --inputaudit I --tessel T <group>

Runs the real executables in the current folder (a fresh scratch folder).
The data files come from the real Tessel run on a small text; the broken
cases change a copy of them line by line and list the error lines the
dialogue must print.
"""

import argparse
import contextlib
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import pipefeed  # noqa: E402
import testkit  # noqa: E402
from testkit import BOM, check, read_bytes, run_program, write_bytes  # noqa: E402

TEXT = "alpha beta gamma alpha beta gamma alpha beta gamma delta delta delta\n"
KINDS = ("wtg", "wrd", "ptg", "pr")
QUESTION = [f"Enter path to .*{kind} file or 'none' to skip: " for kind in KINDS]
QUESTIONS = "".join(QUESTION)
RETRY = "File doesn't exist or cannot be opened. Try again: "
NOT_ABLE = "Not able to validated. Make sure that you enter at least on valid path. Exiting."
STDIN_ENDED = "\nERROR: Standard input ended before all questions were answered.\n"
CUT = "Last line has no line end; the file may be cut short."


def audit(program, answers, args=()):
    # Exit status 1 is also a sanitizer's: its report must not hide behind an
    # expected one. The dialogue writes nothing at all to standard error.
    code, out, err = run_program([program] + list(args), stdin=answers, timeout=60, markers=None)
    check(err == "", f"{answers!r}: standard error {err}")
    return code, out


def report(lines):
    """The dialogue's output after four answered questions."""
    return QUESTIONS + "\n" + "".join(line + "\n" for line in (lines or ["No error found."])) + "\n"


def run_tessel(tessel, folder, text):
    """The real Tessel on `text` as `folder`/t.txt: its four files are
    `folder`/t.wtg, t.wrd, t.ptg and t.pr."""
    os.makedirs(folder)
    write_bytes(f"{folder}/t.txt", text)
    write_bytes(f"{folder}/list.txt", "t.txt\n")
    done = subprocess.run([tessel, "-f", "list.txt"], cwd=folder, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise SystemExit(f"Tessel exited {done.returncode}: {done.stdout}{done.stderr}")


def tessel_outputs(tessel):
    """The four files of the real Tessel on TEXT, as lists of lines (mark and CR LF removed)."""
    run_tessel(tessel, "tessel", TEXT)
    files = {}
    for kind in KINDS:
        data = read_bytes(f"tessel/t.{kind}")
        assert data.startswith(BOM) and data.endswith(b"\r\n")
        files[kind] = data[len(BOM):-2].decode().split("\r\n")
    return files


def write_case(folder, files, raw):
    os.makedirs(folder)
    for kind in KINDS:
        data = raw[kind] if kind in raw else BOM + "".join(line + "\r\n" for line in files[kind]).encode()
        write_bytes(os.path.join(folder, "t." + kind), data)
    return "".join(os.path.join(folder, "t." + kind) + "\n" for kind in KINDS)


def changed(lines, replace=None, append=()):
    lines = list(lines)
    for index, line in (replace or {}).items():
        lines[index] = line
    return lines + list(append)


def e(kind, line, message):
    return f"Error in {kind} file on line {line} : {message}"


def broken_cases(base):
    """(name, {kind: lines}, {kind: raw bytes}, expected error lines)."""
    wtg, wrd, ptg, pr = (base[k] for k in KINDS)
    no_wtg = "First word ID was found but didn't appear in wtg file."
    return [
        ("header-case", {"wtg": changed(wtg, {0: "word id number frequency extra words"})}, {}, []),
        ("wtg-header", {"wtg": changed(wtg, {0: "WORD FREQUENCY"})}, {},
         [e("wtg", 1, "Missing or misformatted first line.")]),
        ("ptg-header", {"ptg": changed(ptg, {0: "WORD one WORD 2 FREQUENCY"})}, {},
         [e("ptg", 1, "Missing or misformatted first line.")]),
        ("pr-header", {"pr": changed(pr, {0: "WORD 1 WORD 2"})}, {}, [e("pr", 1, "Missing or misformatted first line.")]),
        ("missing-field", {"wrd": changed(wrd, {2: "beta"})}, {},
         [e("wrd", 3, "Failed to read line because of missing information.")]),
        # A word-tag line that fails leaves its word unknown to the other files.
        ("wtg-values", {"wtg": changed(wtg, {1: "alpha abc -1"})}, {},
         [e("wtg", 2, "Couldn't read word ID."), e("wtg", 2, "Invalid frequency value."),
          e("wrd", 2, "Word was found but didn't appear in wtg file."), e("ptg", 2, no_wtg), e("ptg", 3, no_wtg),
          e("pr", 2, "First word  was found but didn't appear in wtg/wrd file."),
          e("pr", 3, "First word  was found but didn't appear in wtg/wrd file.")]),
        ("wtg-negative-id", {"wtg": changed(wtg, {2: "beta -2 3"})}, {},
         [e("wtg", 3, "Invalid ID number."), e("wrd", 3, "Word was found but didn't appear in wtg file."),
          e("ptg", 2, "Second word ID was found but didn't appear in wtg file."), e("ptg", 4, no_wtg),
          e("pr", 2, "Second word was found but didn't appear in wtg/wrd file."),
          e("pr", 4, "First word  was found but didn't appear in wtg/wrd file.")]),
        ("wtg-repeats", {"wtg": changed(wtg, append=["alpha 0000000005 0000000003", "omega 0000000001 1"])}, {},
         [e("wtg", 6, "The same word appeared before."), e("wtg", 7, "Word with the same ID appeared before.")]),
        ("wrd-against-wtg",
         {"wrd": changed(wrd, {1: "alpha  0000000004"}, ["alpha 3", "beta 0000000003", "omega 1", "gamma x3",
                                                          "delta -3"])}, {},
         [e("wrd", 2, "Frequencies in wtg and wrd are different"), e("wrd", 6, "Word was found before."),
          e("wrd", 7, "Word was found before."), e("wrd", 8, "Word was found but didn't appear in wtg file."),
          e("wrd", 9, "Couldn't read word frequency."), e("wrd", 10, "Invalid frequency value.")]),
        ("ptg-values",
         {"ptg": changed(ptg, append=["1 9 3", "9 1 3", "1 2 3", "-1 2 3", "1 x 3", "1 -2 3", "1 2 abc",
                                      "1 2 -0.5"])}, {},
         [e("ptg", 6, "Second word ID was found but didn't appear in wtg file."), e("ptg", 7, no_wtg),
          e("ptg", 8, "The pair appeared before."), e("ptg", 9, "Invalid first ID value."),
          e("ptg", 10, "Couldn't read second ID."), e("ptg", 11, "Invalid second ID value."),
          e("ptg", 12, "Couldn't read pair frequency."), e("ptg", 13, "Invalid pair frequency value.")]),
        # A pair whose frequency differs stays unmatched: a later equal line matches it.
        ("pr-against-ptg",
         {"pr": changed(pr, {1: "alpha beta 0000000004"},
                        ["alpha beta 3.0", "alpha gamma 0000000003", "omega beta 3", "alpha omega 3",
                         "delta alpha 3", "alpha beta -1", "alpha beta x", "alpha beta"])}, {},
         [e("pr", 2, "Pair was found but its frequency is different than in ptg file."),
          e("pr", 7, "The same pair was found before."),
          e("pr", 8, "First word  was found but didn't appear in wtg/wrd file."),
          e("pr", 9, "Second word was found but didn't appear in wtg/wrd file."),
          e("pr", 10, "The pair was found that didn't exist in ptg file."),
          e("pr", 11, "Invalid pair frequency value."), e("pr", 12, "Couldn't read pair frequency."),
          e("pr", 13, "Failed to read line because of missing information.")]),
        ("zero-pair", {"ptg": changed(ptg, {1: "1 2 0"}), "pr": changed(pr, {1: "alpha beta 0.0"})}, {}, []),
        # Empty lines are skipped but counted.
        ("empty-lines", {"wrd": [wrd[0], "", wrd[1], "", wrd[2], wrd[3], "delta x"]}, {},
         [e("wrd", 7, "Couldn't read word frequency.")]),
        # A last line without its line end is what is left of a cut file.
        ("no-last-line-end", {}, {"pr": BOM + "".join(l + "\r\n" for l in pr).encode() + b"gamma delta x"},
         [e("pr", len(pr) + 1, CUT)]),
        ("cut-in-cr-lf", {}, {"wrd": BOM + "".join(l + "\r\n" for l in wrd).encode()[:-1]},
         [e("wrd", len(wrd), CUT)]),
        ("header-without-line-end", {}, {"wrd": BOM + b"WORD FREQUENCY"}, [e("wrd", 1, "Problem reading first line.")]),
        ("empty-file", {}, {"wtg": b""}, [e("wtg", 0, "File failed to open or it is empty.")]),
        ("mark-only", {}, {"ptg": BOM}, [e("ptg", 1, "Problem reading first line.")]),
        ("lf-line-ends", {}, {k: "".join(l + "\n" for l in base[k]).encode() for k in KINDS}, []),
    ]


def test_cut(program, tessel):
    """Tessel's word and pair files of a longer text, cut in half as a full
    disk would leave them: each is reported at the line it was cut in."""
    rng = random.Random(6)
    vocabulary = ["w%03d" % i for i in range(150)]
    run_tessel(tessel, "long", " ".join(rng.choice(vocabulary[:rng.randint(10, 150)]) for _ in range(20000)) + "\n")
    expected = []
    for kind in ("wrd", "pr"):
        data = read_bytes(f"long/t.{kind}")
        check(data.count(b"\n") > 100, f"{kind}: fixture has lines")
        cut = len(data) // 2
        if data[cut - 1:cut] == b"\n":
            cut -= 1
        write_bytes(f"long/cut.{kind}", data[:cut])
        expected.append(e(kind, data[:cut].count(b"\n") + 1, CUT))
    code, out = audit(program, "long/t.wtg long/cut.wrd long/t.ptg long/cut.pr\n")
    check(code == 0 and out == report(expected), f"cut files:\n{out}--- expected\n{report(expected)}")
    # The files whole: nothing to report.
    code, out = audit(program, "long/t.wtg long/t.wrd long/t.ptg long/t.pr\n")
    check(out == report([]), f"whole files: {out!r}")


# ---- Groups.

def test_tessel(program, tessel):
    tessel_outputs(tessel)
    code, out = audit(program, "tessel/t.wtg\ntessel/t.wrd\ntessel/t.ptg\ntessel/t.pr\n")
    check(code == 0, f"Tessel's outputs: exit {code}")
    check(out == report([]), f"Tessel's outputs: {out!r}")
    # The answers may share one line and carry blanks around them.
    code, out = audit(program, "  tessel/t.wtg\ttessel/t.wrd  tessel/t.ptg \n tessel/t.pr\n", ["ignored", "-x"])
    check(code == 0 and out == report([]), f"answers on one line: {code} {out!r}")


def test_broken(program, tessel):
    base = tessel_outputs(tessel)
    for name, files, raw, expected in broken_cases(base):
        answers = write_case(name, {**base, **files}, raw)
        code, out = audit(program, answers)
        check(code == 0, f"{name}: exit {code}")
        check(out == report(expected), f"{name}:\n{out}--- expected\n{report(expected)}")


def test_dialogue(program, tessel):
    base = tessel_outputs(tessel)
    files = "tessel/t.wtg\ntessel/t.wrd\ntessel/t.ptg\ntessel/t.pr\n"

    code, out = audit(program, "none\nnone\nnone\nnone\n")
    check(code == 0 and out == QUESTIONS + NOT_ABLE, f"all skipped: {code} {out!r}")

    # Skipped kinds are reported, the word file before the pair-tag file.
    code, out = audit(program, "tessel/t.wtg\nnone\nnone\nnone\n")
    check(out == report([e("wrd", 0, "No wrd file will be analized."), e("ptg", 0, "No ptg file will be analized."),
                         e("pr", 0, "No pr file will be analized.")]), f"only wtg: {out!r}")

    # A path that does not open, a folder, and "None" are asked for again.
    code, out = audit(program, "missing.wtg\ntessel\nNone\nNONE\ntessel/t.wtg\n" + files[len("tessel/t.wtg\n"):])
    check(code == 0 and out == QUESTION[0] + RETRY * 4 + "".join(QUESTION[1:]) + "\nNo error found.\n\n",
          f"asked again: {out!r}")

    # A word-tag file answered for the word question: wrong extension, then
    # its lines are checked as word lines.
    code, out = audit(program, "none\ntessel/t.wtg\nnone\nnone\n")
    check(out.startswith(QUESTIONS + "\n" + e("wtg", 0, "No wtg file will be analized.") + "\n" +
                         e("wrd", 0, "File name has incorrect extension.") + "\n" +
                         e("wrd", 1, "Missing or misformatted first line.") + "\n"), f"extension: {out!r}")

    # Without a word-tag file a repeated word is the word file's error, and
    # the pair-tag file gets format errors only.
    write_case("no-wtg", {**base, "wrd": base["wrd"] + ["alpha 3"], "ptg": base["ptg"] + ["7 9 3", "1 x 3"]}, {})
    code, out = audit(program, "none\nno-wtg/t.wrd\nno-wtg/t.ptg\nno-wtg/t.pr\n")
    check(out == report([e("wtg", 0, "No wtg file will be analized."), e("wrd", 6, "The same word appeared before."),
                         e("ptg", 7, "Couldn't read second ID.")]), f"without wtg: {out!r}")

    # Only the first ten errors are printed, then how many more there are.
    many = base["pr"] + ["omega beta 3"] * 12
    write_case("many", {**base, "pr": many}, {})
    code, out = audit(program, "many/t.wtg many/t.wrd many/t.ptg many/t.pr\n")
    lines = out[len(QUESTIONS):].split("\n")
    check(lines[0] == "" and len(lines) == 14 and lines[11:] == ["... and 2 more.", "", ""], f"ten errors: {lines}")
    check(all(line == e("pr", n + 6, "First word  was found but didn't appear in wtg/wrd file.")
              for n, line in enumerate(lines[1:11])), f"ten errors: {lines}")
    # Exactly ten: no count line.
    write_case("ten", {**base, "pr": base["pr"] + ["omega beta 3"] * 10}, {})
    code, out = audit(program, "ten/t.wtg ten/t.wrd ten/t.ptg ten/t.pr\n")
    check(out.endswith("wtg/wrd file.\n\n") and out.count("\n") == 12, f"exactly ten errors: {out!r}")

    # Standard input ends before the questions are answered: one line, exit 1.
    for answers, asked in (("", QUESTION[0]), ("tessel/t.wtg\n", QUESTION[0] + QUESTION[1]),
                           ("tessel/t.wtg\nnowhere.wrd\n", QUESTION[0] + QUESTION[1] + RETRY),
                           ("tessel/t.wtg tessel/t.wrd tessel/t.ptg", QUESTIONS)):
        code, out = audit(program, answers)
        check(code == 1 and out == asked + STDIN_ENDED, f"input ended after {answers!r}: {code} {out!r}")


def test_pipes(program, tessel):
    """Data files that are pipes (named FIFOs, bash's <(...) as /dev/fd/N)
    are read whole, each opened once: the findings are those of the same
    bytes in files, also beyond a pipe's buffer of 64 KiB."""
    rng = random.Random(29)
    vocabulary = ["w%03d" % i for i in range(400)]
    run_tessel(tessel, "long", " ".join(rng.choice(vocabulary) for _ in range(60000)) + "\n")
    files = {kind: read_bytes(f"long/t.{kind}") for kind in KINDS}
    check(len(files["pr"]) > 65536, "the pair file fits in one pipe buffer")
    # Errors near the end of every file: only a whole reading finds them.
    files["wtg"] += b"late 99999 x\r\n"
    files["wrd"] += b"w000 -4\r\n"
    files["ptg"] += b"1 2 abc\r\n"
    files["pr"] += b"nowhere w001 3\r\n"
    for kind in KINDS:
        write_bytes(f"long/bad.{kind}", files[kind])
    _, want = audit(program, " ".join(f"long/bad.{kind}" for kind in KINDS) + "\n")
    check(want.count("Error in") == 4, f"files: {want!r}")

    # Named FIFOs with the kinds' extensions.
    with contextlib.ExitStack() as feeders:
        fifos = [feeders.enter_context(pipefeed.Fifo(f"fifo.{kind}", files[kind])) for kind in KINDS]
        code, out, err = pipefeed.run([program], stdin=(" ".join(f.path for f in fifos) + "\n").encode())
    check(code == 0 and err == "" and out == want, f"FIFOs: exit {code}\n{out}--- expected\n{want}")

    # /dev/fd pipes: the names lack the extensions, which is reported first.
    with contextlib.ExitStack() as feeders:
        fds = [feeders.enter_context(pipefeed.FdPipe(files[kind])) for kind in KINDS]
        code, out, _ = pipefeed.run([program], pass_fds=[p.fd for p in fds],
                                    stdin=(" ".join(p.path for p in fds) + "\n").encode())
    extension = [e(kind, 0, "File name has incorrect extension.") for kind in KINDS]
    found = [line for line in want.split("\n") if line.startswith("Error in")]
    # The files are checked in the order of the questions.
    expected = QUESTIONS + "\n" + "".join(line + "\n" for pair in zip(extension, found) for line in pair) + "\n"
    check(code == 0 and out == expected, f"/dev/fd pipes: exit {code}\n{out}--- expected\n{expected}")

    # An empty pipe is an empty file.
    with pipefeed.Fifo("empty.wtg", b""):
        code, out, _ = pipefeed.run([program], stdin=b"empty.wtg long/t.wrd long/t.ptg long/t.pr\n")
    check(code == 0 and out == report([e("wtg", 0, "File failed to open or it is empty.")]), f"empty pipe: {out!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--inputaudit", required=True)
    parser.add_argument("--tessel", required=True)
    parser.add_argument("group")
    args = parser.parse_args()
    program, tessel = os.path.abspath(args.inputaudit), os.path.abspath(args.tessel)
    groups = {"tessel": test_tessel, "broken": test_broken, "cut": test_cut, "dialogue": test_dialogue,
              "pipes": test_pipes}
    groups[args.group](program, tessel)
    return testkit.report(f"{args.group}: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
