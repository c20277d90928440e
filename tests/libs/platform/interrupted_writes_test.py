#!/usr/bin/env python3
"""An output is whole or untouched: Tessel, Chronocut and DevscorePair are
stopped by SIGINT (and Tessel by SIGTERM and SIGHUP) at several moments
while they write, and every output file then holds either its earlier bytes
or the complete new ones, with no temporary left beside it.

The moments: early, while the input is read; the instant a temporary
appears (an output is being written) and a few milliseconds later; and late
in the time a whole run takes, when the last outputs are written. Each
program must be caught at least once while a temporary stood, or the test
proves nothing and fails.

Usage: interrupted_writes_test.py BIN_DIR [SCALE]
(SCALE divides the input sizes: a sanitizer build runs several times slower.)"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, read_bytes, report, write_bytes  # noqa: E402

EARLIER = b"earlier output\r\n"
TEMPORARY = re.compile(r"\..+\.[0-9]+-[0-9]+-[0-9a-f]+\.tmp")


def repeated(record, size):
    """record(0), record(1), ... to `size` bytes."""
    parts = []
    total = 0
    i = 0
    while total < size:
        parts.append(record(i))
        total += len(parts[-1])
        i += 1
    return b"".join(parts)


def make_inputs(scale):
    # Some 180,000 pairs of 30,000 words, each pair a dozen times: word and
    # pair files of a few MB, written for a while.
    vocabulary = 30000
    write_bytes("text.txt", repeated(lambda i: b"w%d w%d w%d w%d\n" % tuple((i + k) % vocabulary for k in range(4)),
                                     (6 << 20) // scale))
    write_bytes("list.txt", b"text.txt\n")
    write_bytes("dated.txt", repeated(lambda i: b"Diary, %s %d, %d: w%d w%d\n" % (
        (b"January", b"May", b"October")[i % 3], 1 + i % 28, 1990 + i % 25, i, i % 977), (3 << 19) // scale))
    write_bytes("a.pr", repeated(lambda i: b"w%d v%d %d\n" % (i, i % 977, 3 + i % 7), (1 << 20) // scale))
    write_bytes("b.pr", repeated(lambda i: b"w%d v%d %d\n" % (2 * i, i % 977, 4 + i % 5), (1 << 20) // scale))


PROGRAMS = [
    ("Tessel", ["-f", "list.txt"], ["text.wtg", "text.wrd", "text.ptg", "text.pr"]),
    ("Chronocut", ["--paragraph", "--months", "1", "--start", "1990-01-01", "--end", "2014-12-31",
                   "--input", "dated.txt", "--output", "marked.txt", "--select", "select.txt"],
     ["marked.txt", "select.txt"]),
    ("DevscorePair", ["a.pr", "b.pr", "pairs.txt"], ["pairs.txt"]),
]


def temporaries():
    return [name for name in os.listdir(".") if TEMPORARY.fullmatch(name)]


def interrupt(command, how, what):
    """Runs the command and sends the signal of `how` = (signal, since,
    seconds): `seconds` after the start (since "start") or after a temporary
    first appears (since "temporary"). Returns whether a temporary stood
    when the signal went out."""
    sig, since, seconds = how
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    started = time.monotonic()
    sent_while_writing = False
    while process.poll() is None:
        if since == "temporary" and temporaries():
            time.sleep(seconds)
        if (since == "temporary" and temporaries()) or (since == "start" and time.monotonic() - started >= seconds):
            sent_while_writing = bool(temporaries())
            process.send_signal(sig)
            break
        time.sleep(0.0002)
    status = process.wait(timeout=120)
    check(status in (0, -sig), f"{what}: ended by the signal or done, status {status}")
    return sent_while_writing


def check_targets(bin_dir):
    """What a replacement keeps: an output given as /dev/stdout is written
    where the caller's descriptor leads, not replaced; one reached through a
    link replaces the link's target, which keeps its permission bits."""
    arc_export = os.path.join(bin_dir, "ArcExport")
    write_bytes("small.pr", b"WORD 1 WORD 2 FREQUENCY\nriver mill 4\n")
    subprocess.run([arc_export, "small.pr", "table.csv"], capture_output=True, check=True, timeout=60)
    table = read_bytes("table.csv")
    with open("console.txt", "wb") as console:
        done = subprocess.run([arc_export, "small.pr", "/dev/stdout"], stdout=console, timeout=60)
    check_equal(done.returncode, 0, "/dev/stdout: exit status")
    check(read_bytes("console.txt").endswith(table), "/dev/stdout: the table where standard output goes")
    check_equal(temporaries(), [], "/dev/stdout: no temporary")

    write_bytes("target.csv", EARLIER)
    os.chmod("target.csv", 0o640)
    os.symlink("target.csv", "link.csv")
    subprocess.run([arc_export, "small.pr", "link.csv"], capture_output=True, check=True, timeout=60)
    check(os.path.islink("link.csv"), "link: still a link")
    check_equal(read_bytes("target.csv"), table, "link: the target replaced")
    check_equal(os.stat("target.csv").st_mode & 0o7777, 0o640, "link: the target's permission bits")


def stop_once(command, how, outputs, complete, name):
    """One run stopped as `how` says (see interrupt) over earlier outputs:
    each output must then hold its earlier or its complete bytes, and no
    temporary may be left. Returns whether a temporary stood at the signal."""
    what = f"{name}, {signal.Signals(how[0]).name} {how[2]:.3f} s after the {how[1]}"
    for output in outputs:
        write_bytes(output, EARLIER)
    caught = interrupt(command, how, what)
    for output in outputs:
        check(read_bytes(output) in (EARLIER, complete[output]), f"{what}: {output} holds its earlier or its complete bytes")
    check_equal(temporaries(), [], f"{what}: no temporary left")
    return caught


def main(bin_dir, scale):
    check_targets(bin_dir)
    make_inputs(scale)
    for name, args, outputs in PROGRAMS:
        command = [os.path.join(bin_dir, name)] + args
        started = time.monotonic()
        done = subprocess.run(command, capture_output=True, timeout=300)
        took = time.monotonic() - started
        check_equal(done.returncode, 0, f"{name}: a whole run")
        complete = {output: read_bytes(output) for output in outputs}
        # Early, as outputs start and soon after, and late in a run's time,
        # when the last outputs are written.
        hows = [(signal.SIGINT, "start", 0.02), (signal.SIGINT, "temporary", 0), (signal.SIGINT, "temporary", 0.005)]
        hows += [(signal.SIGINT, "start", took * share) for share in (0.8, 0.9, 0.97)]
        if name == "Tessel":
            hows += [(signal.SIGTERM, "temporary", 0), (signal.SIGHUP, "temporary", 0.01)]
        caught_writing = sum(stop_once(command, how, outputs, complete, name) for how in hows)
        # A temporary may stand for less time than the watcher's poll, or
        # the watcher may not be scheduled while it does, on a busy machine:
        # stop further runs as a temporary appears until one is caught.
        retries = 0
        while caught_writing == 0 and retries < 30:
            caught_writing += stop_once(command, (signal.SIGINT, "temporary", 0), outputs, complete, name)
            retries += 1
        check(caught_writing > 0, f"{name}: stopped at least once while an output was being written")
    return report()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1))
