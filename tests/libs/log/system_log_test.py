#!/usr/bin/env python3
"""The system log keeps out of the files a run reads and writes, and shares
its folder safely with other runs:

- links: every console program with its system log a link (or a hard link)
  to one of its inputs, or a link to one of its outputs: the input stays as it
  was, the run's console, outputs and exit status are those of a run without
  the link, and one warning on standard error says why the log was not
  written; the log a link to nothing (an output not yet written, in a run
  that fails, or a file elsewhere): nothing is made through it, one warning,
  and the run goes on as without the log;
- lock: a FIFO, a link (to nothing, or to a file) or a folder as the lock file
  beside the log: no run waits on it, nothing is made through the link, one
  warning says the log is not rotated, and the run goes on and logs;
- reopen: a run that opened the log before another run moved it aside writes
  its later lines into the new log.

Usage: system_log_test.py BIN_DIR GROUP"""

import os
import re
import shutil
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import (CONSOLE_INPUTS, CONSOLE_PAIRS2, check, check_equal, fresh_folder, read_bytes,  # noqa: E402
                     report, run_program, write_bytes)

BIN = os.path.abspath(sys.argv[1])
STATE = os.environ["XDG_STATE_HOME"]
LOG = os.path.join(STATE, "Corvane", "corvane.log")


# Each console program that logs: its arguments, the input the log is made a
# link to, and the output it is made a link to (None: it writes none).
PROGRAMS = [
    ("Tessel", ["-f", "list.txt"], "text.txt", "text.wrd"),
    ("Tessel", ["-f", "list.txt"], "list.txt", None),
    ("Chronocut", ["--paragraph", "--years", "1", "--start", "1990-01-01", "--end", "1991-12-31", "--input",
                   "dated.txt", "--output", "marked.txt"], "dated.txt", "marked.txt"),
    ("Namefind", ["text.txt", "names.txt"], "text.txt", "names.txt"),
    ("Relaymap", ["-s", "harbour", "-t", "fish", "-f", "nets.txt"], "net.ptg", "net.relaymap.txt"),
    ("Vantor", ["--pr1", "a.pr", "--pr2", "b.pr", "-p", "20", "--seed", "3"], "b.pr", None),
    ("Ordmesh", ["harbour", "a.pr", "extract.net"], "a.pr", "extract.net"),
    ("VtxExport", ["net.wtg", "vtx.csv"], "net.wtg", "vtx.csv"),
    ("ArcExport", ["a.pr", "arc.csv"], "a.pr", "arc.csv"),
    ("DevscoreWord", ["a.wrd", "b.wrd", "words.txt"], "b.wrd", "words.txt"),
    ("DevscorePair", ["a.pr", "b.pr", "pairs.txt"], "a.pr", "a.pr.log"),
    ("DevscorePairNet", ["a.net", "b.net", "nets-z.txt"], "b.net", "nets-z.txt"),
]


WORK = os.getcwd()


def prepare(name):
    """A fresh folder `name` with the inputs, and no log, older log or lock."""
    os.chdir(WORK)
    fresh_folder(name)
    for path, data in CONSOLE_INPUTS.items():
        write_bytes(path, data)
    shutil.rmtree(os.path.dirname(LOG), ignore_errors=True)
    os.makedirs(os.path.dirname(LOG))


def files_here():
    """Every file of the working folder with its bytes (logs too, the time a
    run took and the size of a memory budget masked)."""
    return {name: re.sub(rb"Memory budget: [0-9]+ MB", b"Memory budget: N MB",
                         re.sub(rb"in [0-9.e+-]+ minutes", b"in T minutes", read_bytes(name)))
            for name in sorted(os.listdir(".")) if os.path.isfile(name)}


def differing(now, before):
    return sorted(name for name in set(now) | set(before) if now.get(name) != before.get(name))


def run(program, args):
    status, out, err = run_program([os.path.join(BIN, program)] + args, stdin="", timeout=60, what=[program] + args)
    # Timings differ from run to run, and so does the memory a budget is taken from.
    out = re.sub(r"Memory budget: [0-9]+ MB", "Memory budget: N MB", out)
    return status, "\n".join(line for line in out.split("\n") if " minutes." not in line), err


def test_links():
    for program, args, input_file, output_file in PROGRAMS:
        what = "%s %s" % (program, " ".join(args))
        prepare("plain")
        status, out, err = run(program, args)
        check_equal(err, "", "%s: nothing on standard error without a link" % what)
        plain = files_here()
        cases = [("link to " + input_file, input_file, os.symlink, False),
                 ("hard link to " + input_file, input_file, os.link, False)]
        if output_file:
            cases.append(("link to " + output_file, output_file, os.symlink, True))
        for name, target, link, is_output in cases:
            prepare("linked")
            if not os.path.exists(target):
                write_bytes(target, b"earlier\r\n")
            before = read_bytes(target)
            link(os.path.abspath(target), LOG)
            linked = run(program, args)
            check_equal(linked[:2], (status, out), "%s, log a %s: console and exit status" % (what, name))
            warning = "Warning: the system log is a file this run reads or writes (%s), so the run does not write it: %s\n"
            check_equal(linked[2], warning % (target, LOG), "%s, log a %s: one warning" % (what, name))
            if not is_output:
                check_equal(read_bytes(target), before, "%s, log a %s: the input as it was" % (what, name))
            check_equal(differing(files_here(), plain), [],
                        "%s, log a %s: files unlike a run without it" % (what, name))
    test_links_to_nothing()


# A run that fails (a select list it cannot read) and one that goes through.
TO_NOTHING = [
    ("Namefind", ["missing.txt", "names.txt"], "names.txt"),
    ("Tessel", ["-f", "list.txt"], "elsewhere.log"),
    ("VtxExport", ["missing.wtg", "vtx.csv"], "vtx.csv"),
    ("DevscorePair", ["a.pr", "b.pr", "pairs.txt"], "elsewhere.log"),
]


def test_links_to_nothing():
    for program, args, target in TO_NOTHING:
        what = "%s %s, log a link to nothing (%s)" % (program, " ".join(args), target)
        prepare("plain")
        status, out, _ = run(program, args)
        plain = files_here()
        prepare("dangling")
        os.symlink(os.path.abspath(target), LOG)
        linked = run(program, args)
        check_equal(linked[:2], (status, out), "%s: console and exit status" % what)
        warning = ("Warning: the system log is not available, going on without it: System log is a link to nothing, "
                   "which the run does not create: %s\n" % LOG)
        check_equal(linked[2], warning, "%s: one warning" % what)
        check_equal(differing(files_here(), plain), [], "%s: files as without the log" % what)
        check(os.path.islink(LOG) and not os.path.exists(LOG), "%s: the link still leads nowhere" % what)


def test_lock():
    cases = [("a FIFO", lambda lock: os.mkfifo(lock)),
             ("a link to nothing", lambda lock: os.symlink(os.path.abspath("elsewhere.lock"), lock)),
             ("a link to a file", lambda lock: (write_bytes("elsewhere.lock", b""),
                                               os.symlink(os.path.abspath("elsewhere.lock"), lock))),
             ("a folder", lambda lock: os.mkdir(lock))]
    history = b"history line\r\n" * 8000
    for name, make in cases:
        prepare("lock")
        write_bytes(LOG, history)
        make(LOG + ".lock")
        existed = os.path.exists("elsewhere.lock")
        status, out, err = run("Vantor", ["--pr1", "a.pr", "--pr2", "b.pr", "-p", "20", "--seed", "3"])
        check_equal((status, err), (0, "Warning: the system log's lock file is not a plain file, so the log is not "
                                       "rotated: %s.lock\n" % LOG), "lock file %s: exit status, one warning" % name)
        check_equal(os.path.exists("elsewhere.lock"), existed, "lock file %s: nothing made through it" % name)
        check(not os.path.exists(LOG + ".0"), "lock file %s: the log not rotated" % name)
        log = read_bytes(LOG)
        check(log.startswith(history) and b"Pearson Correlation:" in log, "lock file %s: the run logged" % name)


def test_reopen():
    """A run waits on its second pair file, a FIFO, while another run finds
    the log above the rotation size and moves it aside: the first run's
    results land in the new log."""
    prepare("reopen")
    os.mkfifo("waiting.pr")
    vantor = subprocess.Popen([os.path.join(BIN, "Vantor"), "--pr1", "a.pr", "--pr2", "waiting.pr", "-p", "20",
                               "--seed", "3"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # The run opens the FIFO once it has logged what it compares.
    feeder = threading.Thread(target=lambda: write_bytes("waiting.pr", CONSOLE_PAIRS2))
    deadline = 200
    while deadline and b"waiting.pr" not in (read_bytes(LOG) if os.path.exists(LOG) else b""):
        threading.Event().wait(0.05)
        deadline -= 1
    check(deadline > 0, "reopen: the first run logged its files")
    with open(LOG, "ab") as log:
        log.write(b"history line\r\n" * 8000)
    status, _, err = run("VtxExport", ["net.wtg", "vtx.csv"])
    check_equal((status, err), (0, ""), "reopen: the second run")
    check(os.path.exists(LOG + ".0") and b"history line" not in read_bytes(LOG), "reopen: the log was moved aside")
    feeder.start()
    out, err = vantor.communicate(timeout=60)
    feeder.join()
    check_equal((vantor.returncode, err), (0, b""), "reopen: the first run went through")
    check(b"Pearson Correlation:" in read_bytes(LOG), "reopen: the later lines in the new log")
    check(b"Pearson Correlation:" not in read_bytes(LOG + ".0"), "reopen: none in the older log")


GROUPS = {"links": test_links, "lock": test_lock, "reopen": test_reopen}

if __name__ == "__main__":
    GROUPS[sys.argv[2]]()
    sys.exit(report())
