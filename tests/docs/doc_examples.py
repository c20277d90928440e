#!/usr/bin/env python3
"""Runs the examples of one page of docs/ so that the page cannot drift from
what the programs do, in the setting a user has: a clean environment and the
README's set-up line.

Usage: doc_examples.py <page.md> <build folder> [--preload=LIBS]

A fenced block whose info string is "sh example" is a shell script; the blocks
of a page run in order, with bash, in one scratch folder (the current folder),
each as `env -i HOME=$HOME PATH=/usr/bin:/bin bash` would run it after the
README's set-up line, `. scripts/env.sh` in the repository root (with
CORVANE_BUILD naming the build folder when it is not the default build/):
nothing else puts the programs on PATH or defines $SAMPLES and $CORVANE_LIB.
The set-up line must say nothing: a hint means the build lacks a program the
pages use. In a sanitizer build (--preload) a `java` that preloads the
sanitizer runtimes goes first on PATH after that line, and the sanitizer
options of the test run are kept. A script that runs Python calls
/usr/bin/python3, the interpreter that has Debian's pandas and networkx; a bare
python3 fails the page, since on a user's PATH it may be another one. A fenced
block whose info string holds "file=<path>" (for example "java file=Main.java")
is written to that path in the scratch folder, for the examples after it to
use. A block fails the page when it exits with a status other than 0; a script
that expects a failure says so itself (for example `Chronocut ... || test $? -eq 1`).
A fenced block whose info string is "text expect" right after an example holds
exactly what that example writes to standard output (line ends compared as LF,
trailing blanks at the end of the output ignored). Every other block is prose.
"""

import os
import re
import shlex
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


REPOSITORY = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
JDK_BIN = "/usr/lib/jvm/java-17-openjdk-amd64/bin"
# A user's Python may be one without pandas; the pages name Debian's.
BARE_PYTHON = re.compile(r"(?<![\w/.-])python3\b")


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


def set_up_line(build):
    """The README's set-up line as a user types it in the repository root,
    naming the build folder when it is not build/; then back to the scratch
    folder."""
    relative = os.path.relpath(build, REPOSITORY)
    line = ". scripts/env.sh"
    if relative != "build":
        name = build if relative.startswith("..") else relative
        line = f"CORVANE_BUILD={shlex.quote(name)} {line}"
    return f"cd {shlex.quote(REPOSITORY)}\n{line}\ncd \"$OLDPWD\""


def clean_environment(preload):
    """What a fresh login leaves a user, in the test's scratch home; a
    sanitizer build keeps the sanitizer settings of the test run."""
    env = {"HOME": os.environ["HOME"], "PATH": "/usr/bin:/bin"}
    if preload:
        env.update({name: value for name, value in os.environ.items() if name.endswith("SAN_OPTIONS")})
    return env


def run_script(text, env):
    return subprocess.run(["bash", "-e", "-o", "pipefail", "-c", text], env=env, capture_output=True, timeout=600)


def main():
    page, build = sys.argv[1], os.path.abspath(sys.argv[2])
    preload = ""
    for arg in sys.argv[3:]:
        if arg.startswith("--preload="):
            preload = arg[len("--preload="):]
    env = clean_environment(preload)
    setup = set_up_line(build)
    done = run_script(setup, env)
    if done.returncode != 0 or done.stdout or done.stderr:
        print(f"{page}: the set-up line `{setup}` exited {done.returncode}\n--- stdout\n{done.stdout.decode()}"
              f"--- stderr\n{done.stderr.decode()}")
        return 1
    if preload:
        # After the set-up line, as a user of the sanitizer build would put it.
        setup += f"\nPATH={shlex.quote(java_wrapper(preload))}:$PATH"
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
            for number, code in enumerate(text.split("\n")):
                if BARE_PYTHON.search(code):
                    failures += 1
                    print(f"{page}:{line + 1 + number}: runs python3 from PATH instead of /usr/bin/python3")
            done = run_script(setup + "\n" + text, env)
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
