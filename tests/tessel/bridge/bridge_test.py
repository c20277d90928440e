#!/usr/bin/env python3
"""End-to-end test of tessellib: a real JVM (-Xcheck:jni) loads the library
through the test host classes and runs the engine as a Java application would.
Runs in the current (scratch) folder."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bridgekit  # noqa: E402
from bridgekit import Bridge, progress, questions, results  # noqa: E402
from testkit import check, check_no_sanitizer_report, read_bytes, report  # noqa: E402

TEXT = (
    "The river runs past the old mill. The mill stands by the river, and the river turns the wheel.\r\n"
    "Children walk to the mill every morning! Do the children see the wheel turn?\r\n"
    "\r\n"
    "The wheel turns and the river runs. The old mill grinds the grain of the valley.\r\n"
)
OUTPUTS = ["a.wtg", "a.wrd", "a.ptg", "a.pr"]
OPTION_FILE = ".tmp_tx_file.tmp"
LOG_FILE = ".log_tx_file.tmp"


def prepare(folder, options, text=TEXT):
    return bridgekit.prepare_folder(folder, [("a.txt", text)], OPTION_FILE, options)


def exchange_lines(folder):
    return bridgekit.exchange_lines(folder, LOG_FILE)


def test_run_matches_console_program(bridge, tessel):
    folder = prepare("run", "sourcefilepath a.txt\r\n")
    lines, _ = bridge.run(folder)
    check(results(lines) == [0], f"run: results {results(lines)}")

    console = prepare("console", None)
    with open(os.path.join(console, "list.txt"), "w") as f:
        f.write("a.txt\n")
    done = subprocess.run([tessel, "-f", "list.txt"], cwd=console, capture_output=True, timeout=300)
    check(done.returncode == 0, f"console Tessel exited {done.returncode}")
    for name in OUTPUTS:
        produced = os.path.join(folder, name)
        check(os.path.exists(produced), f"run: {name} missing")
        if os.path.exists(produced):
            check(read_bytes(produced) == read_bytes(os.path.join(console, name)),
                  f"run: {name} differs from the console program's")

    log = exchange_lines(folder)
    check(len(log) > 0, "run: empty log exchange file")
    prefixed = [line for line in log if line[:2] in ("i ", "c ", "w ", "e ")]
    check(any(line.startswith("c ") for line in prefixed), "run: no configuration line")
    check(any(line.startswith("i The program processed the file in ") for line in prefixed), "run: no timing line")
    check(not any(line.startswith("e ") for line in prefixed), f"run: error lines {prefixed}")
    check(os.path.exists(os.path.join(folder, "a.txt.log")), "run: per-input log missing")

    values = progress(lines)
    check(len(values) >= 2 and values[0] == 0.0, f"run: progress starts {values[:1]}")
    check(all(a <= b for a, b in zip(values, values[1:])), f"run: progress decreases {values}")
    check(values and values[-1] == 1.0, f"run: progress ends {values[-1:]}")


def test_cancellation(bridge):
    folder = prepare("cancel-count", "sourcefilepath a.txt\n")
    lines, _ = bridge.run(folder)
    asked = questions(lines)
    check(asked >= 2, f"cancel: only {asked} cancellation questions")
    for k in range(1, asked + 1):
        folder = prepare(f"cancel-{k}", "sourcefilepath a.txt\n")
        lines, _ = bridge.run(folder, cancel_at=k)
        check(results(lines) == [0], f"cancel {k}: results {results(lines)}")
        check(questions(lines) == k, f"cancel {k}: asked {questions(lines)} times")
        check("w Processing was stopped." in exchange_lines(folder), f"cancel {k}: no stop line")


def test_host_without_callbacks(bridge):
    folder = prepare("plain", "sourcefilepath a.txt\n")
    lines, _ = bridge.run(folder, harness="plain")
    check(results(lines) == [0], f"plain: results {results(lines)}")
    check(all(os.path.exists(os.path.join(folder, name)) for name in OUTPUTS), "plain: outputs missing")


def test_missing_option_file(bridge):
    folder = prepare("missing", None)
    lines, _ = bridge.run(folder, calls=2)
    check(results(lines) == [1, 1], f"missing: results {results(lines)}")
    log = exchange_lines(folder)
    check(any(line.startswith("e ") for line in log), f"missing: no error line in {log}")


def test_options(bridge):
    options = ("\xef\xbb\xbf  SourceFilePath   a.txt   \r\n"
               "foo bar\r\n"
               "\r\n"
               "PrintBom false\r\n"
               "MINWORDFREQ 1\r\n"
               "minpairfreq 1")
    folder = prepare("options", None)
    with open(os.path.join(folder, OPTION_FILE), "wb") as f:
        f.write(options.encode("latin-1"))
    lines, stdout = bridge.run(folder)
    check(results(lines) == [0], f"options: results {results(lines)}")
    check("ERROR: foo = bar. Input not recognized.\n" in stdout, f"options: stdout {stdout!r}")
    wrd = read_bytes(os.path.join(folder, "a.wrd"))
    check(not wrd.startswith(b"\xef\xbb\xbf"), "options: printbom false still wrote a mark")
    check(b"valley" in wrd, "options: minwordfreq 1 did not keep single words")


def budget_text():
    """Some 60000 words of 3000 kinds in sentences: far more pairs than the
    least budget holds (0.01 MB is raised to it), so that they go to run
    files."""
    import random
    generator = random.Random(45)
    kinds = ["w%d" % k for k in range(3000)]
    sentences = []
    for _ in range(6000):
        sentences.append(" ".join(generator.choice(kinds[:generator.choice((30, 300, 3000))])
                                  for _ in range(10)) + ".")
    return "\r\n".join(sentences) + "\r\n"


def test_memory_budget(bridge):
    """The memory key bounds the pair counts: the outputs are those of a run
    without it, byte for byte; a value that is no positive number is refused
    with an error line and the run goes on without a bound of its own."""
    text = budget_text()
    common = ("sourcefilepath a.txt\noutputpajek true\noutputstatistics true\n"
              "linkmethod linear\nmaxlinkstep 5\nminwordfreq 1\nminpairfreq 0\n")
    unbounded = prepare("memory-unbounded", common, text)
    lines, _ = bridge.run(unbounded)
    check(results(lines) == [0], f"memory: unbounded results {results(lines)}")
    bounded = prepare("memory-bounded", common + "Memory 0.01\n", text)
    lines, _ = bridge.run(bounded)
    check(results(lines) == [0], f"memory: bounded results {results(lines)}")
    log = exchange_lines(bounded)
    check(any(line.startswith("i Pair counts over the memory budget: ") for line in log), "memory: no spill line")
    check(any(line.startswith("i Merging the pair counts") for line in log), "memory: no merge line")
    for name in OUTPUTS + ["a.net", "a.stw.csv", "a.stp.csv"]:
        check(read_bytes(os.path.join(bounded, name)) == read_bytes(os.path.join(unbounded, name)),
              f"memory: {name} differs from the unbounded run's")
    for index, value in enumerate(("0", "-2", "lots")):
        folder = prepare(f"memory-refused-{index}", f"sourcefilepath a.txt\nmemory {value}\n")
        lines, _ = bridge.run(folder)
        check(results(lines) == [0], f"memory {value}: results {results(lines)}")
        log = exchange_lines(folder)
        check(f"e Invalid memory budget: {value}. The pair counts take what the machine allows." in log,
              f"memory {value}: no refusal in {log}")


def run_files_of(pid, folder):
    """The descriptors of process `pid` that hold files in `folder` without a
    name: its run files."""
    found = []
    for entry in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{entry}")
        except OSError:
            continue
        if target.startswith(folder + "/") and target.endswith(" (deleted)"):
            found.append(f"/proc/{pid}/fd/{entry}")
    return found


def ones(path):
    with open(path, "r+b") as f:
        f.write(b"\xff" * (1 << 20))


def one_bit(path):
    with open(path, "r+b") as f:
        middle = f.seek(0, os.SEEK_END) // 2
        f.seek(middle)
        byte = f.read(1)[0]
        f.seek(middle)
        f.write(bytes([byte ^ 0x10]))


def test_damaged_run_files(bridge, stop_preload):
    """Run files changed while the merge is about to read them (the preloaded
    shim stops the JVM at the first read of a file without a name): 1 MB of
    0xFF over each, or one bit flipped in the middle of each, fail the text
    with an error line naming the run files' folder; the JVM goes on and
    exits normally with runCpp's result, the text's earlier outputs (all
    seven kinds) are kept as they were, and nothing is left beside them or in
    the run files' folder."""
    text = budget_text()
    options = "sourcefilepath a.txt\noutputpajek true\noutputstatistics true\n"
    names = OUTPUTS + ["a.net", "a.stw.csv", "a.stp.csv"]
    for index, (what, damage) in enumerate((("1 MB of 0xFF", ones), ("one bit flipped", one_bit))):
        folder = prepare(f"damaged-{index}", options, text)
        lines, _ = bridge.run(folder)
        check(results(lines) == [0], f"damaged, {what}: earlier run results {results(lines)}")
        earlier = {name: read_bytes(os.path.join(folder, name)) for name in names}
        runs = os.path.abspath(f"damaged-{index}-runs")
        os.makedirs(runs)
        with open(os.path.join(folder, OPTION_FILE), "w", newline="") as f:
            f.write(options + "memory 0.01\n")
        before = sorted(os.listdir(folder))
        damaged = []

        def at_stop(pid):
            # The stop is the merge's first read only if the merge has begun:
            # a JVM's own read of a file without a name would stop it sooner.
            so_far = read_bytes(os.path.join(folder, LOG_FILE)).decode("utf-8", "replace").splitlines()
            check(any(line.startswith("i Merging the pair counts of ") for line in so_far),
                  f"damaged, {what}: stopped before the merge began: {so_far[-3:]}")
            # A pass's output is open but still empty; the runs it merges hold bytes.
            for path in run_files_of(pid, runs):
                if os.stat(path).st_size > 0:
                    damaged.append(path)
                    damage(path)

        lines, _, stderr, stopped = bridge.run_stopped(folder, stop_preload, {"TMPDIR": runs}, at_stop)
        check(stopped, f"damaged, {what}: the JVM never read a run file")
        check(len(damaged) > 0, f"damaged, {what}: no run file open")
        check_no_sanitizer_report(stderr, f"damaged, {what}")
        check(results(lines) == [0], f"damaged, {what}: results {results(lines)}")
        log = exchange_lines(folder)
        message = f"e The run files of the pair counts in {runs} were damaged: they no longer hold what was written."
        check(message in log, f"damaged, {what}: no error naming the run files' folder in {log[-4:]}")
        for name in names:
            check(read_bytes(os.path.join(folder, name)) == earlier[name], f"damaged, {what}: {name} changed")
        check(sorted(os.listdir(folder)) == before,
              f"damaged, {what}: files left behind {sorted(set(os.listdir(folder)) - set(before))}")
        check(os.listdir(runs) == [], f"damaged, {what}: files left in the run folder {os.listdir(runs)}")


def test_no_source_and_repeated_calls(bridge):
    folder = prepare("nosource", "doselect false\n")
    lines, _ = bridge.run(folder, calls=2)
    check(results(lines) == [0, 0], f"nosource: results {results(lines)}")
    check(exchange_lines(folder) == ["e There is no source file name."], f"nosource: {exchange_lines(folder)}")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log), "nosource: no system log")
    if os.path.exists(system_log):
        check(read_bytes(system_log).count(b"---New Log---") >= 2, "nosource: one system-log start per call")


def test_outputs_never_overwrite_inputs(bridge):
    """The bridge runs the same file loop as the console program: an input
    whose outputs would replace another input, or an earlier input's outputs,
    fails before anything of it is written, and the next input follows."""
    folder = prepare("overwrite", "sourcefilepath a.txt\n")
    lines, _ = bridge.run(folder)
    check(results(lines) == [0], f"overwrite: first run {results(lines)}")
    earlier = {name: read_bytes(os.path.join(folder, name)) for name in OUTPUTS + ["a.txt.log"]}
    with open(os.path.join(folder, "b.txt"), "w", newline="") as f:
        f.write(TEXT)
    with open(os.path.join(folder, "a.md"), "w", newline="") as f:
        f.write(TEXT.replace("river", "stream"))

    def run_list(*names):
        with open(os.path.join(folder, OPTION_FILE), "w", newline="") as f:
            f.write("".join(f"sourcefilepath {name}\n" for name in names))
        done, _ = bridge.run(folder)
        check(results(done) == [0], f"overwrite {names}: results {results(done)}")
        return exchange_lines(folder)

    log = run_list("a.txt", "a.pr", "b.txt")
    check("e Output a.pr of a.txt would overwrite the input file a.pr." in log, f"overwrite: own outputs {log}")
    check("e File a.txt was not processed!" in log, "overwrite: a.txt not processed")
    check("e File a.pr was not processed!" in log, "overwrite: a.pr not processed")
    for name, data in earlier.items():
        check(read_bytes(os.path.join(folder, name)) == data, f"overwrite: {name} changed")
    check(os.path.exists(os.path.join(folder, "b.wrd")), "overwrite: the next input was not processed")

    log = run_list("a.txt", "a.md")
    check("e Output a.wtg of a.md would overwrite a.wtg, an output of a.txt." in log, f"overwrite: same base {log}")
    check("e File a.md was not processed!" in log, "overwrite: a.md not processed")
    for name in OUTPUTS:
        check(read_bytes(os.path.join(folder, name)) == earlier[name], f"overwrite: {name} is not a.txt's")
    check(not os.path.exists(os.path.join(folder, "a.md.log")), "overwrite: a.md got a log")

    # The exchange files are the host's: a text's log linked to the option
    # file is refused before anything is written, and it stays as written.
    os.remove(os.path.join(folder, "b.txt.log"))
    os.symlink(OPTION_FILE, os.path.join(folder, "b.txt.log"))
    log = run_list("b.txt")
    check(f"e Output b.txt.log of b.txt would overwrite the option file {OPTION_FILE}." in log,
          f"overwrite: the option file {log}")
    check(read_bytes(os.path.join(folder, OPTION_FILE)) == b"sourcefilepath b.txt\n", "overwrite: option file changed")


def test_html_filter_on_unclosed_marks(bridge):
    """A line of 20 KB of "<a", and one of "<!--", with no closing on them:
    each opens a tag or a comment that runs on to the next closing, as a short
    one does; the file is processed, with no error and no long search."""
    text = ("The <b>river</b> runs past the mill.\r\n"
            + "<a" * 10000 + "\r\n"
            + "> and turns the wheel.\r\n"
            + "<!--" * 5000 + "\r\n"
            + "--> Children <!-- a note --> see the valley.\r\n")
    folder = prepare("html", "sourcefilepath a.txt\nfilterhtml true\nminwordfreq 1\n", text)
    started = time.monotonic()
    lines, _ = bridge.run(folder)
    elapsed = time.monotonic() - started
    check(results(lines) == [0], f"html: results {results(lines)}")
    log = exchange_lines(folder)
    check(not any(line.startswith("e ") for line in log), f"html: error lines {log}")
    check(elapsed < 60, f"html: the run took {elapsed:.1f} s")
    words = read_bytes(os.path.join(folder, "a.wrd")).decode("utf-8")
    for word in ("river", "wheel", "valley"):
        check(word in words, f"html: {word} missing from the word list")
    for tag_word in ("note", "b\r\n", "b "):
        check(tag_word not in words.split("\r\n", 1)[1], f"html: {tag_word!r} of a tag or comment was counted")


def test_full_device(bridge):
    """The bridge shares the engine's failure lines: the Pajek file on a full
    device and the word statistics behind a folder of their name (files only
    the bridge writes), each named in the line that follows its failure, a
    continuation line as with every error that names its file."""
    if not os.path.exists("/dev/full"):
        print("SKIP full device: no /dev/full here")
        return
    folder = prepare("full", "sourcefilepath a.txt\noutputpajek true\noutputstatistics true\n")
    os.symlink("/dev/full", os.path.join(folder, "a.net"))
    os.mkdir(os.path.join(folder, "a.stw.csv"))
    lines, _ = bridge.run(folder)
    check(results(lines) == [0], f"full: results {results(lines)}")
    log = exchange_lines(folder)
    for failure, name in (("Pajek file was not written correctly. (No space left on device)", "a.net"),
                          ("STW file was not written correctly. (Is a directory)", "a.stw.csv")):
        at = log.index("e " + failure) if "e " + failure in log else -1
        check(at >= 0 and log[at + 1:at + 2] == [f"\tFilename: {name}"], f"full: {name} not named in {log}")


def main():
    args = bridgekit.parse_bridge_arguments("library", "tessel", "stop-preload")
    bridge = Bridge(args)

    bridgekit.check_one_export(args.library, "Java_tessel_TXEngine_runCpp")
    test_run_matches_console_program(bridge, args.tessel)
    test_cancellation(bridge)
    test_host_without_callbacks(bridge)
    test_missing_option_file(bridge)
    test_options(bridge)
    test_memory_budget(bridge)
    test_damaged_run_files(bridge, args.stop_preload)
    test_no_source_and_repeated_calls(bridge)
    test_outputs_never_overwrite_inputs(bridge)
    test_html_filter_on_unclosed_marks(bridge)
    test_full_device(bridge)

    return report("all bridge checks passed")


if __name__ == "__main__":
    sys.exit(main())
