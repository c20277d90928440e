#!/usr/bin/env python3
"""End-to-end checks of Tessel's memory budget for the pair counts.

Usage: tessel_budget_test.py <Tessel executable> <test folder> <group> [scale] [preload]

Runs the real executable in the current (scratch) folder. A budget of 0.01 MB
is raised to the least the counting and the merge take, which holds a few
thousand pairs, so the generated texts spill their pair counts to run files
tens or hundreds of times; every output must then be the one a run without a
budget writes, byte for byte.
"""

import errno
import os
import random
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import testkit  # noqa: E402
from testkit import check, check_equal, read_bytes, report, run_program  # noqa: E402

TESSEL = os.path.abspath(sys.argv[1])
HERE = os.path.abspath(sys.argv[2])
SELECT = os.path.join(HERE, "data", "harbour-select.txt")
# The texts' length as a share of the full one (smaller under the sanitizers).
SCALE = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
TINY = "0.01"
SPILL_LINE = "Pair counts over the memory budget: "
MERGE_START = "Merging the pair counts of "
MERGE_END = "Merging the pair counts: 100 % done."
# The line that names the budget a run chose and why; its size is the
# machine's.
CHOSEN = re.compile(r"Memory budget: [0-9]+ MB \(half of (what the control group allows|available memory|"
                    r"the address-space limit|the data-size limit|the resident-size limit|physical memory)\)")
# The scratch folder the cases make their folders in.
BASE = os.getcwd()


def budget_text(words, seed=45, sections=False):
    """Sentences of ten words drawn from 3000 kinds, some rare and some
    frequent, with punctuation and mixed case for the filters; with sections,
    the two labels of the select list's entries in turn, and a third no
    entry takes."""
    words = int(words * SCALE)
    generator = random.Random(seed)
    kinds = ["W%d" % k if k % 7 == 0 else "w%d" % k for k in range(3000)]
    labels = ["@@ 2001 spring", "@@ 2002 autumn", "@@ 1999 winter"]
    lines = []
    for n in range(words // 10):
        if sections and n % 400 == 0:
            lines.append(labels[(n // 400) % 3])
        span = generator.choice((30, 300, 3000))
        lines.append(" ".join(generator.choice(kinds[:span]) for _ in range(10)) + ".")
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def prepare(folder, text):
    os.chdir(BASE)
    path = testkit.fresh_folder(folder)
    with open("t.txt", "wb") as f:
        f.write(text)
    with open("list.txt", "w") as f:
        f.write("t.txt\n")
    with open("sel.txt", "wb") as f:
        f.write(read_bytes(SELECT))
    return path


def outputs(folder):
    """Every file a run wrote, by name, its log aside (timings differ)."""
    return {name: read_bytes(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
            if not name.endswith(".log")}


def test_identity():
    """Each option set, bounded and unbounded, writes the same files."""
    plain = budget_text(60000)
    sectioned = budget_text(60000, sections=True)
    cases = [
        ("defaults", plain, []),
        ("noorder", plain, ["-noorder"]),
        ("steps1", plain, ["-l", "1"]),
        ("steps5", plain, ["-l", "5"]),
        ("linear", plain, ["-linear", "-l", "5", "-dw", "0", "-dp", "0"]),
        ("exponential", plain, ["-exponential", "-dw", "1", "-dp", "0.5"]),
        ("nosent", plain, ["-nosent", "-noorder", "-linear"]),
        ("sections", sectioned, ["-s", "sel.txt"]),
        ("sections-options", sectioned, ["-s", "sel.txt", "-noorder", "-exponential", "-l", "5", "-outputclean"]),
        ("clean", plain, ["-outputclean", "-l", "1", "-linear"]),
    ]
    for name, text, options in cases:
        unbounded = prepare("unbounded-" + name, text)
        status, out, _ = run_program([TESSEL] + options + ["-f", "list.txt"])
        check_equal(status, 0, name + ": unbounded exit status")
        check(SPILL_LINE not in out, name + ": the unbounded run spilled")
        bounded = prepare("bounded-" + name, text)
        os.makedirs("runs")
        env = dict(os.environ, TMPDIR=os.path.join(bounded, "runs"))
        status, out, _ = run_program([TESSEL, "-mem", TINY] + options + ["-f", "list.txt"], env=env)
        check_equal(status, 0, name + ": bounded exit status")
        check(out.count(SPILL_LINE) > 2, name + ": too few spills")
        check_equal(out.count("Memory budget raised"), 1, name + ": the raised budget, once for the text")
        check("B written to a run file in " + os.path.join(bounded, "runs") + "." in out,
              name + ": the spill line names no folder")
        check(MERGE_END in out, name + ": no merge progress")
        check_equal(os.listdir("runs"), [], name + ": files left in the run folder")
        os.rmdir("runs")
        got = outputs(bounded)
        want = outputs(unbounded)
        check_equal(sorted(got), sorted(want), name + ": the files written")
        for file_name in want:
            check(got.get(file_name) == want[file_name], name + ": " + file_name + " differs")


def test_refused():
    """The budget is a positive number of megabytes."""
    prepare("refused", b"a b c\r\n")
    for value in ("0", "-5", "none", "nan", "", "1e400"):
        status, out, _ = run_program([TESSEL, "-mem", value, "-f", "list.txt"])
        check_equal((status, out), (1, 'ERROR: Invalid argument for "-mem"\nTessel program terminated\n'),
                    "-mem " + repr(value))
    status, _, _ = run_program([TESSEL, "-mem", "0.5", "-f", "list.txt"])
    check_equal(status, 0, "-mem 0.5")


def stop_when(folder, line_start, what):
    """Starts a bounded run and sends SIGTERM when its console shows a line
    beginning with `line_start`; no run file or temporary may stay."""
    os.makedirs("runs")
    env = dict(os.environ, TMPDIR=os.path.join(folder, "runs"))
    before = set(os.listdir("."))
    process = subprocess.Popen([TESSEL, "-mem", TINY, "-l", "6", "-f", "list.txt"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env)
    seen = False
    for line in process.stdout:
        if line.decode("utf-8", "replace").startswith(line_start):
            seen = True
            process.send_signal(signal.SIGTERM)
            break
    process.stdout.close()
    status = process.wait(timeout=120)
    check(seen, what + ": the line never came")
    check(status in (-signal.SIGTERM, 0), what + ": exit status %d" % status)
    check_equal(os.listdir("runs"), [], what + ": files left in the run folder")
    left = sorted(set(os.listdir(".")) - before - {"t.txt.log", "runs"})
    if status == -signal.SIGTERM:
        check_equal(left, [], what + ": files left behind")


def test_stop():
    """A stop while spilling and while merging leaves no run file."""
    text = budget_text(200000)
    folder = prepare("stop-spilling", text)
    stop_when(folder, SPILL_LINE, "stop while spilling")
    folder = prepare("stop-merging", text)
    stop_when(folder, MERGE_START, "stop while merging")


def test_full_folder():
    """A run-file folder that fills: the error names it and the reason, the
    outputs of the texts before stay, the text's own are not written, exit
    status 1; alike where linker threads spill and where the reading thread
    links and spills itself (-noorder)."""
    folder = prepare("full", budget_text(200000))
    with open("small.txt", "wb") as f:
        f.write(b"a b c a b c a b c.\r\n")
    with open("list.txt", "w") as f:
        f.write("small.txt\nt.txt\n")
    os.makedirs("runs")
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", "runs"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    if not mounted:
        print("SKIP full run-file folder: a small tmpfs cannot be mounted here")
    else:
        try:
            runs = os.path.join(folder, "runs")
            for options in ([], ["-noorder"]):
                what = "full " + " ".join(options)
                for name in os.listdir("."):
                    if name.startswith(("small.", "t.")) and name not in ("small.txt", "t.txt"):
                        os.remove(name)
                status, out, _ = run_program([TESSEL, "-mem", TINY] + options + ["-f", "list.txt"],
                                             env=dict(os.environ, TMPDIR=runs))
                check_equal(status, 1, what + ": exit status")
                check("The pair counts could not be written to their run file in " + runs +
                      ". (No space left on device)" in out,
                      what + ": no error naming the folder and the reason\n" + out[-600:])
                for ending in (".wtg", ".wrd", ".ptg", ".pr"):
                    check(os.path.exists("small" + ending), what + ": small" + ending + " of the text before is gone")
                    check(not os.path.exists("t" + ending), what + ": t" + ending + " was written")
                check_equal(os.listdir("runs"), [], what + ": files left in the run folder")
        finally:
            subprocess.run(["umount", "runs"])
    status, out, _ = run_program([TESSEL, "-mem", TINY, "-f", "list.txt"],
                                 env=dict(os.environ, TMPDIR=os.path.join(folder, "missing")))
    check_equal(status, 1, "missing folder: exit status")
    check("The run file of the pair counts could not be made in " + os.path.join(folder, "missing") +
          ". (No such file or directory)" in out, "missing folder: no error naming it\n" + out[-600:])


def test_beside_outputs():
    """Without TMPDIR the run files go beside the outputs."""
    folder = prepare("beside", budget_text(30000))
    env = dict(os.environ)
    env.pop("TMPDIR", None)
    status, out, _ = run_program([TESSEL, "-mem", TINY, "-f", "list.txt"], env=env)
    check_equal(status, 0, "beside: exit status")
    check("B written to a run file in " + folder + "." in out, "beside: the spill line names another folder")


def stream_text():
    """CR LF lines with two-, three- and four-byte characters, a few invalid
    bytes, empty lines and labels, behind a byte-order mark: short sections
    at both ends, and between them one of 2.2 MB (0.8 MB under the
    sanitizers), far longer than the blocks the text is read and filtered
    in, whose boundaries fall inside characters and line ends all over it;
    at 1 MB a CR LF straddles the boundary, 64 KB further a four-byte
    character."""
    length = 2600000 if SCALE >= 1 else 1200000
    generator = random.Random(451)
    kinds = ["w%d" % k for k in range(2000)] + ["caf\u00e9", "\u20acuro", "\U0001F600x", "na\u00efve"]
    body = bytearray()
    while len(body) < length:
        roll = generator.random()
        if roll < 0.01 and not 200000 < len(body) < length - 200000:
            line = "@@ part %d" % generator.randrange(5)
        elif roll < 0.03:
            line = ""
        else:
            line = " ".join(generator.choice(kinds[:generator.choice((40, 2004))]) for _ in range(12)) + "."
        body += line.encode("utf-8") + b"\r\n"
        if roll > 0.995:
            body += b"broken \xff\xc3 bytes\r\n"
    body[(1 << 20) - 1:(1 << 20) + 1] = b"\r\n"
    boundary = (1 << 20) + (1 << 16)
    body[boundary - 2:boundary + 2] = "\U0001F600".encode("utf-8")
    return b"\xef\xbb\xbf" + bytes(body)


def test_stream():
    """A text counted once is read as a stream: its outputs and log are those
    of the same text stored whole (on one processor, where it is stored), and
    of a stored text with a cleaned copy written, with and without a budget."""
    text = stream_text()
    cases = [("stream", [], None), ("bounded", ["-mem", TINY], None), ("clean", ["-outputclean"], None),
             ("stored", [], {min(os.sched_getaffinity(0))})]
    results = {}
    for name, options, processors in cases:
        folder = prepare("stream-" + name, text)
        mask = os.sched_getaffinity(0)
        if processors:
            os.sched_setaffinity(0, processors)
        try:
            status, out, _ = run_program([TESSEL] + options + ["-f", "list.txt"])
        finally:
            os.sched_setaffinity(0, mask)
        check_equal(status, 0, name + ": exit status")
        timed = "processed the file in"
        with open(os.path.join(folder, "t.txt.log"), encoding="utf-8") as f:
            log = [CHOSEN.sub("Memory budget: N MB (half of ...)", line) for line in f if timed not in line]
        files = outputs(folder)
        files.pop("t_clean.txt", None)
        results[name] = (files, log, [CHOSEN.sub("Memory budget: N MB (half of ...)", line)
                                      for line in out.splitlines() if timed not in line])
    files, log, out = results["stream"]
    check("Memory budget: N MB (half of ...)" in out, "stream: the budget chosen, and why")
    check("Memory budget: %s MB (as -mem asks)" % TINY in results["bounded"][2], "bounded: the budget asked for")
    check(any(line.startswith("File contains invalid UTF-8 character(s).") for line in out),
          "stream: no warning of the invalid bytes")
    check_equal(sorted(files), ["list.txt", "sel.txt", "t.pr", "t.ptg", "t.txt", "t.wrd", "t.wtg"], "stream: files")
    for name in ("bounded", "clean", "stored"):
        check_equal(sorted(results[name][0]), sorted(files), name + ": the files written")
        for file_name in files:
            check(results[name][0].get(file_name) == files[file_name], name + ": " + file_name + " differs")
    check_equal(results["stored"][1], log, "stored: the log")
    check_equal(results["stored"][2], out, "stored: the console")


def peak_run(name, command, env=None):
    """Runs `command`, its console kept beside the case's folder, and returns
    (exit status, console, peak resident KB of that process alone)."""
    console = os.path.join(BASE, name + "-console.txt")
    errors = os.path.join(BASE, name + "-errors.txt")
    with open(console, "wb") as out_file, open(errors, "wb") as err_file:
        process = subprocess.Popen(command, stdout=out_file, stderr=err_file, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    testkit.check_no_sanitizer_report(read_bytes(errors).decode("utf-8", "replace"), command[1:])
    return process.returncode, read_bytes(console).decode("utf-8", "replace"), usage.ru_maxrss


def test_passes():
    """A text that spills many times more runs than the least budget merges
    at once: the merge works in passes, the budget raised to its least says
    so once, the outputs are the unbounded run's and the peak stays near the
    unbounded run's (merging every run at once took 16 KB a run more)."""
    generator = random.Random(4550)
    kinds = ["w%d" % k for k in range(3000)]
    base = "\r\n".join(" ".join(generator.choice(kinds[:generator.choice((30, 300, 3000))]) for _ in range(10)) + "."
                        for _ in range(int(10000 * SCALE)))
    text = ((base + "\r\n") * 8).encode("ascii")
    unbounded = prepare("passes-unbounded", text)
    status, out, unbounded_peak = peak_run("passes-unbounded", [TESSEL, "-f", "list.txt"])
    check_equal(status, 0, "passes: unbounded exit status")
    bounded = prepare("passes-bounded", text)
    os.makedirs("runs")
    env = dict(os.environ, TMPDIR=os.path.join(bounded, "runs"))
    status, out, bounded_peak = peak_run("passes-bounded", [TESSEL, "-mem", TINY, "-f", "list.txt"], env=env)
    check_equal(status, 0, "passes: bounded exit status")
    check_equal(out.count("\nMemory budget raised from 10 KB to 640 KB, the least that counting and merging "
                          "the pairs take.\n"), 1, "passes: the raised budget\n" + out[:2000])
    merge = [line for line in out.splitlines() if line.startswith(MERGE_START)]
    check(len(merge) == 1 and merge[0].endswith(" passes.") and out.count(SPILL_LINE) > 200 * SCALE,
          "passes: %d spills, merged as %s" % (out.count(SPILL_LINE), merge))
    check_equal(os.listdir("runs"), [], "passes: files left in the run folder")
    os.rmdir("runs")
    got = outputs(bounded)
    want = outputs(unbounded)
    check_equal(sorted(got), sorted(want), "passes: the files written")
    for file_name in want:
        check(got.get(file_name) == want[file_name], "passes: " + file_name + " differs")
    if SCALE >= 1:
        check(bounded_peak <= unbounded_peak + 4096,
              "passes: peak %d KB, unbounded %d KB" % (bounded_peak, unbounded_peak))


def test_named():
    """Where the file system has no unnamed files (the preloaded shim refuses
    O_TMPFILE), a run file has a name for a moment: the outputs are those of
    a run with unnamed run files, and a stop while the name exists removes
    it."""
    shim = sys.argv[5]
    text = budget_text(60000)
    plain = prepare("named-plain", text)
    status, _, _ = run_program([TESSEL, "-mem", TINY, "-f", "list.txt"])
    check_equal(status, 0, "plain: exit status")
    want = outputs(plain)
    for error in (errno.EOPNOTSUPP, errno.EISDIR):
        what = "refused with errno %d" % error
        folder = prepare("named-%d" % error, text)
        os.makedirs("runs")
        env = dict(os.environ, TMPDIR=os.path.join(folder, "runs"), LD_PRELOAD=shim,
                   CORVANE_TEST_UNNAMED_ERROR=str(error))
        status, out, _ = run_program([TESSEL, "-mem", TINY, "-f", "list.txt"], env=env)
        check_equal(status, 0, what + ": exit status")
        check(out.count(SPILL_LINE) > 2, what + ": too few spills")
        check_equal(os.listdir("runs"), [], what + ": files left in the run folder")
        os.rmdir("runs")
        got = outputs(folder)
        check_equal(sorted(got), sorted(want), what + ": the files written")
        for file_name in want:
            check(got.get(file_name) == want[file_name], what + ": " + file_name + " differs")

    # The clean-up of a stop waits until the name is gone: a hold of a few
    # seconds, not longer.
    for stop in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        what = "stopped by %s while the run file is named" % signal.Signals(stop).name
        folder = prepare("named-stop-%d" % stop, text)
        os.makedirs("runs")
        before = set(os.listdir("."))
        env = dict(os.environ, TMPDIR=os.path.join(folder, "runs"), LD_PRELOAD=shim, CORVANE_TEST_HOLD_NAMED="5")
        process = subprocess.Popen([TESSEL, "-mem", TINY, "-f", "list.txt"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=env)
        named = []
        deadline = time.monotonic() + 60
        while not named and process.poll() is None and time.monotonic() < deadline:
            named = os.listdir("runs")
            time.sleep(0.01)
        check(named and all(name.startswith("corvane-runs-") for name in named),
              what + ": no named run file: %r" % named)
        process.send_signal(stop)
        status = process.wait(timeout=120)
        check_equal(status, -stop, what + ": exit status")
        check_equal(os.listdir("runs"), [], what + ": files left in the run folder")
        check_equal(sorted(set(os.listdir(".")) - before - {"t.txt.log"}), [], what + ": files left behind")

    # A stop that comes while a linker thread is about to make its run file
    # under a name: the shim holds the making until the stop's clean-up has
    # tried to remove the name (before it was made), then lets the file be
    # made while that clean-up ends the process. The clean-up must wait for
    # the name to be made and gone.
    what = "stopped while a run file is being named"
    folder = prepare("named-making", text)
    os.makedirs("runs")
    before = set(os.listdir("."))
    errors = os.path.join(BASE, "named-making-errors.txt")
    env = dict(os.environ, TMPDIR=os.path.join(folder, "runs"), LD_PRELOAD=shim, CORVANE_TEST_HOLD_MAKING="3")
    with open(errors, "wb") as err_file:
        process = subprocess.Popen([TESSEL, "-mem", TINY, "-f", "list.txt"], stdout=subprocess.DEVNULL,
                                   stderr=err_file, env=env)
        deadline = time.monotonic() + 60
        while (b"making a run file" not in read_bytes(errors) and process.poll() is None and
               time.monotonic() < deadline):
            time.sleep(0.01)
        check(b"making a run file" in read_bytes(errors), what + ": no run file was made")
        process.send_signal(signal.SIGTERM)
        status = process.wait(timeout=120)
    check_equal(status, -signal.SIGTERM, what + ": exit status")
    check_equal(os.listdir("runs"), [], what + ": files left in the run folder")
    check_equal(sorted(set(os.listdir(".")) - before - {"t.txt.log"}), [], what + ": files left behind")

    # A name that cannot be removed: the text fails with an error that names
    # the file, which stays (the shim fails every removal of it, at exit too).
    what = "a name that cannot be removed"
    folder = prepare("named-kept", text)
    os.makedirs("runs")
    env = dict(os.environ, TMPDIR=os.path.join(folder, "runs"), LD_PRELOAD=shim,
               CORVANE_TEST_FAIL_UNLINK=str(errno.EIO))
    status, out, _ = run_program([TESSEL, "-mem", TINY, "-f", "list.txt"], env=env)
    check_equal(status, 1, what + ": exit status")
    # One file for each thread that spilled.
    left = os.listdir("runs")
    check(left and all(name.startswith("corvane-runs-") for name in left), what + ": the files left %r" % left)
    check(any("ERROR: The run file of the pair counts " + os.path.join(folder, "runs", name) +
              " was made but could not be removed. (Input/output error)\n" in out for name in left),
          what + ": no error naming the file\n" + out[-600:])
    for name in left:
        os.remove(os.path.join("runs", name))


def run_files_of(pid, folder):
    """The descriptors of process `pid` that hold files in `folder` without
    a name: its run files."""
    found = []
    for entry in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, entry))
        except OSError:
            continue
        if target.startswith(folder + "/") and target.endswith(" (deleted)"):
            found.append("/proc/%d/fd/%s" % (pid, entry))
    return found


def test_damaged():
    """Run files changed while the merge is about to read them (the
    preloaded shim stops the process at its first read of one): 1 MB of
    0xFF over each, or one bit flipped in the middle of each, fail the text
    with an error naming the run files' folder, exit status 1, the text's
    earlier outputs kept as they were, nothing left beside them or in the
    run files' folder; never a crash, never counts that differ with exit
    status 0."""
    shim = sys.argv[5]
    text = budget_text(60000)
    folder = prepare("damaged", text)
    status, _, _ = run_program([TESSEL, "-f", "list.txt"])
    check_equal(status, 0, "earlier outputs: exit status")
    earlier = outputs(folder)
    runs = os.path.join(BASE, "damaged-runs")
    os.makedirs(runs)
    before = set(os.listdir("."))

    def ones(path):
        with open(path, "r+b") as f:
            f.write(b"\xff" * (1 << 20))

    def one_bit(path):
        with open(path, "r+b") as f:
            size = f.seek(0, os.SEEK_END)
            f.seek(size // 2)
            byte = f.read(1)[0]
            f.seek(size // 2)
            f.write(bytes([byte ^ 0x10]))

    for what, damage in (("1 MB of 0xFF", ones), ("one bit flipped", one_bit)):
        env = dict(os.environ, TMPDIR=runs, LD_PRELOAD=shim)
        console = os.path.join(BASE, "damaged-console.txt")
        errors = os.path.join(BASE, "damaged-errors.txt")
        with open(console, "wb") as out_file, open(errors, "wb") as err_file:
            process = subprocess.Popen([TESSEL, "-mem", TINY, "-f", "list.txt"], stdout=out_file, stderr=err_file,
                                       env=env)
            _, wait_status = os.waitpid(process.pid, os.WUNTRACED)
            if os.WIFSTOPPED(wait_status):
                damaged = run_files_of(process.pid, runs)
                check(len(damaged) > 0, what + ": no run file open")
                for path in damaged:
                    damage(path)
                os.kill(process.pid, signal.SIGCONT)
                _, wait_status = os.waitpid(process.pid, 0)
            else:
                check(False, what + ": the run never read a run file")
        status = os.waitstatus_to_exitcode(wait_status)
        out = read_bytes(console).decode("utf-8", "replace")
        err = read_bytes(errors).decode("utf-8", "replace")
        testkit.check_no_sanitizer_report(err, [what])
        check_equal(status, 1, what + ": exit status\n" + out[-800:] + err[-800:])
        check("Merging the pair counts of " in out, what + ": the merge never started")
        check("ERROR: The run files of the pair counts in " + runs +
              " were damaged: they no longer hold what was written." in out,
              what + ": no error naming the run files' folder\n" + out[-800:])
        got = outputs(folder)
        check_equal(sorted(got), sorted(earlier), what + ": the files in the output folder")
        for file_name in earlier:
            check(got.get(file_name) == earlier[file_name], what + ": " + file_name + " changed")
        check_equal(sorted(set(os.listdir(".")) - before - {"t.txt.log"}), [], what + ": files left behind")
        check_equal(os.listdir(runs), [], what + ": files left in the run folder")


def test_address_limit():
    """Under an address-space limit and without -mem, the budget is half of
    what the limit leaves once the threads that filter and count have their
    stacks; the threads share one malloc arena, whose reservations per thread
    (64 MB each) would otherwise take the limit. A 2.6 MB text of many pairs
    under `ulimit -v 400000` completes as it does without the limit (each
    thread with an arena of its own, it ran out of memory)."""
    rng = random.Random(50)
    kinds = ["w%d" % i for i in range(20000)]
    text = "".join(" ".join(rng.choice(kinds) for _ in range(10)) + ".\n" for _ in range(40000))
    free = prepare("address-free", text.encode())
    status, _, _ = run_program([TESSEL, "-f", "list.txt"])
    check_equal(status, 0, "no limit: exit status")
    want = outputs(free)
    limited = prepare("address-limited", text.encode())
    status, out, _ = run_program(["/bin/sh", "-c", 'ulimit -v 400000 && exec "$0" "$@"', TESSEL, "-f", "list.txt"])
    check_equal(status, 0, "ulimit -v 400000: exit status (%s)" % out[-200:])
    chosen = re.findall(r"^Memory budget: ([0-9]+) MB \(half of the address-space limit\)$", out, re.M)
    check(len(chosen) == 1 and 0 < int(chosen[0]) < 400000 // 1024 // 2, "ulimit -v 400000: the budget %r" % chosen)
    got = outputs(limited)
    check_equal(sorted(got), sorted(want), "ulimit -v 400000: the files written")
    for file_name in want:
        check(got.get(file_name) == want[file_name], "ulimit -v 400000: " + file_name + " differs")


GROUPS = {
    "identity": test_identity,
    "refused": test_refused,
    "stop": test_stop,
    "files": lambda: (test_full_folder(), test_beside_outputs()),
    "stream": test_stream,
    "passes": test_passes,
    "addresslimit": test_address_limit,
    "named": test_named,
    "damaged": test_damaged,
}

if __name__ == "__main__":
    GROUPS[sys.argv[3]]()
    sys.exit(report())
