#!/usr/bin/env python3
"""Random Relaymap queries on one network: runs a build's Relaymap on each,
one query at a time, and compares two builds' runs.

  relaymap-random.py queries NETWORK COUNT SEED > queries.txt
      COUNT queries, one a line: seed and target drawn from all words of
      NETWORK.wtg (about one in seven with --UseCentralWord instead of a
      target), -n from 1 to 1000 (evenly on a log scale), -l none, 4, 8, 12
      or 20. The same arguments always give the same queries.
  relaymap-random.py run RELAYMAP NETWORK QUERIES OUT [LIMIT_KB]
      Runs each query in NETWORK's folder under `ulimit -v LIMIT_KB` (none
      when 0 or left out) with a timeout of 20 minutes, and keeps in folder
      OUT, per query, the path list, the console output and the network's
      log, and in OUT/runs.txt one line per query: number, exit status, wall
      seconds, peak memory in kB.
  relaymap-random.py compare BEFORE AFTER
      Compares two OUT folders of the same queries: how many ended alike to
      the byte (path list, console, log, exit status), how many failed with
      the memory bound's error in each, the times and peak memory of both as
      percentiles, and every query that differs or that the memory bound
      stopped.

Timing and peak memory come from /usr/bin/time (Debian package "time"). The
system log of the runs goes to OUT/state."""

import math
import os
import random
import resource
import subprocess
import sys

BOUND_ERROR = b"outgrew its memory bound"


def read_words(network):
    with open(network + ".wtg", encoding="utf-8-sig") as f:
        f.readline()
        tokens = f.read().split()
    words = [tokens[i] for i in range(0, len(tokens) - 2, 3)]
    return [w for w in words if not w.startswith("-")]


def make_queries(network, count, seed):
    rng = random.Random(seed)
    words = read_words(network)
    for _ in range(count):
        options = ["-s", rng.choice(words)]
        if rng.random() < 1 / 7:
            options.append("--UseCentralWord")
        else:
            options += ["-t", rng.choice(words)]
        options += ["-n", str(min(1000, max(1, round(math.exp(rng.uniform(0, math.log(1000)))))))]
        links = rng.choice([None, 4, 8, 12, 20])
        if links is not None:
            options += ["-l", str(links)]
        print(" ".join(options))


def read_or_empty(name):
    if not os.path.exists(name):
        return None
    with open(name, "rb") as f:
        return f.read()


def run_queries(relaymap, network, queries, out, limit_kb):
    relaymap = os.path.abspath(relaymap)
    out = os.path.abspath(out)
    os.makedirs(out, exist_ok=True)
    folder, base = os.path.split(os.path.abspath(network))
    listed, log = os.path.join(folder, base + ".relaymap.txt"), os.path.join(folder, base + ".relaymap.log")
    with open(os.path.join(folder, base + "-random-list.txt"), "w") as f:
        f.write(base + ".wtg\n")
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(out, "state"))

    def limit():
        if limit_kb > 0:
            resource.setrlimit(resource.RLIMIT_AS, (limit_kb * 1024, limit_kb * 1024))

    with open(queries) as f:
        lines = [line.split() for line in f if line.strip()]
    with open(os.path.join(out, "runs.txt"), "w") as runs:
        for number, options in enumerate(lines, 1):
            for name in (listed, log):
                if os.path.exists(name):
                    os.remove(name)
            timing = os.path.join(out, "time.txt")
            command = ["/usr/bin/time", "-f", "%e %M", "-o", timing, relaymap] + options + \
                      ["-f", base + "-random-list.txt"]
            try:
                done = subprocess.run(command, cwd=folder, env=env, preexec_fn=limit, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, timeout=1200)
                status, console = done.returncode, done.stdout
                seconds, peak = open(timing).read().split()[-2:]
            except subprocess.TimeoutExpired:
                status, console, seconds, peak = "timeout", b"", "1200", "0"
            for suffix, data in (("list", read_or_empty(listed)), ("console", console), ("log", read_or_empty(log))):
                if data is not None:
                    with open(os.path.join(out, "%03d.%s" % (number, suffix)), "wb") as f:
                        f.write(data)
            runs.write("%d %s %s %s\n" % (number, status, seconds, peak))
            runs.flush()
            print("%3d %-8s %8s s %9s kB  %s" % (number, status, seconds, peak, " ".join(options)), flush=True)


def read_runs(out):
    runs = {}
    with open(os.path.join(out, "runs.txt")) as f:
        for line in f:
            number, status, seconds, peak = line.split()
            runs[int(number)] = (status, float(seconds), int(peak))
    return runs


def percentiles(values):
    values = sorted(values)
    pick = lambda q: values[min(len(values) - 1, int(q * len(values)))]
    return "median %.2f, 90%% %.2f, 99%% %.2f, max %.2f, total %.1f" % (
        pick(0.5), pick(0.9), pick(0.99), values[-1], sum(values))


def compare(before, after):
    first, second = read_runs(before), read_runs(after)
    numbers = sorted(set(first) & set(second))
    identical, differ = 0, []
    bound = {before: [], after: []}
    for number in numbers:
        same = first[number][0] == second[number][0]
        for suffix in ("list", "console", "log"):
            same = same and read_or_empty(os.path.join(before, "%03d.%s" % (number, suffix))) == \
                read_or_empty(os.path.join(after, "%03d.%s" % (number, suffix)))
        identical += same
        if not same:
            differ.append(number)
        for out in (before, after):
            if BOUND_ERROR in (read_or_empty(os.path.join(out, "%03d.console" % number)) or b""):
                bound[out].append(number)
    print("%d queries: %d end alike to the byte" % (len(numbers), identical))
    for name, out, runs in (("before", before, first), ("after", after, second)):
        print("%-6s bound errors %d; seconds: %s" % (name, len(bound[out]), percentiles([runs[n][1] for n in numbers])))
        print("%-6s peak MB: %s" % ("", percentiles([runs[n][2] / 1024 for n in numbers])))
    for number in differ:
        print("differs: %d (before %s %.1f s, after %s %.1f s)%s" % (
            number, first[number][0], first[number][1], second[number][0], second[number][1],
            " before: bound error" if number in bound[before] else ""))
    for number in bound[after]:
        print("bound error after: %d" % number)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "queries":
        make_queries(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif command == "run":
        run_queries(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], int(sys.argv[6]) if len(sys.argv) > 6 else 0)
    elif command == "compare":
        compare(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
