#!/usr/bin/env python3
"""End-to-end test of chronocutlib: a real JVM (-Xcheck:jni) loads the library
through host classes of our own in the package utilities.chronocut and runs the
engine as a Java application would. Every case runs in its own folder under
the current (scratch) folder."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bridgekit  # noqa: E402
import pipefeed  # noqa: E402
from testkit import check, check_no_sanitizer_report, read_bytes, report  # noqa: E402

EXPORT = "Java_utilities_chronocut_Engine_runCpp"
OPTION_FILE = ".tmp_chronocut_file.tmp"
LOG_FILE = ".log_chronocut_file.tmp"
BLOG = (
    "Posted on March 30, 2009 @ 12:04 pm by the editor: the river rose again.\n"
    "\n"
    "Published: 3/27/2008 the mill reopened after the flood.\n"
    "No date in this paragraph at all.\n"
    "Filed 16 November 2007 by staff: a storm passed.\n"
)
NEWS = (
    "                                1 of 2 documents   \n"
    "\n"
    "                              January 4, 1989 Wednesday\n"
    "harbour harbour ferry\n"
    "==================================================\n"
    "    Morning Herald -February 27, 1994\n"
    "lighthouse keeper\n"
)
VALID = ["paragraph=", "input=blog.txt", "output=blog.marked.txt", "select=blog.sel", "months=6",
         "start=2008-01-01", "end=2009-12-31"]
CONSOLE = ["--paragraph", "--input", "blog.txt", "--output", "blog.marked.txt", "--select", "blog.sel",
           "--months", "6", "--start", "2008-01-01", "--end", "2009-12-31"]
DONE_LINES = ["i Starting...", "c Input file: blog.txt", "c Output file: blog.marked.txt", "i Reading input file.",
              "i Processing input file.", "i File was processed.", "c Select list output file: blog.sel",
              "i File was written."]
VALIDATION = ["e Only one execution mode must be selected", "e Input file path is missing.",
              "e Output fila path is missing.", "e Start date is missing.", "e End date is missing.",
              "e Period is missing or invalid.", "e File will not be processed."]


class ChronocutBridge(bridgekit.Bridge):
    def run(self, folder, calls=1, harness="host"):
        """Runs the harness in `folder`: (results, callback counts, stdout, stderr)."""
        if harness == "host":
            main_class, host_args = "utilities.chronocut.BridgeHarness", [self.args.library, calls]
        else:
            main_class, host_args = "utilities.chronocut.PlainHarness", [self.args.library]
        lines, done = self.run_host(os.path.join(self.args.classes, harness), main_class, host_args, folder)
        check_no_sanitizer_report(done.stderr, folder)
        return bridgekit.results(lines), bridgekit.callbacks(lines), done.stdout, done.stderr


def prepare(folder, options, files=(("blog.txt", BLOG),)):
    """A fresh folder with the texts and, unless `options` is None, the option
    file: a list of lines ended by LF, or the exact bytes."""
    if options is not None and not isinstance(options, bytes):
        options = "".join(line + "\n" for line in options)
    return bridgekit.prepare_folder(folder, files, OPTION_FILE, options)


def exchange_lines(folder):
    return bridgekit.exchange_lines(folder, LOG_FILE)


def console(chronocut, folder, args, files=(("blog.txt", BLOG),)):
    prepare(folder, None, files)
    done = subprocess.run(["Chronocut"] + args, executable=chronocut, cwd=folder, capture_output=True, timeout=120)
    check(done.returncode == 0, f"{folder}: console Chronocut exited {done.returncode}")


def same_outputs(folder, reference, names):
    for name in names:
        produced = os.path.join(folder, name)
        check(os.path.exists(produced), f"{folder}: {name} missing")
        if os.path.exists(produced):
            check(read_bytes(produced) == read_bytes(os.path.join(reference, name)),
                  f"{folder}: {name} differs from the console program's")


def test_run_matches_console_program(bridge, chronocut):
    folder = prepare("run", VALID)
    results, callbacks, stdout, _ = bridge.run(folder)
    check(results == [0], f"run: results {results}")
    check(callbacks == [(0, 0)], f"run: callbacks {callbacks}")
    check(stdout == "", f"run: stdout {stdout!r}")
    console(chronocut, "run-console", CONSOLE)
    same_outputs(folder, "run-console", ["blog.marked.txt", "blog.sel"])
    check(exchange_lines(folder) == DONE_LINES, f"run: log {exchange_lines(folder)}")

    # Header mode, with the option file as a Windows editor leaves it: a
    # byte-order mark and CR LF line ends.
    options = ["header=true", "input=news.txt", "output=news.marked.txt", "select=news.sel", "years=1",
               "start=1989-01-01", "end=1994-12-31"]
    folder = prepare("header", b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in options).encode(),
                     files=(("news.txt", NEWS),))
    results, callbacks, _, _ = bridge.run(folder)
    check(results == [0] and callbacks == [(0, 0)], f"header: results {results}, callbacks {callbacks}")
    console(chronocut, "header-console", ["--header", "--input", "news.txt", "--output", "news.marked.txt",
                                          "--select", "news.sel", "--years", "1", "--start", "1989-01-01",
                                          "--end", "1994-12-31"], files=(("news.txt", NEWS),))
    same_outputs(folder, "header-console", ["news.marked.txt", "news.sel"])


def test_no_default_dates(bridge):
    folder = prepare("nodates", ["paragraph=", "input=blog.txt", "output=out.txt", "days=7", "help="])
    results, callbacks, _, _ = bridge.run(folder)
    check(results == [0] and callbacks == [(0, 0)], f"nodates: results {results}, callbacks {callbacks}")
    check(exchange_lines(folder) == ["e Start date is missing.", "e End date is missing.",
                                     "e File will not be processed."], f"nodates: log {exchange_lines(folder)}")
    check(not os.path.exists(os.path.join(folder, "out.txt")), "nodates: an output was written")

    # A mode and nothing else: the five other settings are named in order.
    folder = prepare("modeonly", ["paragraph="])
    results, _, _, _ = bridge.run(folder)
    check(results == [0] and exchange_lines(folder) == VALIDATION[1:], f"modeonly: log {exchange_lines(folder)}")


def test_refused_options(bridge):
    # A name the option table does not have ends the reading before anything
    # is stored: the validation then names every setting.
    folder = prepare("unknown", VALID + ["foo=1"])
    results, _, stdout, _ = bridge.run(folder)
    check(results == [0], f"unknown: results {results}")
    check(stdout == "Caught: unrecognised option 'foo'\n", f"unknown: stdout {stdout!r}")
    check(exchange_lines(folder) == VALIDATION, f"unknown: log {exchange_lines(folder)}")

    # A refused value stops the reading there: the mode and the period, read
    # before the dates, stay set; the dates and the paths, read after, do not.
    folder = prepare("baddate", ["paragraph=", "input=blog.txt", "output=out.txt", "days=7", "start=2013-02-30",
                                 "end=2013-12-31"])
    results, _, stdout, _ = bridge.run(folder)
    check(results == [0] and stdout == "Caught: Invalid start date\n", f"baddate: {results} {stdout!r}")
    check(exchange_lines(folder) == VALIDATION[1:5] + VALIDATION[-1:], f"baddate: log {exchange_lines(folder)}")

    folder = prepare("twomodes", ["paragraph=", "header=", "input=blog.txt", "output=out.txt", "days=7"])
    results, _, stdout, _ = bridge.run(folder)
    check(results == [0] and stdout == "Caught: Only one execution mode must be selected\n",
          f"twomodes: {results} {stdout!r}")
    check(exchange_lines(folder) == VALIDATION, f"twomodes: log {exchange_lines(folder)}")


def test_failed_jobs_return_zero(bridge):
    folder = prepare("backwards", ["paragraph=", "input=blog.txt", "output=out.txt", "days=7", "start=2001-01-01",
                                   "end=2000-01-01"])
    results, _, _, stderr = bridge.run(folder)
    check(results == [0], f"backwards: results {results}")
    # The reason is logged, as nobody reads a Java host's standard error.
    check("End date can't be before start date." not in stderr, f"backwards: stderr {stderr!r}")
    check(exchange_lines(folder)[-3:] == ["e Dynamic exception type: std::invalid_argument",
                                          "e std::exception::what: End date can't be before start date.",
                                          "e Failed to process file."], f"backwards: log {exchange_lines(folder)}")
    check(not os.path.exists(os.path.join(folder, "out.txt")), "backwards: an output was written")

    folder = prepare("samefile", ["paragraph=", "input=blog.txt", "output=./blog.txt", "days=7", "start=2001-01-01",
                                  "end=2010-01-01"])
    results, _, _, _ = bridge.run(folder)
    check(results == [0], f"samefile: results {results}")
    check(exchange_lines(folder) == ["e Output ./blog.txt would overwrite the input file blog.txt.",
                                     "e File will not be processed."], f"samefile: log {exchange_lines(folder)}")
    check(read_bytes(os.path.join(folder, "blog.txt")) == BLOG.encode(), "samefile: the input changed")


def test_pipe_input(bridge, chronocut):
    # A FIFO as the input is read whole, once: the same marked text as the
    # console program makes of the file.
    options = ["header=", "input=news.fifo", "output=news.marked.txt", "select=news.sel", "years=1",
               "start=1989-01-01", "end=1994-12-31"]
    folder = prepare("fifo", options)
    with pipefeed.Fifo(os.path.join(folder, "news.fifo"), NEWS.encode()):
        results, _, _, _ = bridge.run(folder)
    check(results == [0], f"fifo: results {results}")
    console(chronocut, "fifo-console", ["--header", "--input", "news.txt", "--output", "news.marked.txt",
                                        "--select", "news.sel", "--years", "1", "--start", "1989-01-01",
                                        "--end", "1994-12-31"], files=(("news.txt", NEWS),))
    same_outputs(folder, "fifo-console", ["news.marked.txt", "news.sel"])


def test_overwrite_refused(bridge):
    # Outputs that would write over another file of the call are refused
    # before anything is written; the call itself went through (result 0).
    cases = [
        # (folder, output, select list, the refusal, links to make in the folder)
        ("dangling", "marked.txt", "sel.txt", "Select list sel.txt would overwrite the output file marked.txt.",
         [("marked.txt", "sel.txt")]),
        ("onoptions", OPTION_FILE, "", f"Output {OPTION_FILE} would overwrite the option file {OPTION_FILE}.", []),
        ("onlog", "out.txt", "./" + LOG_FILE, f"Select list ./{LOG_FILE} would overwrite the log file {LOG_FILE}.",
         []),
    ]
    for folder, output, select, refusal, links in cases:
        options = ["paragraph=", "input=blog.txt", "output=" + output, "years=1", "start=2008-01-01",
                   "end=2009-12-31"] + (["select=" + select] if select else [])
        prepare(folder, options)
        for target, name in links:
            os.symlink(target, os.path.join(folder, name))
        options_before = read_bytes(os.path.join(folder, OPTION_FILE))
        results, _, _, _ = bridge.run(folder)
        check(results == [0], f"{folder}: results {results}")
        check(exchange_lines(folder) == ["e " + refusal, "e File will not be processed."],
              f"{folder}: log {exchange_lines(folder)}")
        check(read_bytes(os.path.join(folder, OPTION_FILE)) == options_before, f"{folder}: the option file changed")
        for name in (output, select):
            path = os.path.join(folder, name)
            check(name in ("", OPTION_FILE, "./" + LOG_FILE) or not os.path.exists(path),
                  f"{folder}: {name} was written")


def test_label_line_warning(bridge):
    # A line of the input that begins with "@@" is named by a warning line.
    options = ["header=", "input=news.txt", "output=news.marked.txt", "years=1", "start=1989-01-01",
               "end=1994-12-31"]
    folder = prepare("label", options, files=(("news.txt", NEWS.replace("lighthouse keeper", "@@ lighthouse keeper")),))
    results, _, _, _ = bridge.run(folder)
    check(results == [0], f"label: results {results}")
    warning = ('w Input line 7 begins with "@@": Tessel will take it as a section label, which cuts it and the '
               "text after it out of their period.")
    check(exchange_lines(folder) == ["i Starting...", "c Input file: news.txt", "c Output file: news.marked.txt",
                                     "i Reading input file.", "i Processing input file.", warning,
                                     "i File was processed."], f"label: log {exchange_lines(folder)}")


def test_missing_option_file(bridge):
    folder = prepare("missing", None)
    results, callbacks, _, _ = bridge.run(folder, calls=2)
    check(results == [1, 1], f"missing: results {results}")
    check(callbacks == [(0, 0)], f"missing: callbacks {callbacks}")
    check(exchange_lines(folder) == ["e Problem with option file : Failed to open file",
                                     "\tFilename: " + OPTION_FILE], f"missing: log {exchange_lines(folder)}")
    os.makedirs(os.path.join(folder, OPTION_FILE))
    results, _, _, _ = bridge.run(folder)
    check(results == [1], f"option file a folder: results {results}")


def test_repeated_calls_and_plain_host(bridge):
    folder = prepare("repeat", VALID)
    results, callbacks, _, _ = bridge.run(folder, calls=3)
    check(results == [0, 0, 0] and callbacks == [(0, 0)], f"repeat: results {results}, callbacks {callbacks}")
    check(exchange_lines(folder) == DONE_LINES, f"repeat: the log exchange file holds {exchange_lines(folder)}")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log) and read_bytes(system_log).count(b"---New Log---") >= 3,
          "repeat: one system-log start per call")

    folder = prepare("plain", VALID)
    results, _, _, _ = bridge.run(folder, harness="plain")
    check(results == [0], f"plain: results {results}")
    check(os.path.exists(os.path.join(folder, "blog.sel")), "plain: select list missing")


def main():
    args = bridgekit.parse_bridge_arguments("library", "chronocut")
    bridge = ChronocutBridge(args)

    bridgekit.check_one_export(args.library, EXPORT)
    test_run_matches_console_program(bridge, args.chronocut)
    test_no_default_dates(bridge)
    test_refused_options(bridge)
    test_failed_jobs_return_zero(bridge)
    test_label_line_warning(bridge)
    test_pipe_input(bridge, args.chronocut)
    test_overwrite_refused(bridge)
    test_missing_option_file(bridge)
    test_repeated_calls_and_plain_host(bridge)

    return report("all bridge checks passed")


if __name__ == "__main__":
    sys.exit(main())
