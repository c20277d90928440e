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
  is not in the root group);
- a file of the group that is a folder (memory.stat, memory.usage_in_bytes,
  version 2's memory.max) or a FIFO without a writer (memory.limit_in_bytes):
  Tessel and Relaymap run as if that value were not known, within a time
  limit, and write what a run outside the group writes;
- a group whose use equals its limit: Relaymap raises its bound to its least,
  says so in the system log, and writes the path list of a run outside;
- no limit known at all (no group files, an empty /proc/meminfo bound over
  the system's): both logs say "none (no known limit)".

Needs root and a system that lets it make a mount namespace; skipped (exit
status 77) otherwise. The system's own mounts are never touched: the
namespace's mounts are private and end with it.

Usage: control_group_test.py BIN_DIR"""

import os
import random
import re
import resource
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

# Texts that put a folder or a FIFO in a file's place.
FOLDER = "<folder>"
FIFO = "<fifo>"
# How long a run may take where a FIFO stands in a file's place.
PATIENCE = 30

# Mounts a tmpfs over $1, then writes files into it: pairs of a path and its
# text (or a folder or a FIFO), up to "--"; then runs the rest of the
# arguments.
IN_NAMESPACE = r'''
set -e
mount -t tmpfs corvane-test "$1"
shift
while [ "$1" != -- ]; do
  mkdir -p "$(dirname "$1")"
  case "$2" in
    "<folder>") mkdir "$1" ;;
    "<fifo>") mkfifo "$1" ;;
    *) printf '%s\n' "$2" > "$1" ;;
  esac
  shift 2
done
shift
exec "$@"
'''

# Binds the file $0 over /proc/meminfo, then runs the arguments.
WITHOUT_MEMINFO = 'mount --bind "$0" /proc/meminfo && exec "$@"'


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


def in_group(mount, files, command, meminfo=None):
    """Runs `command` in a private mount namespace with a tmpfs over `mount`
    that holds `files` (path: text, FOLDER or FIFO), and the file `meminfo`
    over /proc/meminfo where given. A run that outlasts PATIENCE seconds is
    stopped and counts as exit status "hung"."""
    pairs = [part for path, value in files.items() for part in (path, value)]
    if meminfo is not None:
        command = ["sh", "-c", WITHOUT_MEMINFO, meminfo] + command
    try:
        return run_program(["unshare", "-m", "sh", "-c", IN_NAMESPACE, "sh", mount] + pairs + ["--"] + command,
                           timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        return "hung", "", ""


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


def system_log():
    path = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    return read_bytes(path).decode() if os.path.exists(path) else ""


def no_process_limits():
    """No address-space, data-size or resident-size limit of this process,
    which would set the budget where nothing else is known."""
    limits = (resource.RLIMIT_AS, resource.RLIMIT_DATA, resource.RLIMIT_RSS)
    return all(resource.getrlimit(limit)[0] == resource.RLIM_INFINITY for limit in limits)


def test_unreadable_files_and_no_room():
    """Group files that cannot be read as values, a group without room, and
    no known limit: Tessel's budget line on the console and Relaymap's bound
    lines in the system log, and the outputs of a run outside the group."""
    fresh_folder("unreadable-reference")
    write_bytes("t.txt", re.sub(rb"\bw2\b", b"earth", re.sub(rb"\bw1\b", b"god", text())))
    write_bytes("list.txt", b"t.txt\n")
    write_bytes("nets.txt", b"t.wtg\n")
    tessel = [TESSEL, "-dw", "0", "-dp", "0", "-f", "list.txt"]
    relaymap = [RELAYMAP, "-s", "god", "-t", "earth", "-n", "5", "-f", "nets.txt"]
    status, _, _ = run_program(tessel)
    check_equal(status, 0, "unreadable reference: Tessel")
    status, _, _ = run_program(relaymap)
    check_equal(status, 0, "unreadable reference: Relaymap")
    reference = {name: read_bytes(name) for name in OUTPUTS + ["t.txt", "t.relaymap.txt"]}
    write_bytes("empty", b"")
    empty = os.path.abspath("empty")

    groups = own_groups()
    v1 = "/sys/fs/cgroup/memory" + groups.get("v1", "/").rstrip("/")
    v2 = "/sys/fs/cgroup" + groups.get("v2", "/").rstrip("/")
    from_group = "400 MB (half of what the control group allows)"
    available = r"[0-9]+ MB \(half of available memory\)"
    v1_group = "v1" in groups and os.path.isdir("/sys/fs/cgroup/memory")
    if v1_group:
        full = ("/sys/fs/cgroup/memory",
                {v1 + "/memory.limit_in_bytes": str(800 << 20), v1 + "/memory.usage_in_bytes": str(800 << 20)})
    else:
        full = ("/sys/fs/cgroup", {v2 + "/memory.max": str(800 << 20), v2 + "/memory.current": str(800 << 20)})
    # Name, the mount and its files, the budget line's and the bound lines'
    # patterns (None: Tessel does not run), whether the case applies here,
    # and what stands over /proc/meminfo.
    cases = [
        ("v1-stat-folder", "/sys/fs/cgroup/memory",
         {v1 + "/memory.limit_in_bytes": str(800 << 20), v1 + "/memory.stat": FOLDER},
         re.escape(from_group), [re.escape(from_group)], v1_group, None),
        ("v1-usage-folder", "/sys/fs/cgroup/memory",
         {v1 + "/memory.limit_in_bytes": str(800 << 20), v1 + "/memory.usage_in_bytes": FOLDER},
         re.escape(from_group), [re.escape(from_group)], v1_group, None),
        ("v1-limit-fifo", "/sys/fs/cgroup/memory",
         {v1 + "/memory.limit_in_bytes": FIFO, v1 + "/memory.usage_in_bytes": str(300 << 20)},
         available, [available], v1_group, None),
        ("v2-max-folder", "/sys/fs/cgroup", {v2 + "/memory.max": FOLDER, v2 + "/memory.current": str(300 << 20)},
         available, [available], "v2" in groups and os.path.isdir("/sys/fs/cgroup"), None),
        ("no-room", full[0], full[1], None,
         [re.escape("0 MB (half of what the control group allows)"),
          re.escape("raised from 0 bytes to ") + "[0-9]+ KB" + re.escape(", the least that the search for strings takes.")],
         os.path.isdir(full[0]), None),
        ("no-known-limit", "/sys/fs/cgroup", {}, re.escape("none (no known limit)"),
         [re.escape("none (no known limit)")], os.path.isdir("/sys/fs/cgroup") and no_process_limits(), empty),
    ]
    for name, mount, files, budget, bounds, applies, meminfo in cases:
        if not applies:
            print("%s: not on this system" % name)
            continue
        fresh_folder(name)
        for output in ("t.wtg", "t.ptg"):
            write_bytes(output, reference[output])
        write_bytes("list.txt", b"t.txt\n")
        write_bytes("nets.txt", b"t.wtg\n")
        if budget is not None:
            write_bytes("t.txt", reference["t.txt"])
            status, out, err = in_group(mount, files, tessel, meminfo)
            check_equal(status, 0, name + ": Tessel's exit status (%s)" % (out + err).strip()[-300:])
            line = budget_line(out)
            check(re.fullmatch("Memory budget: " + budget, line) is not None, name + ": the budget, got %r" % line)
            for output in OUTPUTS:
                check(os.path.exists(output) and read_bytes(output) == reference[output], name + ": Tessel's " + output)
        seen = len(system_log())
        status, out, err = in_group(mount, files, relaymap, meminfo)
        check_equal(status, 0, name + ": Relaymap's exit status (%s)" % (out + err).strip()[-300:])
        lines = re.findall(r"Memory bound[: ].*?(?=\r?\n)", system_log()[seen:])
        check(len(lines) == len(bounds) and
              all(re.fullmatch(r"Memory bound:? " + pattern, line) for pattern, line in zip(bounds, lines)),
              name + ": the bound in the system log, got %r" % lines)
        check(os.path.exists("t.relaymap.txt") and read_bytes("t.relaymap.txt") == reference["t.relaymap.txt"],
              name + ": the path list")


if __name__ == "__main__":
    if not namespace_works():
        print("skipped: needs root and a private mount namespace (unshare -m)")
        sys.exit(SKIPPED)
    test_groups()
    test_unreadable_files_and_no_room()
    sys.exit(report())
