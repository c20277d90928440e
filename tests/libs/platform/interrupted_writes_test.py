#!/usr/bin/env python3
"""The outputs of one input change together: Tessel (its four lists; and a
sectioned text with its select list and section matrix), Chronocut (marked
text and select list), OrdmeshExport (node and link tables) and DevscorePair
are first run whole with one set of options, then run with other options and
stopped at many moments while they work. Every time, the outputs must all hold
the earlier run's bytes or all the new run's, with no temporary left beside
them. The same is done into /dev/shm, a tmpfs under /dev, where outputs are
replaced like anywhere else; and every stopping signal (SIGINT, SIGTERM,
SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM,
SIGPROF) is sent to a run that writes, which must die of it leaving no
temporary.

The moments: early, while the input is read; the instant a temporary
appears (outputs are being written) and a few milliseconds later; as the
second and as the last output's temporary appears, when the outputs before
them are complete; and at shares of the time a whole run takes, late ones
when the set is put in place. Each program must be caught at least
once while a temporary stood, or the test proves nothing and fails.

Usage: interrupted_writes_test.py BIN_DIR [SCALE]
(SCALE divides the input sizes: a sanitizer build runs several times slower.)"""

import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, read_bytes, report, write_bytes  # noqa: E402

TEMPORARY = re.compile(r"\..+\.[0-9]+-[0-9]+-[0-9a-f]+\.tmp")
STOPPING = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE, signal.SIGALRM,
            signal.SIGUSR1, signal.SIGUSR2, signal.SIGXCPU, signal.SIGVTALRM, signal.SIGPROF]
SECTIONS = 8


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


def pajek(size, weight):
    """A Pajek network of some `size` bytes; `weight` tells two apart."""
    count = max(size // 40, 10)
    vertices = b"".join(b'%d "w%d"\n' % (i + 1, i) for i in range(count))
    arcs = b"".join(b"%d %d %d\n" % (i + 1, (i * 7) % count + 1, weight + i % 5) for i in range(count))
    return b"*Vertices %d\n" % count + vertices + b"*Arcs\n" + arcs


def make_inputs(folder, scale):
    # Some 90,000 pairs of 30,000 words, each pair a few times: word and pair
    # files of a few MB, written for a while.
    vocabulary = 30000
    text = repeated(lambda i: b"w%d w%d w%d w%d\n" % tuple((i + k) % vocabulary for k in range(4)),
                    (3 << 20) // scale)
    write_bytes(os.path.join(folder, "text.txt"), text)
    write_bytes("list.txt", os.path.join(folder, "text.txt") + "\n")
    # Half of those words in sections "@@1" to "@@8", 64 lines each in turn.
    lines = text[:len(text) // 2].split(b"\n")
    write_bytes(os.path.join(folder, "sections.txt"),
                b"".join((b"@@%d\n" % (1 + i // 64 % SECTIONS) if i % 64 == 0 else b"") + line + b"\n"
                         for i, line in enumerate(lines) if line))
    write_bytes("section-list.txt", os.path.join(folder, "sections.txt") + "\n")
    write_bytes("select.txt", b"".join(b"3.%d.\n" % (i + 1) for i in range(SECTIONS)))
    # A thousand words each: as many columns of the section matrix.
    write_bytes("include-a.txt", b"".join(b"w%d\n" % i for i in range(0, 2000, 2)))
    write_bytes("include-b.txt", b"".join(b"w%d\n" % i for i in range(0, 3000, 3)))
    write_bytes("dated.txt", repeated(lambda i: b"Diary, %s %d, %d: w%d w%d\n" % (
        (b"January", b"May", b"October")[i % 3], 1 + i % 28, 1990 + i % 25, i, i % 977), (3 << 18) // scale))
    write_bytes("a.pr", repeated(lambda i: b"w%d v%d %d\n" % (i, i % 977, 3 + i % 7), (1 << 19) // scale))
    write_bytes("b.pr", repeated(lambda i: b"w%d v%d %d\n" % (2 * i, i % 977, 4 + i % 5), (1 << 19) // scale))


class Case:
    """A program whose outputs form one set: `earlier` and `later` are its
    arguments for the complete earlier run and for the runs that are stopped
    (with `prepare(which)` run before each, to set its input); `outputs`
    are the files it writes, `watched` the folders its temporaries appear
    in."""

    def __init__(self, name, program, earlier, later, outputs, watched, prepare=None):
        self.name, self.program, self.earlier, self.later = name, program, earlier, later
        self.outputs, self.watched = outputs, watched
        self.prepare = prepare or (lambda which: None)


def cases(folder, shm, scale):
    units = ["%s/sections_%05d" % (folder, i + 1) for i in range(SECTIONS)]
    section_files = [unit + ending for unit in units for ending in (".wtg", ".wrd", ".ptg", ".pr")]
    text_files = [os.path.join(folder, "text" + ending) for ending in (".wtg", ".wrd", ".ptg", ".pr")]
    sectioned = ["-s", "select.txt", "-f", "section-list.txt"]
    chronocut = ["--paragraph", "--start", "1990-01-01", "--end", "2014-12-31", "--input", "dated.txt"]
    marked = [os.path.join(shm or ".", name) for name in ("marked.txt", "select.out")]
    net = pajek((1 << 20) // scale, 3)
    listed = [
        Case("Tessel", "Tessel", ["-dw", "1", "-dp", "1", "-f", "list.txt"], ["-dw", "50", "-dp", "50", "-f", "list.txt"],
             text_files, [folder]),
        Case("Tessel sections", "Tessel", ["-dw", "1", "-dp", "1", "-i", "include-a.txt"] + sectioned,
             ["-dw", "1", "-dp", "1", "-i", "include-b.txt"] + sectioned,
             section_files + [folder + "/sections.wrd.csv"], [folder]),
        Case("Chronocut", "Chronocut", chronocut + ["--months", "1", "--output", marked[0], "--select", marked[1]],
             chronocut + ["--months", "2", "--output", marked[0], "--select", marked[1]], marked,
             [os.path.dirname(os.path.abspath(marked[0]))]),
        Case("OrdmeshExport", "OrdmeshExport", ["net.net"], ["net.net"], ["VTX_net.csv", "ARC_net.csv"], ["."],
             lambda which: write_bytes("net.net", net if which == "later" else pajek(len(net), 9))),
        Case("DevscorePair", "DevscorePair", ["b.pr", "a.pr", "pairs.txt"], ["a.pr", "b.pr", "pairs.txt"],
             ["pairs.txt"], ["."]),
    ]
    return listed if shm is None else [case for case in listed if case.name in ("Tessel", "Chronocut")]


def temporaries(folders):
    return [name for folder in folders for name in os.listdir(folder) if TEMPORARY.fullmatch(name)]


def no_core():
    # SIGQUIT and SIGXCPU dump core by default: none in the scratch folder.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def interrupt(command, how, folders, what):
    """Runs the command and sends the signal of `how` = (signal, since,
    amount): `amount` seconds after the start (since "start") or after a
    temporary first appears (since "temporary"), or as soon as `amount`
    different temporaries have been seen (since "seen": a later output is
    being written while earlier ones are complete). Returns whether a
    temporary stood when the signal went out."""
    sig, since, amount = how
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=no_core)
    started = time.monotonic()
    seen = set()
    sent_while_writing = False
    while process.poll() is None:
        standing = temporaries(folders)
        seen.update(standing)
        if since == "temporary" and standing:
            time.sleep(amount)
        if ((since == "temporary" and standing) or (since == "seen" and len(seen) >= amount) or
                (since == "start" and time.monotonic() - started >= amount)):
            sent_while_writing = bool(temporaries(folders))
            process.send_signal(sig)
            break
        time.sleep(0.0002)
    status = process.wait(timeout=120)
    check(status in (0, -sig), f"{what}: ended by the signal or done, status {status}")
    return sent_while_writing


def snapshot(outputs):
    return {output: read_bytes(output) if os.path.exists(output) else None for output in outputs}


def restore(files):
    for output, data in files.items():
        write_bytes(output, data)


def whole_run(bin_dir, case, which):
    case.prepare(which)
    done = subprocess.run([os.path.join(bin_dir, case.program)] + getattr(case, which), capture_output=True,
                          timeout=300)
    check_equal(done.returncode, 0, f"{case.name}: a whole {which} run")
    return snapshot(case.outputs)


def stop_once(command, case, how, earlier, later):
    """One run stopped as `how` says (see interrupt) over the earlier run's
    outputs: they must then all be the earlier or all the later ones, and
    no temporary may be left. Returns whether a temporary stood at the
    signal."""
    if how[1] == "seen":
        what = f"{case.name}, {signal.Signals(how[0]).name} as temporary {how[2]} appears"
    else:
        what = f"{case.name}, {signal.Signals(how[0]).name} {how[2]:.3f} s after the {how[1]}"
    restore(earlier)
    caught = interrupt(command, how, case.watched, what)
    now = snapshot(case.outputs)
    check(now in (earlier, later), f"{what}: the outputs are all earlier or all new: " +
          ", ".join(output for output in case.outputs if now[output] != earlier[output]) + " changed")
    check_equal(temporaries(case.watched), [], f"{what}: no temporary left")
    return caught


def stop_case(bin_dir, case, signals_too, scale):
    earlier = whole_run(bin_dir, case, "earlier")
    started = time.monotonic()
    later = whole_run(bin_dir, case, "later")
    took = time.monotonic() - started
    check(all(earlier[output] != later[output] for output in case.outputs),
          f"{case.name}: every output differs between the two option sets")
    command = [os.path.join(bin_dir, case.program)] + case.later
    # A sanitizer build (scaled down inputs) takes the fewer moments that
    # reach the most code: its runs take several times as long.
    hows = [(signal.SIGINT, "temporary", 0), (signal.SIGINT, "start", took * 0.5)]
    if scale == 1:
        hows += [(signal.SIGINT, "start", 0.02), (signal.SIGINT, "temporary", 0.005), (signal.SIGINT, "start", took * 0.95)]
    # As the second output starts, and as the last one does: the earlier
    # ones are complete by then.
    hows += [(signal.SIGINT, "seen", count) for count in sorted({2, len(case.outputs)}) if count <= len(case.outputs)]
    if signals_too:
        hows += [(sig, "temporary", 0.002) for sig in STOPPING if sig != signal.SIGINT]
    caught_writing = sum(stop_once(command, case, how, earlier, later) for how in hows)
    # A temporary may stand for less time than the watcher's poll, or the
    # watcher may not be scheduled while it does, on a busy machine: stop
    # further runs as a temporary appears until one is caught.
    retries = 0
    while caught_writing == 0 and retries < 30:
        caught_writing += stop_once(command, case, (signal.SIGINT, "temporary", 0), earlier, later)
        retries += 1
    check(caught_writing > 0, f"{case.name}: stopped at least once while an output was being written")


def main(bin_dir, scale):
    os.makedirs("texts")
    make_inputs("texts", scale)
    for case in cases("texts", None, scale):
        stop_case(bin_dir, case, case.name == "Tessel", scale)

    # A tmpfs under /dev is a file system like any other: outputs there are
    # replaced through temporaries beside them, and change together.
    if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK):
        # A folder of its own: a name made of the process number may be one
        # a killed run left behind, as process numbers come round again.
        shm = tempfile.mkdtemp(prefix="corvane-", dir="/dev/shm")
        try:
            make_inputs(shm, scale)
            for case in cases(shm, shm, scale):
                stop_case(bin_dir, case, False, scale)
        finally:
            shutil.rmtree(shm, ignore_errors=True)
    else:
        print("no writable /dev/shm here: its runs skipped")
    return report()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1))
