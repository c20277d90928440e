#!/usr/bin/env python3
"""A read that fails is an error, never the end of the input: every console
program and every bridge, given inputs of some 40 MB where memory runs out
while it reads them, ends with a clear "out of memory" error and the status
of a failed run (1, or the bridge's error lines), and every output it would
have written keeps its earlier bytes, with no temporary left beside it.

Every console program first runs its usage text (or its questions) under
every limit from the least its loader needs to past the least the usage text
needs, in steps of sixteen pages: it ends with status 0 or 1, never an abort,
and says that memory ran out below that least.

The console programs run under `ulimit -v`, each under limits of its own:
from the least address space its own usage text needs (found by halving to
a page) up in steps of three pages for 156 KB, where memory runs out as the input
is opened or its encoding looked up, and that least space plus 16 MB, which
leaves no room for a 40 MB input; the test fails if a program gets through
one. Tessel also counts a text of some 2 MB under limits that leave room for
the text but not for the stack of a worker thread. The bridges run in one JVM (which reserves gigabytes of address space
and cannot live under `ulimit -v`) with AllocationLimit.so preloaded, which
fails every allocation above 16 MB, as the growth of a 40 MB text asks for;
then once more with the encoding conversion failing to open for want of
memory, which every bridge that converts its input must name as memory.

Usage: failed_reads_test.py console BIN_DIR
       failed_reads_test.py bridges JAVA CLASSES LIBRARIES ALLOCATION_LIMIT_SO"""

import os
import re
import resource
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import jvmrun  # noqa: E402
from testkit import check, check_equal, read_bytes, report, write_bytes  # noqa: E402

MB = 1 << 20
SIZE = 40 * MB
EARLIER = b"earlier output\r\n"
OUT_OF_MEMORY = "Out of memory"


# ---- Inputs of SIZE bytes, each record a line of its own.

def lines(header, record, size=SIZE):
    """`header`, then the lines record(0), record(1), ... of about 1 MB,
    repeated to `size` bytes: a read must hold them all, whatever they say."""
    block = []
    total = 0
    while total < MB:
        block.append(record(len(block)))
        total += len(block[-1])
    return header + b"".join(block) * (size // total + 1)


def word(i):
    return b"w%d" % (i % 50000)


def make_inputs():
    write_bytes("text.txt", lines(b"", lambda i: b"%s %s %s the %s\n" % (word(i), word(7 * i), word(3 * i), word(i + 1))))
    write_bytes("dated.txt", lines(b"", lambda i: b"Diary, %s %d, %d: %s %s\n" % (
        (b"January", b"March", b"June")[i % 3], 1 + i % 28, 1990 + i % 20, word(i), word(5 * i))))
    write_bytes("net.wtg", lines(b"WORD ID FREQUENCY\n", lambda i: b"w%d %d %d\n" % (i, i + 1, 3 + i % 9)))
    write_bytes("net.ptg", lines(b"WORD 1 WORD 2 FREQUENCY\n",
                                 lambda i: b"%d %d %d\n" % (1 + i % 90000, 1 + (i * 7 + 1) % 90000, 3 + i % 5)))
    write_bytes("a.pr", lines(b"WORD 1 WORD 2 FREQUENCY\n", lambda i: b"w%d v%d %d\n" % (i, i % 977, 3 + i % 7)))
    write_bytes("b.pr", b"WORD 1 WORD 2 FREQUENCY\nw1 v1 4\nw2 v2 5\n")
    write_bytes("a.wrd", lines(b"WORD FREQUENCY\n", lambda i: b"w%d %d\n" % (i, 3 + i % 9)))
    write_bytes("b.wrd", b"WORD FREQUENCY\nw1 4\nw2 5\n")
    write_bytes("big.net", lines(b"*Vertices 2\n1 \"a\"\n2 \"b\"\n*Arcs\n", lambda i: b"1 2 %d\n" % (3 + i % 7)))
    write_bytes("small.net", b"*Vertices 2\n1 \"a\"\n2 \"b\"\n*Arcs\n1 2 4\n")
    # One line of SIZE bytes: a reader that takes a line at a time must hold it.
    write_bytes("one-line.wtg", b"x" * SIZE)
    write_bytes("list.txt", b"text.txt\n")
    write_bytes("nets.txt", b"net.wtg\n")


# Every console program: its command on the large inputs, the outputs it
# would write, and the standard input its questions take.
CONSOLE = [
    ("Tessel", ["-f", "list.txt"], ["text.wtg", "text.wrd", "text.ptg", "text.pr"], None),
    ("Chronocut", ["--paragraph", "--months", "3", "--start", "1990-01-01", "--end", "2010-12-31",
                   "--input", "dated.txt", "--output", "marked.txt", "--select", "select.txt"],
     ["marked.txt", "select.txt"], None),
    ("Namefind", ["text.txt", "names.txt"], ["names.txt"], None),
    ("Relaymap", ["-s", "w1", "-t", "w2", "-f", "nets.txt"], ["net.relaymap.txt"], None),
    ("Vantor", ["--pr1", "a.pr", "--pr2", "b.pr", "-p", "10", "--seed", "1"], [], None),
    ("Ordmesh", ["w1", "a.pr", "a-extract.net"], ["a-extract.net"], None),
    ("VtxExport", ["net.wtg", "vtx.csv"], ["vtx.csv"], None),
    ("ArcExport", ["a.pr", "arc.csv"], ["arc.csv"], None),
    ("OrdmeshExport", ["big.net"], ["VTX_big.csv", "ARC_big.csv"], None),
    ("DevscoreWord", ["a.wrd", "b.wrd", "words.txt"], ["words.txt"], None),
    ("DevscorePair", ["a.pr", "b.pr", "pairs.txt"], ["pairs.txt"], None),
    ("DevscorePairNet", ["big.net", "small.net", "nets-z.txt"], ["nets-z.txt"], None),
    ("InputAudit", [], [], b"one-line.wtg\nnone\nnone\nnone\n"),
]

# The least address space in which a program shows its usage or help text.
USAGE = {"Tessel": ["-h"], "Relaymap": ["-h"], "Chronocut": ["-h"], "Vantor": ["-h"], "OrdmeshExport": ["none.net"]}


def limited(kilobytes):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024, kilobytes * 1024))
    return apply


def run_limited(command, kilobytes, stdin=None):
    done = subprocess.run(command, input=stdin if stdin is not None else b"", capture_output=True,
                          preexec_fn=limited(kilobytes), timeout=300)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def usage_command(program, stdin):
    return [program] + USAGE.get(os.path.basename(program), []), None if stdin is None else b"none\n" * 4


def least_limit(command, stdin, passes, low=1024, high=1024 * 1024):
    """Halves the range down to a page: the least limit (KB) at which a run
    of `command` passes (passes(status, out, err))."""
    while high - low > 4:
        middle = (low + high) // 2
        if passes(*run_limited(command, middle, stdin)):
            high = middle
        else:
            low = middle
    return high


def startup_limit(program, stdin):
    """The least limit (KB) at which the usage run (or the questions answered
    "none") ends normally: status 0 or 1, no signal, memory enough."""
    command, stdin = usage_command(program, stdin)
    return least_limit(command, stdin, lambda status, out, err: status in (0, 1) and OUT_OF_MEMORY not in out + err)


def check_start_sweep(program, stdin):
    """From the least limit at which the loader maps the program (below it
    the loader refuses, status 127) to past the least limit of its usage
    run, in steps of sixteen pages (the gap where they aborted was wider):
    every run ends with status 0 or 1, never
    with a signal or an abort (above 128), and says that memory ran out
    where the usage text had no room; returns the least limit of the usage
    run. Before, just above the loader's need
    the programs died with "terminate called without an active exception"
    (status 134): a library's set-up ran out of memory, and with it the
    room the runtime keeps for throwing that error."""
    command, stdin = usage_command(program, stdin)
    name = os.path.basename(program)
    start = startup_limit(program, stdin)
    # The loader's need lies a little below: the programs need some 1 MB
    # beyond it to start.
    loaded = least_limit(command, stdin, lambda status, out, err: status != 127, max(1024, start - 8192), start)
    for limit in range(loaded, start + 64, 64):
        status, out, err = run_limited(command, limit, stdin)
        what = f"{name} under ulimit -v {limit} (loaded from {loaded}, usage from {start})"
        check(status in (0, 1), f"{what}: exit status {status}\n{out[-500:]}{err[-500:]}")
        if limit < start:
            check(OUT_OF_MEMORY in out + err, f"{what}: says memory ran out\n{out[-500:]}{err[-500:]}")
    return start


def temporaries():
    """The temporaries of outputs in the folder (".name.<pid>-<n>-<x>.tmp")."""
    return sorted(name for name in os.listdir(".") if re.fullmatch(r"\..+\.[0-9]+-[0-9]+-[0-9a-f]+\.tmp", name))


def check_failed_run(command, limit, outputs, stdin, what):
    """Runs `command` under the limit: it must fail (the limit leaves no room
    for its input), say that memory ran out, and leave its outputs as they
    were."""
    for output in outputs:
        write_bytes(output, EARLIER)
    status, out, err = run_limited(command, limit, stdin)
    what = f"{what} under ulimit -v {limit}"
    check_equal(status, 1, f"{what}: exit status (the limit must make reading fail)\n{out[-2000:]}{err[-2000:]}")
    check(OUT_OF_MEMORY in out + err, f"{what}: says memory ran out\n{out[-2000:]}{err[-2000:]}")
    for output in outputs:
        check_equal(read_bytes(output), EARLIER, f"{what}: {output} keeps its earlier bytes")
    check_equal(temporaries(), [], f"{what}: no temporary left")


def test_console(bin_dir):
    make_inputs()
    for name, args, outputs, stdin in CONSOLE:
        program = os.path.join(bin_dir, name)
        start = check_start_sweep(program, stdin)
        for limit in list(range(start, start + 168, 12)) + [start + 16 * 1024]:
            check_failed_run([program] + args, limit, outputs, stdin, name)

    # A text read whole, whose filter stages and counters then want threads
    # (on more than one processor) that have no room for their stacks.
    write_bytes("mid.txt", lines(b"", lambda i: b"%s %s. %s\n" % (word(i), word(3 * i), word(7 * i)), 2 * MB))
    write_bytes("mid-list.txt", b"mid.txt\n")
    tessel = os.path.join(bin_dir, "Tessel")
    start = startup_limit(tessel, None)
    for extra in (3, 5, 7, 9):
        check_failed_run([tessel, "-f", "mid-list.txt"], start + extra * 1024,
                         ["mid.wtg", "mid.wrd", "mid.ptg", "mid.pr"], None, "Tessel on a 2 MB text")
    return report()


# Every bridge: its library, class, option and log exchange files, options
# on the large inputs, and the outputs it would write.
BRIDGES = [
    # A text that Tessel counts once is read as a stream, in a few small
    # blocks; one whose cleaned copy is written too is read whole.
    ("tessellib", "tessel.TXEngine", ".tmp_tx_file.tmp", ".log_tx_file.tmp",
     ["sourcefilepath text.txt", "outputclean true"],
     ["text.wtg", "text.wrd", "text.ptg", "text.pr", "text_clean.txt"]),
    ("chronocutlib", "utilities.chronocut.Engine", ".tmp_chronocut_file.tmp", ".log_chronocut_file.tmp",
     ["paragraph=", "input=dated.txt", "output=marked.txt", "select=select.txt", "months=3",
      "start=1990-01-01", "end=2010-12-31"], ["marked.txt", "select.txt"]),
    ("auxlib", "utilities.namefind.Engine", ".tmp_namefind_file.tmp", ".log_namefind_file.tmp",
     ["infilepath text.txt", "outlistfilepath names.txt"], ["names.txt"]),
    ("relaymaplib", "relaymap.Engine", ".tmp_relaymap_file.tmp", ".log_relaymap_file.tmp",
     ["wtgfilepath net.wtg", "ptgfilepath net.ptg", "seedword w1", "targetword w2"], ["net.wtg.relaymap.txt"]),
    ("vantorlib", "vantor.VXEngine", ".tmp_vx_file.tmp", ".log_vx_file.tmp",
     ["pr1=a.pr", "pr2=b.pr", "permute=10", "seed=1", "output=vantor.txt"], []),
    ("morphlib", "conversion.Engine", ".tmp_convert_file.tmp", ".log_convert.tmp",
     ["type arcexport", "infile a.pr", "outfile arc.csv"], ["arc.csv"]),
    ("devscorelib", "devscore.DVEngine", ".tmp_dv_file.tmp", ".log_dv.tmp",
     ["type pair", "file1 a.pr", "file2 b.pr", "out pairs.txt"], ["pairs.txt"]),
]


def run_bridges(java, classes, libraries, allocation_limit, bridges, what):
    """Runs the calls of `bridges` in one JVM with AllocationLimit.so
    preloaded: each must log an error that names memory and keep its
    outputs' earlier bytes."""
    for name in ("calls.txt", "calls"):
        if os.path.isdir(name):
            shutil.rmtree(name)
        elif os.path.exists(name):
            os.remove(name)
    call_list = []
    for library, engine, option_file, log_file, options, outputs in bridges:
        call_list += [f"{library} {engine} {option_file} {log_file}"] + options + [""]
        for output in outputs:
            write_bytes(output, EARLIER)
    write_bytes("call-list.txt", "\n".join(call_list))
    preload = allocation_limit + (":" + os.environ["LD_PRELOAD"] if os.environ.get("LD_PRELOAD") else "")
    done, problems = jvmrun.run_jvm(java, classes, "BridgeCalls", [libraries, "call-list.txt"], ".",
                                    preload=preload, timeout=600)
    check(not problems, f"{what}: the JVM ran the calls: {problems}")
    results = read_bytes("calls.txt").decode().split() if os.path.exists("calls.txt") else []
    results = results[1::2]
    check_equal(len(results), len(bridges), f"{what}: every call ran: {done.stdout}{done.stderr}")
    for n, (library, _, _, _, _, outputs) in enumerate(bridges):
        if n >= len(results):
            break
        log = read_bytes(os.path.join("calls", f"{n}.log")).decode("utf-8", "replace")
        # The error is in the call's log; what the call returns is the bridge's own rule.
        check(any(line.startswith("e ") and OUT_OF_MEMORY in line for line in log.split("\n")),
              f"{what}, {library}: an error line says memory ran out\n{log}")
        for output in outputs:
            check_equal(read_bytes(output), EARLIER, f"{what}, {library}: {output} keeps its earlier bytes")
    check_equal(temporaries(), [], f"{what}: no temporary left")


def test_bridges(java, classes, libraries, allocation_limit):
    make_inputs()
    os.environ["CORVANE_TEST_ALLOCATION_LIMIT"] = str(16 * MB)
    run_bridges(java, classes, libraries, allocation_limit, BRIDGES, "allocations above 16 MB")
    # Tessel takes an ASCII text as it is, without a conversion.
    os.environ["CORVANE_TEST_ALLOCATION_LIMIT"] = "0"
    os.environ["CORVANE_TEST_ICONV_WITHOUT_MEMORY"] = "1"
    run_bridges(java, classes, libraries, allocation_limit, [b for b in BRIDGES if b[0] != "tessellib"],
                "no memory for a conversion")
    return report()


if __name__ == "__main__":
    if sys.argv[1] == "console":
        sys.exit(test_console(sys.argv[2]))
    sys.exit(test_bridges(*sys.argv[2:6]))
