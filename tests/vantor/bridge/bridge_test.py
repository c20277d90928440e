#!/usr/bin/env python3
"""End-to-end test of vantorlib: a real JVM (-Xcheck:jni) loads the library
through the test host classes and runs comparisons as a Java application
would. Runs in the current (scratch) folder."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bridgekit  # noqa: E402
import pipefeed  # noqa: E402
from bridgekit import Bridge, progress, questions, results  # noqa: E402
from testkit import check, check_equal, read_bytes, report  # noqa: E402

FIRST = ("WORD 1  WORD 2  FREQUENCY\r\n"
         "alpha   beta    0000000005\r\n"
         "beta    gamma   0000000003\r\n"
         "gamma   alpha   0000000001\r\n"
         "delta   alpha   0000000007\r\n")
# Lined up by key: x = (5, 0, 3, 7, 1), y = (4, 6, 1, 0, 2); numpy.corrcoef
# gives r = -0.6018.
SECOND = ("WORD 1  WORD 2  FREQUENCY\r\n"
          "alpha   beta    0000000004\r\n"
          "beta    gamma   0000000001\r\n"
          "gamma   alpha   0000000002\r\n"
          "alpha   delta   0000000006\r\n")
TIMING = re.compile(r"i The program processed the data in [0-9.e+-]+ minutes\.$")
OPTION_FILE = ".tmp_vx_file.tmp"
LOG_FILE = ".log_vx_file.tmp"


# A record whose weight cannot be read, on line 3.
BROKEN = FIRST.replace("0000000003", "2e308")


def prepare(folder, options):
    """A folder with the pair files and, unless options is None, the option file."""
    return bridgekit.prepare_folder(folder, [("a.pr", FIRST), ("b.pr", SECOND), ("broken.pr", BROKEN)], OPTION_FILE,
                                    options)


def exchange_lines(folder):
    return bridgekit.exchange_lines(folder, LOG_FILE)


def console(vantor, folder, args):
    done = subprocess.run([vantor] + args, cwd=folder, capture_output=True, timeout=300)
    check(done.returncode == 0, f"console Vantor exited {done.returncode}")
    return done.stdout.decode("utf-8")


def test_run_matches_console_program(bridge, vantor):
    folder = prepare("run", "pr1=a.pr\npr2=b.pr\npermute=1000\nseed=9\noutput=result.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "run: results")
    text = console(vantor, folder, ["--pr1", "a.pr", "--pr2", "b.pr", "-p", "1000", "--seed", "9"])
    check(text.startswith("\nNetworks compared:\n"), f"run: console text {text!r}")

    # The log exchange file holds the console's lines with their level
    # prefixes, then the timing line of level 1.
    log = exchange_lines(folder)
    shown = [line for line in text.split("\n") if line]
    prefixes = ["c "] * 4 + ["i "] * 3
    check_equal(log[:-1], [p + line for p, line in zip(prefixes, shown)], "run: log exchange lines")
    check(len(log) == 8 and TIMING.match(log[-1]) is not None, f"run: timing line {log[-1:]}")

    # The output file gets the console's text in the suite's CR LF form.
    check_equal(read_bytes(os.path.join(folder, "result.txt")), text.replace("\n", "\r\n").encode("utf-8"),
                "run: output file")

    # A question before reading, one after, one per block of 20 but the last.
    check_equal(questions(lines), 51, "run: questions")
    values = progress(lines)
    check_equal(len(values), 49, "run: progress count")
    check(all(abs(v - 0.02 * k) < 1e-6 for k, v in enumerate(values)), f"run: progress values {values}")


def test_cancellation(bridge):
    options = "pr1=a.pr\npr2=b.pr\npermute=200\n"
    header = ["c Networks compared:", "c    a.pr", "c    b.pr"]
    # Question 1 before reading, 2 after, 3 and on before each block.
    for k, expected_log, reported in ((1, [], 0), (2, header, 0), (3, header, 0), (6, header, 3)):
        folder = prepare(f"cancel-{k}", options)
        lines, _ = bridge.run(folder, cancel_at=k)
        check_equal(results(lines), [0], f"cancel {k}: results")
        check_equal(questions(lines), k, f"cancel {k}: questions")
        check_equal(len(progress(lines)), reported, f"cancel {k}: progress reports")
        check_equal(exchange_lines(folder), expected_log + ["w Processing was stopped."], f"cancel {k}: log")


def test_host_without_callbacks(bridge):
    folder = prepare("plain", "pr1=a.pr\npr2=b.pr\npermute=100\n")
    lines, _ = bridge.run(folder, harness="plain")
    check_equal(results(lines), [0], "plain: results")
    log = exchange_lines(folder)
    check(any(line.startswith("i Computed probability : ") for line in log), f"plain: {log}")


def test_option_errors(bridge):
    cases = [
        ("unregistered", "pr1=a.pr\ncolour=red\npr2=b.pr\n", ["e unrecognised option 'colour'"]),
        ("bad count", "pr1=a.pr\npr2=b.pr\npermute=many\n", ["e the argument ('many') for option 'permute' is invalid"]),
        ("name without value", "pr1=a.pr\npr2=b.pr\nhelp\n",
         ["e the options configuration file contains an invalid line 'help'"]),
        ("output refused", "pr1=a.pr\npr2=b.pr\noutput=./a.pr\n",
         ["e Output ./a.pr would overwrite the input file a.pr."]),
        # The log handler on the output cannot be made: the call ends unlogged.
        ("output in no folder", "pr1=a.pr\npr2=b.pr\noutput=no/such/folder/out.txt\n", []),
    ]
    for name, options, log in cases:
        folder = prepare(name.replace(" ", "-"), options)
        lines, _ = bridge.run(folder)
        check_equal(results(lines), [1], f"{name}: results")
        check_equal(questions(lines), 0, f"{name}: questions")
        check_equal(exchange_lines(folder), log, f"{name}: log")
    check_equal(read_bytes(os.path.join("output-refused", "a.pr")), FIRST.encode(), "output refused: input kept")


def test_pipes(bridge):
    """A pair file that is a FIFO reads whole, like the file it carries.
    (Before, the library read it as an empty network and logged r 0.000.)
    The same FIFO named twice is read once instead of waiting for a second
    writer."""
    options = "pr1=%s\npr2=%s\npermute=200\nseed=3\n"
    for name, pr1, pr2, same_as in (("fifo", "a.pr", "fifo.pr", ("a.pr", "b.pr")),
                                    ("fifo-twice", "fifo.pr", "./fifo.pr", ("b.pr", "b.pr"))):
        files = prepare(name + "-files", options % same_as)
        lines, _ = bridge.run(files)
        check_equal(results(lines), [0], f"{name}: results of the files")
        want = [line for line in exchange_lines(files) if not TIMING.match(line)]
        check_equal(want[1:3], ["c    " + same_as[0], "c    " + same_as[1]], f"{name}: names of the files")
        want[1:3] = ["c    " + pr1, "c    " + pr2]

        folder = prepare(name, options % (pr1, pr2))
        with pipefeed.Fifo(os.path.join(folder, "fifo.pr"), read_bytes(os.path.join(folder, "b.pr"))):
            try:
                lines, _ = bridge.run(folder)
            except subprocess.TimeoutExpired:
                check(False, f"{name}: the call did not end")
                continue
        check_equal(results(lines), [0], f"{name}: results")
        log = [line for line in exchange_lines(folder) if not TIMING.match(line)]
        check_equal(log, want, f"{name}: log as with the files")


def test_write_plan(bridge):
    """No file of a call may overwrite a file it reads, the system log or
    another of its files: the output, and the log exchange file, are checked
    before the output is opened and before anything is compared. A clash ends
    the call with result 1, as an output that cannot be created does, and one
    "e " line naming both files. (Before, only an output that named a pair
    file was refused; an output on the option file, the log exchange file or
    the system log emptied it, and a log exchange file linked to a pair file
    was compared as that network.)"""
    state_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    cases = [
        # (folder, output, link made first (name, target), expected line)
        ("output-link", "out.txt", ("out.txt", "b.pr"), "e Output out.txt would overwrite the input file b.pr."),
        ("output-option-file", OPTION_FILE, None,
         f"e Output {OPTION_FILE} would overwrite the option file {OPTION_FILE}."),
        ("output-log-exchange-file", LOG_FILE, None,
         f"e Output {LOG_FILE} would overwrite the log exchange file {LOG_FILE}."),
        ("output-system-log", state_log, None, f"e Output {state_log} would overwrite the system log {state_log}."),
        # The library opens the log exchange file when the call starts, before
        # the options name the pair files, so the text behind the link is gone
        # by then: the call refuses instead of comparing what is left.
        ("log-exchange-link", "", (LOG_FILE, "b.pr"),
         f"e Log exchange file {LOG_FILE} would overwrite the input file b.pr."),
    ]
    for name, output, link, expected in cases:
        options = f"pr1=a.pr\npr2=b.pr\npermute=100\noutput={output}\n"
        folder = prepare(name, options)
        if link:
            os.symlink(link[1], os.path.join(folder, link[0]))
        system_log = read_bytes(state_log) if os.path.exists(state_log) else b""
        lines, _ = bridge.run(folder)
        check_equal(results(lines), [1], f"{name}: results")
        check_equal(questions(lines), 0, f"{name}: questions")
        check_equal(exchange_lines(folder), [expected], f"{name}: log")
        check_equal(read_bytes(os.path.join(folder, "a.pr")), FIRST.encode(), f"{name}: first pair file kept")
        if link != (LOG_FILE, "b.pr"):
            check_equal(read_bytes(os.path.join(folder, "b.pr")), SECOND.encode(), f"{name}: second pair file kept")
        check_equal(read_bytes(os.path.join(folder, OPTION_FILE)), options.encode(), f"{name}: option file kept")
        check(read_bytes(state_log).startswith(system_log), f"{name}: system log kept")


def test_missing_option_file(bridge):
    folder = prepare("missing", None)
    lines, _ = bridge.run(folder, calls=2)
    check_equal(results(lines), [1, 1], "missing: results")
    log = exchange_lines(folder)
    check_equal(log, ["e Problem with option file : Failed to open file", "\tFilename: .tmp_vx_file.tmp"],
                "missing: log")


def test_options_and_engine_errors(bridge):
    cases = [
        # A byte-order mark, blanks around "=", a comment, "help" accepted.
        ("accepted", b"\xef\xbb\xbfpr1 = a.pr\r\n# a comment\r\n\r\npr2=b.pr\r\nhelp=\r\npermute=0\r\noutput=\r\n",
         ["c Networks compared:", "c    a.pr", "c    b.pr", "c Number of random permutations performed: 0",
          "i Pearson Correlation: -0.602", "i Number of permutations resulting in higher correlation: 0",
          "i Computed probability : n/a (no permutations)"]),
        ("missing pair file", "pr1=a.pr\npr2=nowhere.pr\n",
         ["c Networks compared:", "c    a.pr", "c    nowhere.pr", "e Failed to open file", "\tFilename: nowhere.pr"]),
        ("no second file", "pr1=a.pr\n", ["e Missing second input file."]),
        ("unreadable weight", "pr1=broken.pr\npr2=b.pr\n",
         ["c Networks compared:", "c    broken.pr", "c    b.pr",
          "e Problem with pair file : The weight in line 3 could not be read.", "\tFilename: broken.pr",
          "\tText: 2e308"]),
        ("negative count", "pr1=a.pr\npr2=b.pr\npermute=-5\n", ["e Number of permuteations can't be negative."]),
    ]
    for name, options, expected in cases:
        folder = prepare(name.replace(" ", "-"), options)
        lines, _ = bridge.run(folder)
        check_equal(results(lines), [0], f"{name}: results")
        log = [line for line in exchange_lines(folder) if not TIMING.match(line)]
        check_equal(log, expected, f"{name}: log")
        extra = sorted(set(os.listdir(folder)) - {"a.pr", "b.pr", "broken.pr", OPTION_FILE, LOG_FILE, "harness.txt"})
        check_equal(extra, [], f"{name}: files written")


def test_undefined_correlation(bridge):
    """A network without pairs, like the pair file Tessel writes for an empty
    period, has no variance: the library logs n/a and the warning where it
    logs results, runs no permutation, and still returns 0."""
    period = "\ufeffWORD 1  WORD 2  FREQUENCY\r\n"
    folder = bridgekit.prepare_folder("undefined", [("a.pr", FIRST), ("period.pr", period)], OPTION_FILE,
                                      "pr1=a.pr\npr2=period.pr\npermute=1000\noutput=result.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "undefined: results")
    check_equal(questions(lines), 2, "undefined: questions")
    check_equal(progress(lines), [], "undefined: progress")
    warning = "The weights of the second network have no variance, so the correlation is not defined."
    log = exchange_lines(folder)
    check_equal(log[:-1], ["c Networks compared:", "c    a.pr", "c    period.pr",
                           "c Number of random permutations performed: 0", "i Pearson Correlation: n/a",
                           "i Number of permutations resulting in higher correlation: 0",
                           "i Computed probability : n/a", "w " + warning], "undefined: log exchange lines")
    check(len(log) == 9 and TIMING.match(log[-1]) is not None, f"undefined: timing line {log[-1:]}")
    check_equal(read_bytes(os.path.join(folder, "result.txt")).decode("utf-8"),
                "\r\nNetworks compared:\r\n   a.pr\r\n   period.pr\r\n"
                "Number of random permutations performed: 0\r\n\r\nPearson Correlation: n/a\r\n"
                "Number of permutations resulting in higher correlation: 0\r\nComputed probability : n/a\r\n"
                "\r\n" + warning + "\r\n", "undefined: output file")


def test_repeated_calls(bridge):
    folder = prepare("repeated", "pr1=a.pr\npr2=b.pr\npermute=30\nseed=1\n")
    lines, _ = bridge.run(folder, calls=3)
    check_equal(results(lines), [0, 0, 0], "repeated: results")
    # Each call empties the exchange file: one call's lines, not three.
    check_equal(len(exchange_lines(folder)), 8, "repeated: log of the last call only")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(read_bytes(system_log).count(b"---New Log---") >= 3, "repeated: one system-log start per call")


def test_system_log_kept_out(bridge):
    """A system log that is a link to a pair file of the call is not written:
    the pair file stays as it was, and the call compares as without it."""
    folder = prepare("log-link", "pr1=a.pr\npr2=b.pr\npermute=30\nseed=1\n")
    lines, _ = bridge.run(folder)
    expected = [line for line in exchange_lines(folder) if not TIMING.match(line)]
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    os.remove(system_log)
    os.symlink(os.path.abspath(os.path.join(folder, "b.pr")), system_log)
    lines, _ = bridge.run(folder)
    os.remove(system_log)
    check_equal(results(lines), [0], "log link: results")
    check_equal(read_bytes(os.path.join(folder, "b.pr")).decode(), SECOND, "log link: the pair file as it was")
    check_equal([line for line in exchange_lines(folder) if not TIMING.match(line)], expected,
                "log link: the call's log")


def main():
    args = bridgekit.parse_bridge_arguments("library", "vantor")
    bridge = Bridge(args)

    bridgekit.check_one_export(args.library, "Java_vantor_VXEngine_runCpp")
    test_run_matches_console_program(bridge, args.vantor)
    test_cancellation(bridge)
    test_host_without_callbacks(bridge)
    test_option_errors(bridge)
    test_pipes(bridge)
    test_write_plan(bridge)
    test_missing_option_file(bridge)
    test_options_and_engine_errors(bridge)
    test_undefined_correlation(bridge)
    test_repeated_calls(bridge)
    test_system_log_kept_out(bridge)

    return report("all bridge checks passed")


if __name__ == "__main__":
    sys.exit(main())
