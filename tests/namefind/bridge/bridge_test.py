#!/usr/bin/env python3
"""End-to-end test of auxlib: a real JVM (-Xcheck:jni) loads the library
through the test host classes and runs Namefind as a Java application would.
Runs in the current (scratch) folder; each case has a folder of its own."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bridgekit  # noqa: E402
import pipefeed  # noqa: E402
from bridgekit import Bridge, progress, questions, results  # noqa: E402
from testkit import check, check_equal, read_bytes, report, write_bytes  # noqa: E402

# Three paragraphs, so three sections to learn and three to search; the last
# line has no line end, so no empty section follows it.
TEXT = ("The report names Orvel Tamber Brenno and Pellut. Later Orvel Tamber Brenno met\r\n"
        "Tamber Brenno and Pellut again.\r\n"
        "\r\n"
        "the ferry Kestrel->Mira left with Pellut.\r\n"
        "\r\n"
        "Nobody saw Orvel Tamber Brenno that day.")
SECTIONS = 3
OPTION_FILE = ".tmp_namefind_file.tmp"
LOG_FILE = ".log_namefind_file.tmp"
LEFT_OUT = 'w Proper noun left out of the replacement list, since "->" separates the sides of a rule: Kestrel->Mira'


def prepare(folder, options, text=TEXT):
    return bridgekit.prepare_folder(folder, [("a.txt", text)], OPTION_FILE, options)


def exchange_lines(folder):
    return bridgekit.exchange_lines(folder, LOG_FILE)


def console(namefind, folder, args):
    done = subprocess.run([namefind] + args, cwd=folder, capture_output=True, timeout=120)
    check_equal(done.returncode, 0, f"console Namefind {args}: exit status")


def check_as_console(namefind, folder, reference, what):
    """The list and the rules the call wrote in `folder` are, byte for byte,
    what the console program writes from a.txt in the fresh folder
    `reference`."""
    reference = prepare(reference, None)
    console(namefind, reference, ["a.txt", "names.txt"])
    console(namefind, reference, ["-r", "a.txt", "rules.txt"])
    for name in ("names.txt", "rules.txt"):
        produced = os.path.join(folder, name)
        check(os.path.exists(produced), f"{what}: {name} missing")
        if os.path.exists(produced):
            check_equal(read_bytes(produced), read_bytes(os.path.join(reference, name)),
                        f"{what}: {name} equals the console program's")


def test_run_matches_console_program(bridge, namefind):
    folder = prepare("run", "infilepath a.txt\noutlistfilepath names.txt\noutrepfilepath rules.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "run: results")
    check_equal(exchange_lines(folder), ["c Input file: a.txt", "c Output list file: names.txt",
                                         "c Output replacement file: rules.txt", LEFT_OUT], "run: log lines")
    check_equal(progress(lines), [0.01], "run: one progress report")
    check_equal(questions(lines), 2 * SECTIONS, "run: one question per section and pass")
    check_as_console(namefind, folder, "console", "run")
    check_equal(read_bytes(os.path.join(folder, "names.txt")),
                b"Kestrel->Mira\r\nOrvel Tamber Brenno\r\nPellut\r\nTamber Brenno\r\n", "run: the list")


def test_cancellation(bridge):
    for k in range(1, 2 * SECTIONS + 1):
        folder = prepare(f"cancel-{k}", "infilepath a.txt\noutlistfilepath names.txt\noutrepfilepath rules.txt\n")
        before = set(os.listdir(folder))
        lines, _ = bridge.run(folder, cancel_at=k)
        check_equal(results(lines), [0], f"cancel {k}: results")
        check_equal(questions(lines), k, f"cancel {k}: questions asked")
        check_equal(exchange_lines(folder)[3:], ["w Processing was stopped."], f"cancel {k}: log lines")
        # The outputs keep what they held (nothing), and no temporary is left.
        check_equal(sorted(set(os.listdir(folder)) - before), [".log_namefind_file.tmp", "harness.txt"],
                    f"cancel {k}: no output written")


def test_host_without_callbacks(bridge):
    folder = prepare("plain", "infilepath a.txt\noutlistfilepath names.txt\n")
    lines, _ = bridge.run(folder, harness="plain")
    check_equal(results(lines), [0], "plain: results")
    check(os.path.exists(os.path.join(folder, "names.txt")), "plain: list missing")


def test_missing_option_file(bridge):
    folder = prepare("missing", None)
    lines, _ = bridge.run(folder, calls=2)
    check_equal(results(lines), [1, 1], "missing option file: results")
    log = exchange_lines(folder)
    check_equal(log, ["e Problem with option file : Failed to open file", "\tFilename: " + OPTION_FILE],
                "missing option file: log lines")
    check_equal(progress(lines), [], "missing option file: no run, no progress")


def test_options(bridge):
    # A mark, names in any case, blanks around names and values, a value with
    # a space inside, an unknown name (ignored without a word), a blank line
    # and a last line without a line end.
    os.makedirs("options")
    with open(os.path.join("options", "my text.txt"), "w", newline="") as f:
        f.write(TEXT)
    options = ("\ufeff  InFilePath   my text.txt  \r\n"
               "foo bar\n"
               "\n"
               "OUTLISTFILEPATH\tmy names.txt")
    with open(os.path.join("options", OPTION_FILE), "wb") as f:
        f.write(options.encode("utf-8"))
    lines, stdout = bridge.run("options")
    check_equal(results(lines), [0], "options: results")
    check_equal(stdout, "", "options: nothing on standard output")
    check_equal(exchange_lines("options"), ["c Input file: my text.txt", "c Output list file: my names.txt"],
                "options: log lines")
    check(os.path.exists(os.path.join("options", "my names.txt")), "options: list missing")
    check_equal(sorted(os.listdir("options")),
                sorted([".log_namefind_file.tmp", OPTION_FILE, "harness.txt", "my names.txt", "my text.txt"]),
                "options: only the list is written")

    folder = prepare("rules-only", "outrepfilepath rules.txt\ninfilepath a.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "rules only: results")
    check(os.path.exists(os.path.join(folder, "rules.txt")), "rules only: rules missing")
    check(not os.path.exists(os.path.join(folder, "names.txt")), "rules only: no list")


def test_engine_failures(bridge):
    # Failures of the work are logged, and the call itself went through.
    folder = prepare("no-input", "infilepath missing.txt\noutlistfilepath names.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "no input: results")
    check_equal(exchange_lines(folder), ["c Input file: missing.txt", "c Output list file: names.txt",
                                         "e Problem with input text : Failed to open file",
                                         "\tFilename: missing.txt"], "no input: log lines")
    check(not os.path.exists(os.path.join(folder, "names.txt")), "no input: nothing written")

    folder = prepare("same-file", "infilepath a.txt\noutrepfilepath ./a.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "same file: results")
    check_equal(exchange_lines(folder)[2:], ["e Problem with output replace : The output would overwrite the "
                                             "input file a.txt.", "\tFilename: ./a.txt"], "same file: log lines")
    check_equal(read_bytes(os.path.join(folder, "a.txt")), TEXT.encode(), "same file: input unchanged")


def test_overwrites(bridge):
    """An output that would land on the other output (under another name or
    through a link), on the log exchange file or on the option file, and an
    input that is the log exchange file: refused before anything is written,
    naming both files; the call itself went through."""
    overwrites = " : The output would overwrite the "
    cases = [
        ("two-names", "outlistfilepath names.txt\noutrepfilepath ./names.txt\n",
         "e Problem with output replace" + overwrites + "output list names.txt.", "./names.txt"),
        ("link", "outlistfilepath names.txt\noutrepfilepath link.txt\n",
         "e Problem with output replace" + overwrites + "output list names.txt.", "link.txt"),
        ("on-the-log", "outlistfilepath " + LOG_FILE + "\n",
         "e Problem with output list" + overwrites + "log exchange file " + LOG_FILE + ".", LOG_FILE),
        ("on-the-options", "outlistfilepath names.txt\noutrepfilepath ./" + OPTION_FILE + "\n",
         "e Problem with output replace" + overwrites + "option file " + OPTION_FILE + ".", "./" + OPTION_FILE),
    ]
    for name, outputs, error, spelt in cases:
        options = "infilepath a.txt\n" + outputs
        folder = prepare("overwrite-" + name, options)
        write_bytes(os.path.join(folder, "names.txt"), b"earlier list\r\n")
        os.symlink("names.txt", os.path.join(folder, "link.txt"))
        lines, _ = bridge.run(folder)
        check_equal(results(lines), [0], f"{name}: results")
        log = exchange_lines(folder)
        check_equal(log[-2:], [error, "\tFilename: " + spelt], f"{name}: log lines")
        check_equal(log[0], "c Input file: a.txt", f"{name}: the log exchange file keeps its lines")
        check_equal(read_bytes(os.path.join(folder, "names.txt")), b"earlier list\r\n", f"{name}: earlier list kept")
        check_equal(read_bytes(os.path.join(folder, OPTION_FILE)), options.encode(), f"{name}: options kept")
        check_equal(read_bytes(os.path.join(folder, "a.txt")), TEXT.encode(), f"{name}: input kept")
        check_equal(questions(lines), 0, f"{name}: no search")

    folder = prepare("input-is-the-log", "infilepath " + LOG_FILE + "\noutlistfilepath names.txt\n")
    lines, _ = bridge.run(folder)
    check_equal(results(lines), [0], "input is the log: results")
    check_equal(exchange_lines(folder)[2:], ["e Problem with log exchange file" + overwrites + "input file " +
                                             LOG_FILE + ".", "\tFilename: " + LOG_FILE], "input is the log: log lines")
    check(not os.path.exists(os.path.join(folder, "names.txt")), "input is the log: no list")


def test_pipe_input(bridge, namefind):
    """A FIFO as the input reads whole, as a file does."""
    folder = prepare("pipe", "infilepath text.fifo\noutlistfilepath names.txt\noutrepfilepath rules.txt\n")
    with pipefeed.Fifo(os.path.join(folder, "text.fifo"), TEXT.encode()) as fifo:
        lines, _ = bridge.run(folder)
        check(fifo.taken(5), "pipe: the library never read the FIFO")
    check_equal(results(lines), [0], "pipe: results")
    check_equal(exchange_lines(folder), ["c Input file: text.fifo", "c Output list file: names.txt",
                                         "c Output replacement file: rules.txt", LEFT_OUT], "pipe: log lines")
    check_as_console(namefind, folder, "pipe-console", "pipe")


def test_repeated_calls(bridge):
    folder = prepare("repeated", "infilepath a.txt\n")
    lines, _ = bridge.run(folder, calls=2)
    check_equal(results(lines), [0, 0], "repeated: results")
    # The second call emptied the file of the first.
    check_equal(exchange_lines(folder), ["c Input file: a.txt"], "repeated: log lines of the last call only")
    check_equal(progress(lines), [0.01, 0.01], "repeated: one progress report per call")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log), "repeated: no system log")
    if os.path.exists(system_log):
        check(read_bytes(system_log).count(b"---New Log---") >= 2, "repeated: one system-log start per call")


def main():
    args = bridgekit.parse_bridge_arguments("library", "namefind")
    bridge = Bridge(args)

    bridgekit.check_one_export(args.library, "Java_utilities_namefind_Engine_runCpp")
    test_run_matches_console_program(bridge, args.namefind)
    test_cancellation(bridge)
    test_host_without_callbacks(bridge)
    test_missing_option_file(bridge)
    test_options(bridge)
    test_engine_failures(bridge)
    test_overwrites(bridge)
    test_pipe_input(bridge, args.namefind)
    test_repeated_calls(bridge)

    return report("all bridge checks passed")


if __name__ == "__main__":
    sys.exit(main())
