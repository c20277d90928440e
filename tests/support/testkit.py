"""Shared scaffolding of the end-to-end test scripts: the record of failed
checks and the closing report, files read and written byte for byte, a run of
a program that also fails on a sanitizer report, and a fresh working folder.

The test scripts import this module with tests/support on sys.path."""

import os
import shutil
import subprocess

# What a sanitizer build writes to stderr when it finds a fault.
SANITIZER_MARKERS = ("Sanitizer", "runtime error:")

BOM = b"\xef\xbb\xbf"


class Checks:
    """The checks of one test script that failed; each is printed as it fails,
    and the script goes on so that one run shows every failure."""

    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL:", what)

    def check_equal(self, actual, expected, what):
        if actual != expected:
            self.failures.append(what)
            print("FAIL: %s\n  expected: %r\n  actual:   %r" % (what, expected, actual))

    def check_problems(self, problems):
        """Fails a check for every problem in the list (empty when all is well)."""
        for problem in problems:
            self.check(False, problem)

    def report(self, passed="all checks passed"):
        """Prints the outcome and returns the script's exit status."""
        if self.failures:
            print("%d check(s) failed" % len(self.failures))
            return 1
        print(passed)
        return 0


checks = Checks()
check = checks.check
check_equal = checks.check_equal
check_problems = checks.check_problems
report = checks.report


def check_no_sanitizer_report(err, what, markers=SANITIZER_MARKERS):
    """Under the sanitizers a report can hide behind an expected exit status of
    1: stderr must hold none of `markers`."""
    check(not any(marker in err for marker in markers), "%s: sanitizer report\n%s" % (what, err))


def run_program(command, stdin=None, env=None, timeout=120, cwd=None, executable=None,
                out_errors="replace", err_errors="replace", markers=SANITIZER_MARKERS, what=None, pass_fds=()):
    """Runs `command` (the program, then its arguments; with `executable` the
    first word is only the name the program is started by) and returns
    (exit status, stdout, stderr) as text. `stdin` is text (sent as UTF-8) or
    bytes; None leaves the test's own standard input to the program. The
    outputs are decoded as UTF-8 with `out_errors` and `err_errors`
    ("strict": output that is not UTF-8 fails the test). A check fails when
    stderr holds one of `markers`; `what` names the run in that failure (by
    default the arguments). The program inherits the file descriptors
    `pass_fds` (say, the read end of a pipe it opens as /dev/fd/N)."""
    if isinstance(stdin, str):
        stdin = stdin.encode("utf-8")
    done = subprocess.run(command, input=stdin, capture_output=True, env=env, timeout=timeout, cwd=cwd,
                          executable=executable, pass_fds=tuple(pass_fds))
    err = done.stderr.decode("utf-8", err_errors)
    if markers:
        check_no_sanitizer_report(err, command[1:] if what is None else what, markers)
    return done.returncode, done.stdout.decode("utf-8", out_errors), err


def fresh_folder(name, copy_of=None):
    """Makes `name` (below the current folder) an empty folder, or a copy of
    the folder `copy_of`, and changes into it; returns its absolute path."""
    path = os.path.abspath(name)
    shutil.rmtree(path, ignore_errors=True)
    if copy_of:
        shutil.copytree(copy_of, path)
    else:
        os.makedirs(path)
    os.chdir(path)
    return path


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_bytes(path, data, make_folders=False):
    """Writes bytes as they are, or text as UTF-8 with its line ends as they
    are; with `make_folders` the folders on the way are made first."""
    if make_folders:
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def write_lines(path, lines, bom=True):
    """A file as the suite's programs write it: UTF-8 mark, CR LF line ends."""
    write_bytes(path, (BOM if bom else b"") + "".join(line + "\r\n" for line in lines).encode("utf-8"))


# Small inputs for every console program: a text and its list, a dated text,
# word, pair, word-tag, pair-tag and Pajek files.
CONSOLE_PAIRS = b"WORD 1  WORD 2  FREQUENCY\r\nharbour boats 5\r\nmarket fish 3\r\ngull wing 1\r\nboats harbour 2\r\n"
CONSOLE_PAIRS2 = b"WORD 1  WORD 2  FREQUENCY\r\nharbour boats 4\r\nmarket fish 1\r\ngull wing 2\r\nfish market 6\r\n"
CONSOLE_TEXT = b"The Lord spake unto Moses in Egypt. And Moses went unto Pharaoh.\nThe Lord said unto Aaron, go unto Moses.\n"
CONSOLE_INPUTS = {
    "text.txt": CONSOLE_TEXT * 3,
    "list.txt": b"text.txt\n",
    "dated.txt": b"Diary, January 3, 1990: the boats went out\n\nDiary, March 5, 1991: the boats came back\n",
    "a.pr": CONSOLE_PAIRS,
    "b.pr": CONSOLE_PAIRS2,
    "a.wrd": b"WORD FREQUENCY\r\nharbour 10\r\nboats 90\r\n",
    "b.wrd": b"WORD FREQUENCY\r\nharbour 20\r\nboats 80\r\n",
    "net.wtg": b"WORD ID FREQUENCY\r\nharbour 1 5\r\nboats 2 7\r\nfish 3 4\r\n",
    "net.ptg": b"WORD 1 WORD 2 FREQUENCY\r\n1 2 3\r\n2 3 4\r\n",
    "nets.txt": b"net.wtg\n",
    "a.net": b'*Vertices 2\r\n1 "harbour"\r\n2 "boats"\r\n*Arcs\r\n1 2 4\r\n',
    "b.net": b'*Vertices 2\r\n1 "harbour"\r\n2 "boats"\r\n*Arcs\r\n1 2 6\r\n2 1 1\r\n',
}
