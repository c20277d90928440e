#!/usr/bin/env python3
"""All seven bridge libraries loaded into one JVM (-Xcheck:jni): every call's
log exchange file holds the lines of that call and of no other library, also
when two libraries run at once on two threads, and every call starts one run
of the system log. Runs in the current (scratch) folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import bridgekit  # noqa: E402
import jvmrun  # noqa: E402
from testkit import check, check_problems, report, write_bytes as write  # noqa: E402

TEXT_A = ("The river runs past the old mill. The mill stands by the river, and the river turns the wheel.\n"
          "Children walk to the mill every morning! Do the children see the wheel turn?\n"
          "The wheel turns and the river runs. The old mill grinds the grain of the valley.\n")
TEXT_B = ("The river floods the valley. The mill by the river closes, and the wheel stops.\n"
          "The children watch the river rise. The mill opens when the river falls and the wheel turns.\n")
DATED = ("Published: 3/27/2001 the mill by the river reopened after the flood.\n\n"
         "Posted on March 30, 2002 @ 12:04 pm: the river rose again.\n")

# What only one library logs: a call's log must hold its own mark and none of the others'.
MARKS = {
    "tessellib": "Text file name: ",
    "chronocutlib": "Select list output file: ",
    "auxlib": "Output list file: ",
    "relaymaplib": "Seed word",
    "vantorlib": "Pearson Correlation: ",
    "morphlib": "a-nodes.csv",
    "devscorelib": "words.txt",
}


def main():
    args = bridgekit.parse_bridge_arguments("libraries")

    write("a.txt", TEXT_A)
    write("b.txt", TEXT_B)
    write("dated.txt", DATED)
    write("big.txt", (TEXT_A + TEXT_B) * 4000)

    done, problems = jvmrun.run_jvm(args.java, args.classes, "AllBridges", [args.libraries], ".",
                                    preload=args.preload, timeout=600)
    check_problems(problems)
    if not os.path.exists("calls.txt"):
        check(False, f"no calls recorded: {done.stdout}{done.stderr}")
        return report()

    with open("calls.txt", encoding="utf-8") as f:
        calls = [line.split() for line in f.read().splitlines()]
    check(calls and calls[-1] == ["overlapped", "true"], f"the last two calls ran at the same time: {calls[-1:]}")
    calls = calls[:-1]
    check(len(calls) == 11, f"eleven calls: {calls}")
    for label, result in calls:
        library = label.split("-", 1)[1]
        check(result == "0", f"{label}: result {result}")
        with open(os.path.join("calls", label + ".log"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        check(lines, f"{label}: the call logged something")
        check(not any(line.startswith("e ") for line in lines), f"{label}: no error lines: {lines}")
        text = "\n".join(lines)
        check(MARKS[library] in text, f"{label}: holds its own mark {MARKS[library]!r}")
        for other, mark in MARKS.items():
            if other != library and mark not in MARKS[library]:
                check(mark not in text, f"{label}: holds no line of {other} ({mark!r})")
        if library == "tessellib":
            check(text.count("Text file name: ") == 1, f"{label}: one file's lines only")

    # The outputs of every engine are there.
    for name in ("a.wrd", "b.pr", "big.wrd", "dated-marked.txt", "dated-select.txt", "nouns.txt",
                 "a.wtg.relaymap.txt", "a-nodes.csv", "words.txt"):
        check(os.path.exists(name), f"output {name} written")

    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    starts = sum(open(path, encoding="utf-8", errors="replace").read().count("---New Log---")
                 for path in (system_log, system_log + ".0") if os.path.exists(path))
    check(starts == 11, f"one system-log run per call: {starts}")
    return report()


if __name__ == "__main__":
    sys.exit(main())
