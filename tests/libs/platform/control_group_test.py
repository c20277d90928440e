#!/usr/bin/env python3
"""Tessel's memory budget and Relaymap's memory bound come from the process's
own control group. In a private mount namespace (unshare -m) a tmpfs is
mounted over the control-group folders and holds the process's own group (its
path from /proc/self/cgroup) with a limit:

- version 1, a tmpfs over /sys/fs/cgroup/memory, the group's
  memory.limit_in_bytes 800 MB: Tessel's log names a budget of 400 MB from
  the control group and writes what a run outside it writes; Relaymap's
  system log names a bound of 400 MB from the control group;
- version 1, the group's limit 2 MB: the budget is 1 MB, the counts go to
  run files, and the outputs are the same;
- version 2, a tmpfs over /sys/fs/cgroup, "max" in the group and 64 MB in the
  group above it: a budget of 32 MB, from the group above (where the process
  is not in the root group).

Needs root and a system that lets it make a mount namespace; skipped (exit
status 77) otherwise. The system's own mounts are never touched: the
namespace's mounts are private and end with it.

Usage: control_group_test.py BIN_DIR"""

import os
import random
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, fresh_folder, read_bytes, report, run_program, write_bytes  # noqa: E402

BIN = os.path.abspath(sys.argv[1])
TESSEL = os.path.join(BIN, "Tessel")
RELAYMAP = os.path.join(BIN, "Relaymap")
SKIPPED = 77
OUTPUTS = ["t.wtg", "t.wrd", "t.ptg", "t.pr"]

# Mounts a tmpfs over $1, then writes files into it: pairs of a path and its
# text, up to "--"; then runs the rest of the arguments.
IN_NAMESPACE = r'''
set -e
mount -t tmpfs corvane-test "$1"
shift
while [ "$1" != -- ]; do
  mkdir -p "$(dirname "$1")"
  printf '%s\n' "$2" > "$1"
  shift 2
done
shift
exec "$@"
'''


def namespace_works():
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return False
    return subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode == 0


def own_groups():
    """This process's memory group in version 1 and its group in version 2,
    as /proc/self/cgroup names them; a program started from here has the
    same."""
    groups = {}
    with open("/proc/self/cgroup") as f:
        for line in f:
            number, controllers, path = line.rstrip("\n").split(":", 2)
            if number == "0" and controllers == "":
                groups["v2"] = path
            elif "memory" in controllers.split(","):
                groups["v1"] = path
    return groups


def in_group(mount, files, command):
    """Runs `command` in a private mount namespace with a tmpfs over `mount`
    that holds `files` (path: text)."""
    pairs = [part for path, value in files.items() for part in (path, value)]
    return run_program(["unshare", "-m", "sh", "-c", IN_NAMESPACE, "sh", mount] + pairs + ["--"] + command)


def text(words=60000, kinds=3000, seed=50):
    rng = random.Random(seed)
    vocabulary = ["w%d" % i for i in range(kinds)]
    lines = []
    for start in range(0, words, 12):
        lines.append(" ".join(rng.choice(vocabulary) for _ in range(12)) + ".")
    return ("\n".join(lines) + "\n").encode()


def budget_line(out):
    found = re.findall(r"^Memory budget: .*$", out, re.M)
    return found[0] if len(found) == 1 else "%d budget lines" % len(found)


def test_groups():
    fresh_folder("reference")
    write_bytes("t.txt", text())
    write_bytes("list.txt", b"t.txt\n")
    status, _, _ = run_program([TESSEL, "-dw", "0", "-dp", "0", "-f", "list.txt"])
    check_equal(status, 0, "reference run")
    reference = {name: read_bytes(name) for name in OUTPUTS}
    network = os.getcwd()

    groups = own_groups()
    v1 = "/sys/fs/cgroup/memory" + groups.get("v1", "/").rstrip("/")
    v2 = "/sys/fs/cgroup" + groups.get("v2", "/").rstrip("/")
    cases = [
        ("v1-800", "/sys/fs/cgroup/memory", {v1 + "/memory.limit_in_bytes": str(800 << 20)},
         "Memory budget: 400 MB (half of what the control group allows)", False, "v1" in groups),
        ("v1-2", "/sys/fs/cgroup/memory", {v1 + "/memory.limit_in_bytes": str(2 << 20)},
         "Memory budget: 1 MB (half of what the control group allows)", True, "v1" in groups),
        # The group's own memory.max says "max"; the one above it binds. A
        # process in the root group has no group above it.
        ("v2-nested", "/sys/fs/cgroup", {v2 + "/memory.max": "max", os.path.dirname(v2) + "/memory.max": str(64 << 20)},
         "Memory budget: 32 MB (half of what the control group allows)", False, groups.get("v2", "/") != "/"),
    ]
    for name, mount, files, expected, spills, applies in cases:
        if not applies or not os.path.isdir(mount):
            print("%s: not on this system" % name)
            continue
        fresh_folder(name)
        write_bytes("t.txt", text())
        write_bytes("list.txt", b"t.txt\n")
        status, out, err = in_group(mount, files, [TESSEL, "-dw", "0", "-dp", "0", "-f", "list.txt"])
        check_equal(status, 0, name + ": exit status (%s)" % err.strip())
        check_equal(budget_line(out), expected, name + ": the budget on the console")
        check(expected in read_bytes("t.txt.log").decode(), name + ": the budget in the log")
        check_equal("Pair counts over the memory budget" in out, spills, name + ": run files")
        for output in OUTPUTS:
            check(os.path.exists(output) and read_bytes(output) == reference[output], name + ": " + output)

    # Relaymap's bound, named in the system log.
    fresh_folder("relaymap")
    for ending in (".wtg", ".ptg"):
        shutil.copy(os.path.join(network, "t" + ending), "t" + ending)
    write_bytes("list.txt", b"t.wtg\n")
    if "v1" in groups:
        files, mount = {v1 + "/memory.limit_in_bytes": str(800 << 20)}, "/sys/fs/cgroup/memory"
    else:
        files, mount = {v2 + "/memory.max": str(800 << 20)}, "/sys/fs/cgroup"
    status, _, err = in_group(mount, files, [RELAYMAP, "-s", "w1", "-t", "w2", "-f", "list.txt"])
    check_equal(status, 0, "relaymap: exit status (%s)" % err.strip())
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    bounds = re.findall(r"Memory bound: .*\)", read_bytes(system_log).decode()) if os.path.exists(system_log) else []
    check_equal(bounds[-1:], ["Memory bound: 400 MB (half of what the control group allows)"],
                "relaymap: the bound in the system log")
    check(os.path.exists("t.relaymap.txt"), "relaymap: the path list")


if __name__ == "__main__":
    if not namespace_works():
        print("skipped: needs root and a private mount namespace (unshare -m)")
        sys.exit(SKIPPED)
    test_groups()
    sys.exit(report())
