#!/usr/bin/env python3
"""Runs the examples of one page of docs/ so that the page cannot drift from
what the programs do.

Usage: doc_examples.py <page.md> <folder of the programs> <folder of the bridge libraries> [--preload=LIBS]

A fenced block whose info string is "sh example" is a shell script; the blocks
of a page run in order, with bash, in one scratch folder (the current folder),
with the programs' folder first on PATH, then the folder of this test's
Python interpreter (which has numpy, pandas and networkx) and OpenJDK 17's
bin folder; $SAMPLES names the repository's samples/ folder and $CORVANE_LIB
the folder of the bridge libraries. A fenced block whose info string holds
"file=<path>" (for example "java file=Main.java") is written to that path in
the scratch folder, for the examples after it to use. A block fails the page when it exits
with a status other than 0; a script that expects a failure says so itself
(for example `Chronocut ... || test $? -eq 1`). A fenced block whose info
string is "text expect" right after an example holds exactly what that
example writes to standard output (line ends compared as LF, trailing blanks
at the end of the output ignored). Every other block is prose.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import jvmrun  # noqa: E402

FENCE = re.compile(r"^(`{3,})(.*)$")


def blocks(page):
    """(info string, text, line number) of every fenced block in order."""
    found = []
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        fence, info, start = m.group(1), m.group(2).strip(), i + 1
        body = []
        i += 1
        while i < len(lines) and not lines[i].startswith(fence):
            body.append(lines[i])
            i += 1
        found.append((info, "\n".join(body) + "\n", start))
        i += 1
    return found


def normalise(text):
    return text.replace("\r\n", "\n").rstrip() + "\n"


JDK_BIN = "/usr/lib/jvm/java-17-openjdk-amd64/bin"


def java_wrapper(preload):
    """In a sanitizer build the bridge libraries need the sanitizer runtimes
    loaded before the (uninstrumented) JVM starts: a `java` on PATH that
    preloads them, as the bridge tests do."""
    folder = os.path.abspath("doc-tools")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "java")
    variables = " ".join(f"{name}='{value}'" for name, value in jvmrun.preload_variables(preload).items())
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\n{variables} exec '{JDK_BIN}/java' \"$@\"\n")
    os.chmod(path, 0o755)
    return folder


def main():
    page, programs, libraries = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    preload = ""
    for arg in sys.argv[4:]:
        if arg.startswith("--preload="):
            preload = arg[len("--preload="):]
    env = dict(os.environ)
    path = [programs, os.path.dirname(sys.executable), JDK_BIN]
    if preload:
        path.insert(0, java_wrapper(preload))
    env["PATH"] = os.pathsep.join(path + [env.get("PATH", "")])
    env["CORVANE_LIB"] = libraries
    env["LC_ALL"] = "C"
    env["SAMPLES"] = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples")
    failures = 0
    ran = 0
    last = None
    for info, text, line in blocks(page):
        target = next((word[len("file="):] for word in info.split() if word.startswith("file=")), None)
        if target:
            os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
        elif info == "sh example":
            ran += 1
            done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", text], env=env, capture_output=True,
                                  timeout=600)
            last = (done, line)
            if done.returncode != 0:
                failures += 1
                print(f"{page}:{line}: example exited {done.returncode}\n--- stdout\n{done.stdout.decode()}"
                      f"--- stderr\n{done.stderr.decode()}")
        elif info == "text expect":
            if last is None:
                failures += 1
                print(f"{page}:{line}: expected output without an example before it")
                continue
            done, at = last
            got = normalise(done.stdout.decode("utf-8", "replace"))
            want = normalise(text)
            if got != want:
                failures += 1
                print(f"{page}:{line}: the example of line {at} wrote\n{got}--- instead of\n{want}")
            last = None
    if ran == 0:
        print(f"{page}: no examples")
        return 1
    print(f"{page}: {ran} example(s), {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
