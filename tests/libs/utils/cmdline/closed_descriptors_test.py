#!/usr/bin/env python3
"""Every console program started with a standard descriptor closed: the
descriptor is held, so no file of the run takes its number.

- standard output closed (`>&-`): the run fails with exit status 1 and
  "ERROR: Standard output could not be written: Bad file descriptor." on
  standard error, and every file it leaves is the one a run with its console
  open leaves: no run log holds the console's lines (Relaymap's run log used
  to take descriptor 1 and get every console line twice, with exit status 0);
- standard input or standard error closed: exit status, console and files
  those of a run with all three open (standard input closed reads as empty).

Usage: closed_descriptors_test.py BIN_DIR"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
from testkit import CONSOLE_INPUTS, check_equal, fresh_folder, read_bytes, report, write_bytes  # noqa: E402

BIN = os.path.abspath(sys.argv[1])
WORK = os.getcwd()


# Every console program: its arguments and what its standard input answers.
PROGRAMS = [
    ("Tessel", ["-f", "list.txt"], b""),
    ("Chronocut", ["--paragraph", "--years", "1", "--start", "1990-01-01", "--end", "1991-12-31", "--input",
                   "dated.txt", "--output", "marked.txt", "--select", "marked.sel"], b""),
    ("Namefind", ["text.txt", "names.txt"], b""),
    ("Relaymap", ["-s", "harbour", "-t", "fish", "-f", "nets.txt"], b""),
    ("Vantor", ["--pr1", "a.pr", "--pr2", "b.pr", "-p", "20", "--seed", "3"], b""),
    ("Ordmesh", ["harbour", "a.pr", "extract.net"], b""),
    ("VtxExport", ["net.wtg", "vtx.csv"], b""),
    ("ArcExport", ["a.pr", "arc.csv"], b""),
    ("OrdmeshExport", ["a.net"], b""),
    ("DevscoreWord", ["a.wrd", "b.wrd", "words.txt"], b""),
    ("DevscorePair", ["a.pr", "b.pr", "pairs.txt"], b""),
    ("DevscorePairNet", ["a.net", "b.net", "nets-z.txt"], b""),
    ("InputAudit", [], b"net.wtg\nnone\nnone\nnone\n"),
]

NOT_WRITTEN = "ERROR: Standard output could not be written: Bad file descriptor.\n"


def masked(data):
    # Timings differ from run to run, and so does the memory a budget is taken from.
    data = re.sub(rb"Memory budget: [0-9]+ MB", b"Memory budget: N MB", data)
    return re.sub(rb"in [0-9.e+-]+ minutes", b"in T minutes", data)


def files_here():
    return {name: masked(read_bytes(name)) for name in sorted(os.listdir(".")) if os.path.isfile(name)}


def run(name, program, args, stdin, closed):
    """Runs the program in a fresh folder `name` with the descriptor `closed`
    (None: all open); returns status, standard output and error, and the
    files the folder then holds."""
    os.chdir(WORK)
    fresh_folder(name)
    for path, data in CONSOLE_INPUTS.items():
        write_bytes(path, data)
    os.makedirs("state", exist_ok=True)
    env = dict(os.environ, HOME=os.getcwd(), XDG_STATE_HOME=os.path.join(os.getcwd(), "state"))
    read_end, write_end = os.pipe()
    os.write(write_end, stdin)
    os.close(write_end)
    done = subprocess.run([os.path.join(BIN, program)] + args, stdin=read_end, capture_output=True, env=env,
                          timeout=120, preexec_fn=(lambda: os.close(closed)) if closed is not None else None)
    os.close(read_end)
    out = masked(done.stdout).decode("utf-8", "replace")
    return done.returncode, out, done.stderr.decode("utf-8", "replace"), files_here()


def main():
    for program, args, stdin in PROGRAMS:
        what = program
        status, out, err, files = run("open", program, args, stdin, None)
        check_equal(err, "", "%s: nothing on standard error with every descriptor open" % what)
        closed = run("closed-out", program, args, stdin, 1)
        check_equal(closed[:3], (1, "", NOT_WRITTEN), "%s >&-: exit status, console" % what)
        check_equal(closed[3], files, "%s >&-: the files of a run with its console open" % what)
        closed = run("closed-err", program, args, stdin, 2)
        check_equal(closed[:2] + closed[3:], (status, out, files), "%s 2>&-: as with standard error open" % what)
    # Standard input closed reads as empty: a program that asks stops at its
    # first question as at the end of its input.
    for program, args in (("InputAudit", []), ("Tessel", ["-f", "list.txt"])):
        status, out, err, files = run("empty-in", program, args, b"", None)
        closed = run("closed-in", program, args, b"", 0)
        check_equal(closed, (status, out, err, files), "%s <&-: as with an empty standard input" % program)
    return report()


if __name__ == "__main__":
    sys.exit(main())
