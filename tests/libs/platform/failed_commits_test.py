#!/usr/bin/env python3
"""A set of outputs whose commit fails midway is undone: when the 2nd, 3rd or
last rename of a set fails (injected by tests/support/cpp/RenameFailure.cpp,
preloaded: a busy mount point, a full disk, a second file system), every
output of the set is the earlier file again (the same file, not a copy), a
name that was not there before is absent, no hidden file is left, and the
error line names the output and the system's reason. For Tessel's four
lists, Tessel's lists of a select list (three entries, twelve files),
Chronocut's marked text and select list, and OrdmeshExport's two tables
(whose messages go to its console, not to a log); once more with hard
links refused, where the earlier file is renamed aside instead of linked. A run without
the failure then writes the new set.

Usage: failed_commits_test.py BIN_DIR RENAME_FAILURE_LIBRARY"""

import errno
import hashlib
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, fresh_folder, read_bytes, report, run_program, write_bytes  # noqa: E402

HIDDEN = re.compile(r"\..+\.[0-9]+-[0-9]+-[0-9a-f]+\.tmp")
ENDINGS = (".wtg", ".wrd", ".ptg", ".pr")


def hidden_files():
    return [name for name in os.listdir(".") if HIDDEN.fullmatch(name)]


def preload(program, shim):
    """The shim, behind the sanitizer's runtime where the program has one (it
    must come first)."""
    listed = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    runtimes = re.findall(r"=>\s*(\S*lib[at]san\.so\S*)", listed)
    return ":".join(runtimes + [shim])


def state(outputs):
    """Each output's bytes (their digest) and file, or None where there is
    none."""
    return {name: (hashlib.sha256(read_bytes(name)).hexdigest()[:16], os.stat(name).st_ino)
            if os.path.exists(name) else None for name in outputs}


def make_inputs():
    text = b"".join(b"the river mill %d and the old mill by the river bank %d\n" % (i % 7, i % 5) for i in range(400))
    write_bytes("text.txt", text)
    write_bytes("list.txt", b"text.txt\n")
    write_bytes("sections.txt", b"".join(b"@@%d\n" % (1 + i % 3) + text[:2000] for i in range(9)))
    write_bytes("section-list.txt", b"sections.txt\n")
    write_bytes("select.txt", b"3.1.\n3.2.\n3.3.\n")
    write_bytes("net.net", pajek(3))
    write_bytes("dated.txt", b"".join(b"Diary, %s %d, %d: the mill %d\n" % (
        (b"January", b"May", b"October")[i % 3], 1 + i % 28, 1990 + i % 5, i) for i in range(300)))


def pajek(weight):
    return b"*Vertices 3\n1 \"mill\"\n2 \"river\"\n3 \"bank\"\n*Arcs\n1 2 %d\n2 3 %d\n" % (weight, weight + 1)


class Case:
    """A program's earlier and later runs and the outputs of its set;
    `prepare_later` changes an input before the later run."""

    def __init__(self, name, program, earlier, later, outputs, prepare_later=lambda: None):
        self.name, self.program, self.earlier, self.later, self.outputs = name, program, earlier, later, outputs
        self.prepare_later = prepare_later


def cases(bin_dir):
    chronocut = [os.path.join(bin_dir, "Chronocut"), "--paragraph", "--start", "1990-01-01", "--end", "1994-12-31",
                 "--input", "dated.txt", "--output", "marked.txt", "--select", "marked.sel", "--months"]
    tessel = os.path.join(bin_dir, "Tessel")
    sectioned = ["-s", "select.txt", "-f", "section-list.txt"]
    return [
        Case("Tessel", tessel, [tessel, "-dw", "1", "-dp", "1", "-f", "list.txt"],
             [tessel, "-dw", "2", "-dp", "2", "-f", "list.txt"], ["text" + ending for ending in ENDINGS]),
        Case("Tessel with a select list", tessel, [tessel, "-dw", "1", "-dp", "1"] + sectioned,
             [tessel, "-dw", "2", "-dp", "2"] + sectioned,
             ["sections_%05d%s" % (entry, ending) for entry in (1, 2, 3) for ending in ENDINGS]),
        Case("Chronocut", os.path.join(bin_dir, "Chronocut"), chronocut + ["1"], chronocut + ["2"],
             ["marked.txt", "marked.sel"]),
        Case("OrdmeshExport", os.path.join(bin_dir, "OrdmeshExport"), [os.path.join(bin_dir, "OrdmeshExport"), "net.net"],
             [os.path.join(bin_dir, "OrdmeshExport"), "net.net"], ["VTX_net.csv", "ARC_net.csv"],
             lambda: write_bytes("net.net", pajek(7))),
    ]


def check_case(case, shim, work):
    failures = [(2, errno.EBUSY), (3, errno.ENOSPC), (len(case.outputs), errno.EXDEV)]
    if len(case.outputs) == 2:
        failures = [(1, errno.EBUSY), (2, errno.ENOSPC)]
    environment = dict(os.environ, LD_PRELOAD=preload(case.program, shim))
    for earlier in (True, False):
        for nth, error in failures:
            for links in (True, False):
                what = "%s, rename %d of %d failing with %s%s%s" % (
                    case.name, nth, len(case.outputs), errno.errorcode[error],
                    "" if earlier else ", no earlier set", "" if links else ", no hard links")
                fresh_folder(os.path.join(work, "%s-%d-%d-%d" % (case.name.replace(" ", "-"), nth, earlier, links)))
                make_inputs()
                if earlier:
                    status, out, _ = run_program(case.earlier, what=what + ": the earlier run")
                    check_equal(status, 0, f"{what}: the earlier run's exit status ({out!r})")
                case.prepare_later()
                before = state(case.outputs)
                env = dict(environment, CORVANE_TEST_FAIL_RENAME="%d:%d" % (nth, error))
                if not links:
                    env["CORVANE_TEST_FAIL_LINK"] = "1"
                status, out, _ = run_program(case.later, env=env, what=what)
                check_equal(status, 1, f"{what}: exit status")
                check("could not take the place of the earlier file. (%s)" % os.strerror(error) in out,
                      f"{what}: the output and the reason named: {out!r}")
                check_equal(state(case.outputs), before, f"{what}: every output as before the run")
                check_equal(hidden_files(), [], f"{what}: no hidden file left")
        # Without the failure the new set is written.
        case.prepare_later()
        status, _, _ = run_program(case.later, what=case.name + ": a run without failure")
        check(status == 0 and all(os.path.exists(name) for name in case.outputs), f"{case.name}: the new set")


def main(bin_dir, shim):
    work = os.getcwd()
    for case in cases(bin_dir):
        check_case(case, shim, work)
    os.chdir(work)
    return report()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
