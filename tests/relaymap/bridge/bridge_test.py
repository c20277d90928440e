#!/usr/bin/env python3
"""End-to-end test of relaymaplib: a real JVM (-Xcheck:jni) loads the library
through the test host classes and runs the engine as a Java application would,
and the console program runs the same networks for comparison. Runs in the
current (scratch) folder, one subfolder per case."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bridgekit  # noqa: E402
import pipefeed  # noqa: E402
from bridgekit import Bridge, progress, questions, results  # noqa: E402
from testkit import check, read_bytes, report  # noqa: E402

OPTION_FILE = ".tmp_relaymap_file.tmp"
LOG_FILE = ".log_relaymap_file.tmp"
TIMING = re.compile(r"^i The program processed the file in [0-9][0-9.e+-]* minutes\.$")


def write_network(folder, base, words, pairs):
    """Words are (word, frequency) with ids 1, 2, ...; pairs (id, id, frequency)."""
    with open(os.path.join(folder, base + ".wtg"), "w", newline="") as f:
        f.write("\ufeffWORD  ID NUMBER  FREQUENCY\r\n")
        for i, (word, frequency) in enumerate(words, 1):
            f.write("%s  %010d        %010d\r\n" % (word, i, frequency))
    with open(os.path.join(folder, base + ".ptg"), "w", newline="") as f:
        f.write("\ufeffWORD 1  WORD 2  FREQUENCY\r\n")
        for a, b, frequency in pairs:
            f.write("%010d        %010d        %r\r\n" % (a, b, frequency))


# The triangle a - b (2), b - c (4), a - c (1) and a word without pairs.
TRIANGLE = ([("a", 3), ("b", 4), ("c", 5), ("lone", 3)], [(1, 2, 2), (2, 3, 4), (1, 3, 1)])


def prepare(folder, options, network=TRIANGLE, base="net"):
    bridgekit.prepare_folder(folder, [], OPTION_FILE, options)
    write_network(folder, base, *network)
    return folder


def console(relaymap, folder, args, base="net"):
    """Runs the console program in `folder` on base.wtg; returns its path list
    (None when it wrote none) and stdout."""
    with open(os.path.join(folder, "list.txt"), "w") as f:
        f.write(base + ".wtg\n")
    listed = os.path.join(folder, base + ".relaymap.txt")
    if os.path.exists(listed):
        os.remove(listed)
    done = subprocess.run([relaymap] + args + ["-f", "list.txt"], cwd=folder, capture_output=True, timeout=300)
    check(done.returncode == 0, "console Relaymap %s exited %d" % (args, done.returncode))
    return (read_bytes(listed) if os.path.exists(listed) else None), done.stdout.decode()


def exchange_lines(folder):
    return bridgekit.exchange_lines(folder, LOG_FILE)


def listed(folder, name="net.wtg.relaymap.txt"):
    path = os.path.join(folder, name)
    return read_bytes(path) if os.path.exists(path) else None


def test_run_matches_console_program(bridge, relaymap):
    options = ("wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n"
               "maxpathsize 20\nmaxpathweight 20.0\nnumberofpaths 40\n")
    folder = prepare("run", options)
    lines, _ = bridge.run(folder)
    check(results(lines) == [0], f"run: results {results(lines)}")
    expected, _ = console(relaymap, folder, ["-s", "a", "-t", "c"])
    check(expected is not None and listed(folder) == expected, "run: path list differs from the console program's")
    log = exchange_lines(folder)
    # The search's memory bound is half of what the host lets the run take.
    bound = log[6] if len(log) > 6 else ""
    check(log[:9] == ["c WTG file: net.wtg", "c PTG file: net.ptg", "c Seed word: a", "c Target word: c",
                      "i Reading files.", "i Processing data.", bound, "i Writing paths list to: net.wtg.relaymap.txt",
                      log[8] if len(log) > 8 else ""] and len(log) == 9 and TIMING.match(log[8]) and
          re.fullmatch(r"i Memory bound: (?:[0-9]+ MB \(half of [a-z -]+\)|none \(no known limit\))", bound),
          f"run: log exchange lines {log}")
    network_log = os.path.join(folder, "net.wtg.log")
    check(os.path.exists(network_log) and b"Writing paths list to: net.wtg.relaymap.txt" in read_bytes(network_log),
          "run: the network's log net.wtg.log")
    check(progress(lines) == [0.01, 0.2, 0.9], f"run: progress {progress(lines)}")
    check(questions(lines) == 5, f"run: {questions(lines)} cancellation questions")

    # No target word: the central word, as the console program finds it.
    for options, name in (("wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword c\n", "central"),
                          ("wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword c\ntargetword\n", "central-empty")):
        folder = prepare(name, options)
        lines, _ = bridge.run(folder)
        check(results(lines) == [0], f"{name}: results {results(lines)}")
        expected, _ = console(relaymap, folder, ["-s", "c", "--UseCentralWord"])
        check(expected is not None and listed(folder) == expected, f"{name}: path list differs from the console's")
        check("c Using Central Word for the target" in exchange_lines(folder), f"{name}: central-word line")
        check(progress(lines) == [0.01, 0.2, 0.5, 0.9], f"{name}: progress {progress(lines)}")


def test_starting_values(bridge, relaymap):
    """Without the three limits the bridge searches as the console program does
    without -l and -n: 20 links, weight 20.0, 40 chains."""
    networks = {
        # 45 routes of distinct weights: the count matters.
        "fan": ([("s", 3), ("t", 3)] + [("m%d" % i, 3) for i in range(45)],
                [p for i in range(45) for p in ((1, i + 3, i + 1), (i + 3, 2, i + 1))]),
        # A path of 22 links of weight 1: the link limit matters.
        "path": ([("p%d" % i, 3) for i in range(23)], [(i, i + 1, 1) for i in range(1, 23)]),
        # Three links of weight 8: the weight bound matters.
        "heavy": ([("h0", 3), ("h1", 3), ("h2", 3), ("h3", 3)], [(1, 2, 0.125), (2, 3, 0.125), (3, 4, 0.125)]),
    }
    searches = {"fan": ("s", "t"), "path": ("p0", "p20"), "heavy": ("h0", "h3")}
    for name, network in networks.items():
        seed, target = searches[name]
        folder = prepare("defaults-" + name, f"wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword {seed}\n"
                                             f"targetword {target}\n", network)
        lines, _ = bridge.run(folder)
        check(results(lines) == [0], f"defaults {name}: results {results(lines)}")
        expected, _ = console(relaymap, folder, ["-s", seed, "-t", target])
        check(listed(folder) == expected, f"defaults {name}: differs from the console program's defaults")
        if name == "fan":
            check(expected is not None and expected.count(b"\r\n[") == 40 + 2 * 10, "defaults fan: 40 chains")
        if name == "path":
            check(expected is not None, "defaults path: 20 links reach p20")
            target = "p21"
            with open(os.path.join(folder, OPTION_FILE), "w") as f:
                f.write(f"wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword p0\ntargetword {target}\n")
            bridge.run(folder)
            check("w No string found to connect 'p0' to 'p21'." in exchange_lines(folder),
                  "defaults path: 21 links are too many")
        if name == "heavy":
            check(expected is None and "w No string found to connect 'h0' to 'h3'." in exchange_lines(folder),
                  "defaults heavy: weight 24 is above 20.0")


def test_cancellation(bridge):
    for k in range(1, 6):
        folder = prepare(f"cancel-{k}", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n")
        lines, _ = bridge.run(folder, cancel_at=k)
        check(results(lines) == [0], f"cancel {k}: results {results(lines)}")
        check(questions(lines) == k, f"cancel {k}: asked {questions(lines)} times")
        log = exchange_lines(folder)
        check(log and log[-1] == "w Processing was stopped.", f"cancel {k}: log {log}")
        check(listed(folder) is None, f"cancel {k}: a path list was written")


def test_host_without_callbacks(bridge, relaymap):
    folder = prepare("plain", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n")
    lines, _ = bridge.run(folder, harness="plain")
    check(results(lines) == [0], f"plain: results {results(lines)}")
    expected, _ = console(relaymap, folder, ["-s", "a", "-t", "c"])
    check(listed(folder) == expected, "plain: path list differs from the console program's")


def test_missing_option_file(bridge):
    folder = prepare("missing", None)
    lines, _ = bridge.run(folder, calls=2)
    check(results(lines) == [1, 1], f"missing: results {results(lines)}")
    log = exchange_lines(folder)
    check(log == ["e Problem with option file : Failed to open file", "\tFilename: " + OPTION_FILE],
          f"missing: log {log}")
    check(questions(lines) == 0 and progress(lines) == [], "missing: no callbacks")


def test_options(bridge):
    # A byte-order mark, names in any case with blanks around them, CR LF and
    # a last line without a line end; an unknown name goes to standard output.
    options = ("\ufeff  WtgFilePath   net.wtg  \r\n"
               "foo bar\r\n"
               "\r\n"
               "PTGFILEPATH net.ptg\r\n"
               "SeedWord a\r\n"
               "targetWORD c\r\n"
               "maxpathweight 0.75")
    folder = prepare("options", options)
    lines, stdout = bridge.run(folder)
    check(results(lines) == [0], f"options: results {results(lines)}")
    check(stdout == "ERROR: foo = bar. Input not recognized.\n", f"options: stdout {stdout!r}")
    text = listed(folder)
    check(text is not None and text.endswith(b"All paths\r\n[0.7500] a -> b -> c  (3.0000)\r\n"),
          f"options: weight bound 0.75 keeps one chain: {text!r}")

    # A size that is not a number counts as 0: only the seed itself can be reached.
    folder = prepare("size-text", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n"
                                  "maxpathsize ten\n")
    lines, _ = bridge.run(folder)
    check(results(lines) == [0] and "w No string found to connect 'a' to 'c'." in exchange_lines(folder),
          "options: maxpathsize ten")


def test_failures(bridge):
    # The network's log cannot be created: the run ends with 1, nothing is searched.
    folder = prepare("no-log", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n")
    os.mkdir(os.path.join(folder, "net.wtg.log"))
    lines, _ = bridge.run(folder)
    check(results(lines) == [1], f"no-log: results {results(lines)}")
    check(questions(lines) == 0, "no-log: the engine ran")

    # No word-tag file named: the engine cannot read its input, and a network
    # that does not open gets no log of its own.
    folder = prepare("no-input", "seedword a\ntargetword c\n")
    lines, _ = bridge.run(folder)
    check(results(lines) == [0], f"no-input: results {results(lines)}")
    check(not os.path.exists(os.path.join(folder, ".log")), "no-input: no log .log")
    log = exchange_lines(folder)
    check(any(line.startswith("e Failed to open file") for line in log), f"no-input: log {log}")
    check(not os.path.exists(os.path.join(folder, ".relaymap.txt")), "no-input: a path list was written")

    # A record that cannot be read is logged with its file and line; no chain
    # of the network read before it is listed.
    folder = prepare("unreadable", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n")
    with open(os.path.join(folder, "net.ptg"), "a", newline="") as f:
        f.write("0000000003        0000000001        abc\r\n")
    lines, _ = bridge.run(folder)
    log = exchange_lines(folder)
    check(results(lines) == [0] and log[-3:] == ["e Problem with pair-tag file : The frequency in line 5 could not be "
                                                 "read.", "\tFilename: net.ptg", "\tText: abc"], f"unreadable: {log}")
    check(listed(folder) is None, "unreadable: a path list was written")

    # Missing words and no chain are logged; the result is 0.
    cases = [("seedword x\ntargetword c\n", "e Seed word could not be found."),
             ("seedword a\ntargetword x\n", "e Target word could not be found."),
             ("seedword a\ntargetword lone\n", "w No string found to connect 'a' to 'lone'.")]
    for i, (words, line) in enumerate(cases):
        folder = prepare(f"words-{i}", "wtgfilepath net.wtg\nptgfilepath net.ptg\n" + words)
        lines, _ = bridge.run(folder)
        check(results(lines) == [0] and line in exchange_lines(folder), f"words {i}: {exchange_lines(folder)}")

    # An empty network has no central word.
    folder = prepare("no-centre", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\n", (TRIANGLE[0], []))
    lines, _ = bridge.run(folder)
    check(results(lines) == [0] and "e Central word was not found." in exchange_lines(folder), "no-centre")


def test_problem_lines(bridge, relaymap):
    """Pair records whose ids name no word are warnings of the log, which the
    host reads, and of the network's log; the console program prints them on
    its standard output. Nothing goes to the Java host's standard output,
    where nobody reads it."""
    network = (TRIANGLE[0], TRIANGLE[1] + [(1, 9, 3), (8, 3, 2), (7, 9, 2)])
    folder = prepare("problems", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n", network)
    lines, stdout = bridge.run(folder)
    check(results(lines) == [0], f"problems: results {results(lines)}")
    check(stdout == "", f"problems: the host's standard output {stdout!r}")
    problems = ["Word with ID 9 caused problem!", "Word with ID 8 caused problem!",
                "Words with IDs 7 and 9 caused problem!"]
    log = exchange_lines(folder)
    check(log[4:8] == ["i Reading files."] + ["w " + line for line in problems], f"problems: log {log}")
    check(("\r\n".join(problems) + "\r\n").encode() in read_bytes(os.path.join(folder, "net.wtg.log")),
          "problems: the network's log")
    expected, out = console(relaymap, folder, ["-s", "a", "-t", "c"])
    check("\n".join(problems) + "\n" in out, f"problems: the console program's standard output {out!r}")
    check(listed(folder) == expected, "problems: path list differs from the console program's")


def test_pipes(bridge):
    """Network files that are FIFOs read whole, like the files they stand for,
    never as an empty network ("Seed word could not be found.")."""
    words = [("w%d" % i, 3) for i in range(4000)]
    network = (words, [(i, i + 1, 2) for i in range(1, 4000)] + [(1, 4, 1)])
    options = "wtgfilepath %s.wtg\nptgfilepath %s.ptg\nseedword w0\ntargetword w5\n"
    files = prepare("pipes-files", options % ("net", "net"), network)
    bridge.run(files)
    expected = listed(files)
    check(expected is not None and b"[2.0000] w0 -> w3 -> w4 -> w5  (1.6667)\r\n" in expected,
          "pipes: the chains of the regular files")

    folder = prepare("pipes", options % ("fifo", "fifo"), network)
    fifo = {kind: pipefeed.Fifo(os.path.join(folder, "fifo." + kind), read_bytes(os.path.join(folder, "net." + kind)))
            for kind in ("wtg", "ptg")}
    with fifo["wtg"], fifo["ptg"]:
        try:
            lines, _ = bridge.run(folder)
        except subprocess.TimeoutExpired:
            lines = []
        check(fifo["wtg"].taken() and fifo["ptg"].taken(), "pipes: a writer was not read to its end")
    check(results(lines) == [0], f"pipes: results {results(lines)}")
    check(listed(folder, "fifo.wtg.relaymap.txt") == expected, "pipes: path list differs from the regular files'")


def test_write_plan(bridge):
    """The path list and the network's log are checked against both network
    files, the option and log exchange files and each other before anything
    of the network is written: a clash is an "e " line naming both files, and
    the network is not processed (the call itself went through: result 0).
    Neither the list nor the log is written over the other file."""
    cases = [
        # (case, wtg name, ptg name, link made first (name, target), error)
        ("log on the pair-tag file", "net", "net.log", None,
         "e Output net.log of net would overwrite the pair-tag file net.log."),
        ("log linked to the word-tag file", "net.wtg", "net.ptg", ("net.wtg.log", "net.wtg"),
         "e Output net.wtg.log of net.wtg would overwrite the word-tag file net.wtg."),
        ("path list linked to the option file", "net.wtg", "net.ptg", ("net.wtg.relaymap.txt", OPTION_FILE),
         f"e Output net.wtg.relaymap.txt of net.wtg would overwrite the option file {OPTION_FILE}."),
        ("log linked to the log exchange file", "net.wtg", "net.ptg", ("net.wtg.log", LOG_FILE),
         f"e Output net.wtg.log of net.wtg would overwrite the log exchange file {LOG_FILE}."),
    ]
    for case, wtg, ptg, link, error in cases:
        options = f"wtgfilepath {wtg}\nptgfilepath {ptg}\nseedword a\ntargetword c\n"
        folder = prepare(case.replace(" ", "-"), options)
        for name, kind in ((wtg, "wtg"), (ptg, "ptg")):
            if name != "net." + kind:
                os.rename(os.path.join(folder, "net." + kind), os.path.join(folder, name))
        if link:
            os.symlink(link[1], os.path.join(folder, link[0]))
        kept = {name: read_bytes(os.path.join(folder, name)) for name in (wtg, ptg, OPTION_FILE)}
        lines, _ = bridge.run(folder)
        check(results(lines) == [0], f"{case}: results {results(lines)}")
        check(questions(lines) == 0, f"{case}: the engine ran")
        check(exchange_lines(folder) == [error, f"e File {wtg} was not processed!"],
              f"{case}: log {exchange_lines(folder)}")
        for name, data in kept.items():
            check(read_bytes(os.path.join(folder, name)) == data, f"{case}: {name} changed")


def test_repeated_calls(bridge):
    folder = prepare("repeated", "wtgfilepath net.wtg\nptgfilepath net.ptg\nseedword a\ntargetword c\n")
    lines, _ = bridge.run(folder, calls=3)
    check(results(lines) == [0, 0, 0], f"repeated: results {results(lines)}")
    log = exchange_lines(folder)
    check(sum(1 for line in log if line.startswith("c WTG file:")) == 1, "repeated: each call empties the log file")
    check(progress(lines) == [0.01, 0.2, 0.9] * 3, f"repeated: progress {progress(lines)}")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log) and read_bytes(system_log).count(b"---New Log---") >= 3,
          "repeated: one system-log start per call")


def main():
    args = bridgekit.parse_bridge_arguments("library", "relaymap")
    bridge = Bridge(args)

    bridgekit.check_one_export(args.library, "Java_relaymap_Engine_runCpp")
    test_run_matches_console_program(bridge, args.relaymap)
    test_starting_values(bridge, args.relaymap)
    test_cancellation(bridge)
    test_host_without_callbacks(bridge, args.relaymap)
    test_missing_option_file(bridge)
    test_options(bridge)
    test_failures(bridge)
    test_problem_lines(bridge, args.relaymap)
    test_pipes(bridge)
    test_write_plan(bridge)
    test_repeated_calls(bridge)

    return report()


if __name__ == "__main__":
    sys.exit(main())
