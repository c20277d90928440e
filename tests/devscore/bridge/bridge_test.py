#!/usr/bin/env python3
"""End-to-end test of devscorelib: a real JVM (-Xcheck:jni) loads the library
through the test host classes and runs the z-tests as a Java application
would, each case in its own folder under the current (scratch) folder."""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bridgekit  # noqa: E402
import pipefeed  # noqa: E402
from testkit import check, read_bytes, report, write_bytes, write_lines  # noqa: E402

OPTION_FILE = ".tmp_dv_file.tmp"
LOG_FILE = ".log_dv.tmp"

INPUTS = {
    "word": ("a.wrd", "b.wrd", ["WORD  FREQUENCY", "apple  0000000010", "pear  0000000090"],
             ["WORD  FREQUENCY", "apple  0000000020", "pear  0000000080", "plum  0000000007"]),
    "pair": ("a.pr", "b.pr", ["WORD 1  WORD 2  FREQUENCY", "a  b  0000000005", "b  a  0000000003"],
             ["WORD 1  WORD 2  FREQUENCY", "a  b  0000000002", "b  a  0000000009"]),
    "pairnet": ("a.net", "b.net", ["*Vertices 2", '1\t"a"', '2\t"b"', "*Arcs", "1\t2\t5", "2\t1\t3"],
                ["*Vertices 2", '1\t"a"', '2\t"b"', "*Arcs", "1\t2\t2.5", "2\t1\t9"]),
}
KIND_WORD = {"word": "WRD", "pair": "PR", "pairnet": "NET"}


def prepare(folder, kind, options):
    first, second, first_lines, second_lines = INPUTS[kind]
    bridgekit.prepare_folder(folder, [], OPTION_FILE, options)
    write_lines(os.path.join(folder, first), first_lines)
    write_lines(os.path.join(folder, second), second_lines)
    return folder


class DevscoreBridge(bridgekit.Bridge):
    def run(self, folder, calls=1):
        """(results, callbacks, stdout) of `calls` calls in `folder`; callbacks
        is None when the host did not say."""
        lines, done = self.run_host(self.args.classes, "DevscoreHarness", [self.args.library, calls], folder)
        counts = bridgekit.callbacks(lines)
        return bridgekit.results(lines), counts[-1][0] if counts else None, done.stdout


def exchange_lines(folder):
    return bridgekit.exchange_lines(folder, LOG_FILE)


def test_runs_match_console_programs(bridge, programs):
    for kind, case in (("word", "Word"), ("pair", "pair"), ("pairnet", "PairNet")):
        first, second = INPUTS[kind][:2]
        folder = prepare(f"run-{kind}", kind, f"type {case}\nfile1 {first}\nfile2 {second}\nout out.txt\n")
        results, callbacks, stdout = bridge.run(folder)
        check(results == [0], f"{kind}: results {results}")
        check(callbacks == 0, f"{kind}: {callbacks} callbacks")
        check(stdout == "", f"{kind}: wrote {stdout!r} to standard output")
        word = KIND_WORD[kind]
        expected_log = [f"c First input {word} file is {first}.", f"c Second input {word} file is {second}.",
                        "c Output file is out.txt."]
        check(exchange_lines(folder) == expected_log, f"{kind}: log exchange {exchange_lines(folder)}")
        check(os.path.exists(os.path.join(folder, first + ".log")), f"{kind}: run log missing")

        console = prepare(f"console-{kind}", kind, None)
        done = subprocess.run([getattr(programs, kind), first, second, "out.txt"], cwd=console,
                              capture_output=True, timeout=60)
        check(done.returncode == 0, f"console {kind} exited {done.returncode}")
        produced = os.path.join(folder, "out.txt")
        check(os.path.exists(produced) and read_bytes(produced) == read_bytes(os.path.join(console, "out.txt")),
              f"{kind}: table differs from the console program's")


def test_type_selection(bridge):
    # Values outside the three select nothing: no test, no run log, result 0.
    folder = prepare("no-type", "word", "type words\nfile1 a.wrd\nfile2 b.wrd\nout out.txt\n")
    results, callbacks, _ = bridge.run(folder)
    check(results == [0], f"no type: results {results}")
    check(exchange_lines(folder) == ["e Internal error. Invalid test type."], f"no type: {exchange_lines(folder)}")
    check(not os.path.exists(os.path.join(folder, "a.wrd.log")), "no type: a run log was opened")
    check(not os.path.exists(os.path.join(folder, "out.txt")), "no type: a table was written")

    # A later valid line wins over an invalid one; an invalid one after a valid
    # one leaves it; names and the value's case do not matter.
    folder = prepare("later-type", "pairnet", "TYPE PAIRNET\nType nonsense\nfile1 a.net\nfile2 b.net\nout t.txt\n")
    results, _, _ = bridge.run(folder)
    check(results == [0] and os.path.exists(os.path.join(folder, "t.txt")), f"later type: results {results}")
    check(exchange_lines(folder)[0] == "c First input NET file is a.net.", f"later type: {exchange_lines(folder)}")


def test_option_syntax(bridge):
    # A byte-order mark, blanks around names and values, mixed case, CR LF,
    # a value with inner spaces, unknown names ignored without a word, and a
    # last line without its line end.
    folder = prepare("syntax", "word",
                     "\ufeff  Type   word  \r\nFILE1\ta.wrd\r\nunknown value\r\n\r\nfile2 b.wrd\r\nout  my table.txt")
    results, _, stdout = bridge.run(folder)
    check(results == [0], f"syntax: results {results}")
    check(stdout == "", f"syntax: standard output {stdout!r}")
    check(os.path.exists(os.path.join(folder, "my table.txt")), f"syntax: {os.listdir(folder)}")


def test_failures(bridge):
    # No option file: an error line and the result 1, on every call.
    folder = prepare("missing", "word", None)
    results, callbacks, _ = bridge.run(folder, calls=2)
    check(results == [1, 1], f"missing option file: results {results}")
    check(callbacks == 0, f"missing option file: {callbacks} callbacks")
    log = exchange_lines(folder)
    check(len(log) >= 1 and log[0].startswith("e ") and ".tmp_dv_file.tmp" in "\n".join(log),
          f"missing option file: {log}")

    # The run log cannot be created: the reason, then result 1, no test.
    folder = prepare("no-run-log", "word", "type word\nfile1 no-folder/a.wrd\nfile2 b.wrd\nout out.txt\n")
    results, _, _ = bridge.run(folder)
    check(results == [1], f"run log: results {results}")
    check(exchange_lines(folder) == ["e File could not be created: no-folder/a.wrd.log (No such file or directory)"],
          f"run log: {exchange_lines(folder)}")
    check(not os.path.exists(os.path.join(folder, "out.txt")), "run log: a table was written")

    # A failed test is the engine's business: logged, result 0. A message of
    # several lines carries the prefix on its first line only.
    folder = prepare("no-input", "word", "type word\nfile1 a.wrd\nfile2 missing.wrd\nout out.txt\n")
    results, _, _ = bridge.run(folder)
    check(results == [0], f"missing input: results {results}")
    check(exchange_lines(folder)[-2:] == ["e Failed to open file", "\tFilename: missing.wrd"],
          f"missing input: {exchange_lines(folder)}")

    # So is a network with a section whose lines are not arcs: no table.
    folder = prepare("matrix", "pairnet", "type pairnet\nfile1 a.net\nfile2 b.net\nout out.txt\n")
    write_lines(os.path.join(folder, "b.net"), ["*Vertices 2", '1 "a"', '2 "b"', "*Matrix", "0 2", "3 0"])
    results, _, _ = bridge.run(folder)
    check(results == [0], f"matrix: results {results}")
    check(exchange_lines(folder)[-2:] == ["e Unsupported Pajek section *Matrix in line 4 (only *Vertices, *Arcs and "
                                          "*Edges are read)", "\tFilename: b.net"], f"matrix: {exchange_lines(folder)}")
    check(not os.path.exists(os.path.join(folder, "out.txt")), "matrix: a table was written")

    # So is a network that gives a vertex number twice (before, the later
    # label stood for both lines).
    folder = prepare("twice", "pairnet", "type pairnet\nfile1 a.net\nfile2 b.net\nout out.txt\n")
    write_lines(os.path.join(folder, "b.net"), ["*Vertices 2", '1 "a"', '1 "b"', "*Arcs", "1 1 2"])
    results, _, _ = bridge.run(folder)
    check(results == [0], f"twice: results {results}")
    check(exchange_lines(folder)[-2:] == ["e Vertex 1 appears twice, in line 2 and in line 3", "\tFilename: b.net"],
          f"twice: {exchange_lines(folder)}")
    check(not os.path.exists(os.path.join(folder, "out.txt")), "twice: a table was written")

    # So is a file without a "*Vertices" line: no network, not an empty one;
    # lines ended by CR alone read as any others.
    for name, data in (("empty", b""), ("network-alone", b"*Network n\r")):
        folder = prepare("no-network-" + name, "pairnet", "type pairnet\nfile1 a.net\nfile2 b.net\nout out.txt\n")
        write_bytes(os.path.join(folder, "b.net"), data)
        results, _, _ = bridge.run(folder)
        check(results == [0], f"{name}: results {results}")
        check(exchange_lines(folder)[-2:] == ["e No Pajek network: the file has no *Vertices line", "\tFilename: b.net"],
              f"{name}: {exchange_lines(folder)}")
        check(not os.path.exists(os.path.join(folder, "out.txt")), f"{name}: a table was written")
    folder = prepare("cr", "pairnet", "type pairnet\nfile1 a.net\nfile2 b.net\nout out.txt\n")
    write_bytes(os.path.join(folder, "b.net"), b'*Vertices 2\r1\t"a"\r2\t"b"\r*Arcs\r1\t2\t5\r2\t1\t3\r')
    results, _, _ = bridge.run(folder)
    check(results == [0], f"cr: results {results}")
    table = read_bytes(os.path.join(folder, "out.txt")) if os.path.exists(os.path.join(folder, "out.txt")) else b""
    check(b'"a" "b"' in table and b'"b" "a"' in table, f"cr: the arcs of CR lines in the table {table!r}")


def test_overwrites(bridge):
    # A table or run log that would overwrite a file of the call is refused
    # before anything is written: the reason, result 1, the folder as it was
    # but for the log exchange file. (The run log used to replace file2.)
    cases = [
        ("log-is-file2", "file1 a.wrd\nfile2 a.wrd.log\nout out.txt\n",
         "Run log a.wrd.log would overwrite the input file a.wrd.log."),
        ("out-is-log", "file1 a.wrd\nfile2 b.wrd\nout a.wrd.log\n",
         "Output a.wrd.log would overwrite the run log a.wrd.log."),
        ("out-is-file1", "file1 a.wrd\nfile2 b.wrd\nout ./a.wrd\n",
         "Output ./a.wrd would overwrite the input file a.wrd."),
        ("out-is-options", "file1 a.wrd\nfile2 b.wrd\nout .tmp_dv_file.tmp\n",
         "Output .tmp_dv_file.tmp would overwrite the option file .tmp_dv_file.tmp."),
        ("out-is-exchange-log", "file1 a.wrd\nfile2 b.wrd\nout .log_dv.tmp\n",
         "Output .log_dv.tmp would overwrite the log exchange file .log_dv.tmp."),
    ]
    for name, options, error in cases:
        folder = prepare(f"overwrite-{name}", "word", "type word\n" + options)
        write_lines(os.path.join(folder, "a.wrd.log"), INPUTS["word"][3])
        before = {f: read_bytes(os.path.join(folder, f)) for f in os.listdir(folder)}
        results, _, _ = bridge.run(folder)
        check(results == [1], f"{name}: results {results}")
        check(exchange_lines(folder) == ["e " + error], f"{name}: {exchange_lines(folder)}")
        after = {f: read_bytes(os.path.join(folder, f)) for f in os.listdir(folder)
                 if f not in (LOG_FILE, "harness.txt")}
        before.pop(LOG_FILE, None)
        check(after == before, f"{name}: files changed: {sorted(after)}")


def test_pipe_input(bridge):
    # file2 a FIFO: read whole, the table the same as from the file.
    folder = prepare("fifo", "word", "type word\nfile1 a.wrd\nfile2 b.wrd\nout file.txt\n")
    bridge.run(folder)
    data = read_bytes(os.path.join(folder, "b.wrd"))
    os.rename(os.path.join(folder, "file.txt"), os.path.join(folder, "from-file.txt"))
    os.unlink(os.path.join(folder, "b.wrd"))
    with pipefeed.Fifo(os.path.join(folder, "b.wrd"), data):
        results, _, _ = bridge.run(folder)
    check(results == [0], f"FIFO: results {results}")
    check(read_bytes(os.path.join(folder, "file.txt")) == read_bytes(os.path.join(folder, "from-file.txt")),
          "FIFO: the table differs from the file's")


def test_repeated_calls(bridge):
    # Each call empties the exchange file and keeps no handler of the last one.
    folder = prepare("repeated", "word", "type word\nfile1 a.wrd\nfile2 b.wrd\nout out.txt\n")
    results, _, _ = bridge.run(folder, calls=3)
    check(results == [0, 0, 0], f"repeated: results {results}")
    check(len(exchange_lines(folder)) == 3, f"repeated: {exchange_lines(folder)}")
    run_log = read_bytes(os.path.join(folder, "a.wrd.log")).decode()
    check(run_log.count("First input") == 1, f"repeated: run log {run_log!r}")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(read_bytes(system_log).count(b"---New Log---") >= 3, "repeated: one system-log start per call")


def main():
    args = bridgekit.parse_bridge_arguments("library", "word", "pair", "pairnet")
    bridge = DevscoreBridge(args)
    programs = argparse.Namespace(word=args.word, pair=args.pair, pairnet=args.pairnet)

    bridgekit.check_one_export(args.library, "Java_devscore_DVEngine_runCpp")
    test_runs_match_console_programs(bridge, programs)
    test_type_selection(bridge)
    test_option_syntax(bridge)
    test_failures(bridge)
    test_overwrites(bridge)
    test_pipe_input(bridge)
    test_repeated_calls(bridge)

    return report("all bridge checks passed")


if __name__ == "__main__":
    sys.exit(main())
