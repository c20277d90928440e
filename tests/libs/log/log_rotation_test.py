#!/usr/bin/env python3
"""Runs that start together share the system log safely: 16 Tessel runs
start at once on a log over the rotation size, 20 times over. Every time,
the history before them is moved aside whole (one run rotates, the others
append to the new log), each run's block arrives complete, and no line is
made of two runs' pieces.

Usage: log_rotation_test.py TESSEL TRIALS"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, read_bytes, report, write_bytes  # noqa: E402

RUNS = 16
TEXT = b"The river runs past the old mill. The mill stands by the river, and the river turns the wheel.\n"


def masked(text):
    """The lines of a system log, the time a run took, the size of its memory
    budget (what the machine has free) and the number of the run's text
    masked."""
    text = re.sub(r"processed the file in [^ ]+ minutes", "processed the file in T minutes", text)
    text = re.sub(r"Memory budget: [0-9]+ MB", "Memory budget: N MB", text)
    return re.sub(r"text[0-9][0-9]\.", "textNN.", text).split("\r\n")


def system_log(state):
    return os.path.join(state, "Corvane", "corvane.log")


def start_runs(tessel, state, runs=RUNS):
    """Starts the runs at one instant: each waits on a pipe that closes when
    all are ready. Returns their exit statuses once all have ended."""
    env = dict(os.environ, XDG_STATE_HOME=state)
    gate, opener = os.pipe()
    children = []
    for n in range(runs):
        child = os.fork()
        if child == 0:
            os.close(opener)
            # Sixteen runs on two processors at most take turns anywhere in
            # their work, between a look at the log and a move of it too.
            os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:2])
            os.read(gate, 1)
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execve(tessel, [tessel, "-f", f"list{n:02d}.txt"], env)
        children.append(child)
    os.close(gate)
    os.close(opener)
    return [os.waitstatus_to_exitcode(os.waitpid(child, 0)[1]) for child in children]


def main(tessel, trials):
    for n in range(RUNS):
        write_bytes(f"text{n:02d}.txt", TEXT)
        write_bytes(f"list{n:02d}.txt", f"text{n:02d}.txt\n")

    # What one run alone writes to the system log: every line a run may write.
    alone = os.path.abspath("alone")
    start_runs(tessel, alone, 1)
    known = set(masked(read_bytes(system_log(alone)).decode()))

    # Over the rotation size, in lines no run writes.
    history = b"".join(b"history line %06d\r\n" % i for i in range(6000))
    state = os.path.abspath("state")
    os.makedirs(os.path.join(state, "Corvane"))
    for trial in range(trials):
        write_bytes(system_log(state), history)
        if os.path.exists(system_log(state) + ".0"):
            os.remove(system_log(state) + ".0")
        statuses = start_runs(tessel, state)
        what = f"trial {trial}"
        check_equal(statuses, [0] * RUNS, f"{what}: every run went through")
        check_equal(read_bytes(system_log(state) + ".0"), history, f"{what}: the history moved aside whole")
        text = read_bytes(system_log(state)).decode()
        for n in range(RUNS):
            check_equal(text.count(f"Text file name: text{n:02d}.txt\r\n"), 1, f"{what}: run {n}'s block")
        lines = masked(text)
        check_equal(lines.count("---New Log---"), RUNS, f"{what}: one block a run")
        strays = sorted(set(lines) - known)
        check_equal(strays, [], f"{what}: no line made of two runs' pieces")
    return report()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
