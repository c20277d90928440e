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

What a commit cannot tidy away is named, never left silently:
- the removal of an earlier file's hidden name after the set is in place is
  tried again; one that fails for good is named with the system's reason on
  the console and in the log, beside the new set, and the run's exit status
  stands;
- every step of a rollback is tried again; an output that still cannot get
  its earlier file back, is left missing, or a name new to the folder that
  keeps the new file, is named in the error with where its earlier bytes
  are, and nothing else is left.

One commit at a time in a folder: a run whose outputs' folder another holds
locked waits before its renames and then puts its set in place (stopped
meanwhile, it leaves the earlier set and no temporary); two runs
that write one set leave one run's set whole, and two runs whose sets share
folders in opposite orders both end.

Rights never wider: the temporary of an output with an access control list
has, until its list is set, no group bit the list does not give the owning
group (its entry within the mask); an output whose list cannot be copied is
not replaced.

Usage: failed_commits_test.py BIN_DIR RENAME_FAILURE_LIBRARY"""

import errno
import fcntl
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import (check, check_equal, check_no_sanitizer_report, fresh_folder, read_bytes, report,  # noqa: E402
                     run_program, write_bytes)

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


def digest(name):
    return hashlib.sha256(read_bytes(name)).hexdigest()[:16]


def new_set(case, work):
    """The outputs' bytes (their digest) a run without failure writes."""
    fresh_folder(os.path.join(work, case.name.replace(" ", "-") + "-reference"))
    make_inputs()
    case.prepare_later()
    status, out, _ = run_program(case.later, what=case.name + ": the reference run")
    check_equal(status, 0, f"{case.name}: the reference run's exit status ({out!r})")
    return {name: digest(name) if os.path.exists(name) else None for name in case.outputs}


def untidied(out, hidden, kind):
    """The hidden names `out` says a step left, by the output named, for one
    kind of line."""
    patterns = {
        "stays": r"The earlier (\S+) could not be removed and stays as (\S+)\. \(Input/output error\)",
        "new": r"Output (\S+) keeps the new file; its earlier file is (\S+)\.",
        "missing": r"Output (\S+) is missing; its earlier file is (\S+)\.",
    }
    named = {}
    for output, name in re.findall(patterns[kind], out):
        check(name in hidden, f"the named {name} is there ({hidden})")
        named[os.path.basename(output)] = name
    return named


def check_clean_up(bin_dir, shim, work):
    """After the set is in place, an earlier file's hidden name whose removal
    fails once is removed; one that fails for good stays, holds the earlier
    bytes and is named with the system's reason; the exit status is the
    run's."""
    for case in cases(bin_dir)[::2] + [cases(bin_dir)[3]]:
        expected = new_set(case, work)
        for failures, lasting in (("1:%d" % errno.EIO, False), ("1-999:%d" % errno.EIO, True)):
            what = "%s, the removal of the earlier files %s" % (case.name, "failing for good" if lasting else "failing once")
            fresh_folder(os.path.join(work, "%s-clean-up-%d" % (case.name.replace(" ", "-"), lasting)))
            make_inputs()
            run_program(case.earlier, what=what + ": the earlier run")
            earlier = {name: digest(name) for name in case.outputs}
            case.prepare_later()
            env = dict(os.environ, LD_PRELOAD=preload(case.program, shim), CORVANE_TEST_FAIL_UNLINK=failures)
            status, out, _ = run_program(case.later, env=env, what=what)
            check_equal(status, 0, f"{what}: exit status ({out!r})")
            check_equal({name: digest(name) for name in case.outputs}, expected, f"{what}: the new set in place")
            hidden = hidden_files()
            named = untidied(out, hidden, "stays")
            if not lasting:
                check_equal((hidden, named), ([], {}), f"{what}: nothing left, nothing named ({out!r})")
                continue
            check_equal(sorted(named), sorted(case.outputs), f"{what}: every output's earlier file named ({out!r})")
            check_equal({output: digest(name) for output, name in named.items()}, earlier,
                        f"{what}: the earlier bytes under the names given")
            check_equal(sorted(hidden), sorted(named.values()), f"{what}: no other hidden file")
            if case.program.endswith("Tessel"):
                log = read_bytes("text.txt.log").decode()
                check(all(name in log for name in named.values()), f"{what}: named in the log too ({log!r})")


def check_rollbacks(bin_dir, shim, work):
    """A rollback step that fails once is tried again: the set is all
    earlier, with today's one message. One that fails for good leaves each
    output named in the error: new with its earlier file under a hidden
    name, missing with its earlier file under a hidden name, or, where there
    was none before, new."""
    all_cases = cases(bin_dir)
    tessel, chronocut, ordmesh = all_cases[0], all_cases[2], all_cases[3]
    busy, io = errno.EBUSY, errno.EIO
    # (case, what, earlier set, env, each output's end: "earlier", "new",
    # "missing", "absent" or "none before")
    table = [
        (chronocut, "rename 2 failing, the first try of its rollback too", True,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d,3:%d" % (busy, io)}, ["earlier", "earlier"]),
        (chronocut, "rename 2 failing, its rollback for good", True,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d,3-999:%d" % (busy, io)}, ["new", "earlier"]),
        (chronocut, "no hard links, rename 2 failing, the first try of its rollback too", True,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d,3:%d" % (busy, io), "CORVANE_TEST_FAIL_LINK": "1"},
         ["earlier", "earlier"]),
        (chronocut, "no hard links, rename 2 failing, its rollback for good", True,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d,3-999:%d" % (busy, io), "CORVANE_TEST_FAIL_LINK": "1"},
         ["new", "missing"]),
        (chronocut, "no earlier set, rename 2 failing, the first removal of the new name too", False,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d" % busy, "CORVANE_TEST_UNLINK_NAME": "marked.txt",
          "CORVANE_TEST_FAIL_UNLINK": "1:%d" % io}, ["absent", "absent"]),
        (chronocut, "no earlier set, rename 2 failing, the removal of the new name for good", False,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d" % busy, "CORVANE_TEST_UNLINK_NAME": "marked.txt",
          "CORVANE_TEST_FAIL_UNLINK": "1-999:%d" % io}, ["none before", "absent"]),
        (tessel, "rename 3 failing, its rollback for good", True,
         {"CORVANE_TEST_FAIL_RENAME": "3:%d,4-999:%d" % (busy, io)}, ["new", "new", "earlier", "earlier"]),
        (ordmesh, "rename 2 failing, its rollback for good", True,
         {"CORVANE_TEST_FAIL_RENAME": "2:%d,3-999:%d" % (busy, io)}, ["new", "earlier"]),
    ]
    references = {}
    for number, (case, failing, has_earlier, settings, ends) in enumerate(table):
        if case.name not in references:
            references[case.name] = new_set(case, work)
        expected = references[case.name]
        what = "%s, %s" % (case.name, failing)
        fresh_folder(os.path.join(work, "%s-rollback-%d" % (case.name.replace(" ", "-"), number)))
        make_inputs()
        if has_earlier:
            run_program(case.earlier, what=what + ": the earlier run")
        case.prepare_later()
        before = state(case.outputs)
        env = dict(os.environ, LD_PRELOAD=preload(case.program, shim), **settings)
        status, out, _ = run_program(case.later, env=env, what=what)
        check_equal(status, 1, f"{what}: exit status")
        check("could not take the place of the earlier file. (%s)" % os.strerror(busy) in out,
              f"{what}: the failing output and the reason named: {out!r}")
        hidden = hidden_files()
        named = dict(untidied(out, hidden, "new"), **untidied(out, hidden, "missing"))
        for output, end in zip(case.outputs, ends):
            name = f"{what}: {output}"
            if end == "earlier":
                check_equal(state([output]), {output: before[output]}, f"{name}: the earlier file")
            elif end == "absent":
                check(not os.path.exists(output), f"{name}: absent")
            elif end == "none before":
                check(os.path.exists(output) and digest(output) == expected[output], f"{name}: the new file")
                check("Output %s keeps the new file; there was none before." % os.path.realpath(output) in out,
                      f"{name}: named ({out!r})")
            else:
                if end == "new":
                    check(digest(output) == expected[output], f"{name}: the new file")
                else:
                    check(not os.path.exists(output), f"{name}: missing")
                check(output in named and digest(named[output]) == before[output][0],
                      f"{name}: its earlier bytes under the hidden name given ({out!r})")
        check_equal(sorted(hidden), sorted(named.values()), f"{what}: no other hidden file")


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def check_folder_lock(bin_dir, shim, work):
    """A run whose output folder another process holds locked waits, its
    outputs complete beside the earlier ones, and commits once the lock goes;
    each output's folder counts."""
    chronocut = cases(bin_dir)[2]
    for locked in ("the marked text's folder", "the select list's folder"):
        what = "Chronocut, %s locked" % locked
        fresh_folder(os.path.join(work, "lock-" + locked.split()[1]))
        make_inputs()
        os.makedirs("texts")
        os.makedirs("lists")
        command = [part.replace("marked.txt", "texts/marked.txt").replace("marked.sel", "lists/marked.sel")
                   for part in chronocut.earlier]
        run_program(command, what=what + ": the earlier run")
        before = state(["texts/marked.txt", "lists/marked.sel"])
        holder = os.open("texts" if "text" in locked else "lists", os.O_RDONLY | os.O_DIRECTORY)
        fcntl.flock(holder, fcntl.LOCK_EX)
        later = subprocess.Popen(command[:-1] + ["2"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        both = lambda: len(hidden_in("texts")) + len(hidden_in("lists")) == 2  # noqa: E731
        check(wait_for(both, 60), f"{what}: the outputs are written")
        time.sleep(0.5)
        check(later.poll() is None, f"{what}: the run waits")
        check_equal(state(["texts/marked.txt", "lists/marked.sel"]), before, f"{what}: the earlier set meanwhile")
        fcntl.flock(holder, fcntl.LOCK_UN)
        os.close(holder)
        out, err = later.communicate(timeout=60)
        check_no_sanitizer_report(err.decode(errors="replace"), what)
        check_equal(later.returncode, 0, f"{what}: exit status once the lock went")
        after = state(["texts/marked.txt", "lists/marked.sel"])
        check(all(after[name] != before[name] for name in after), f"{what}: the new set")
        check_equal(hidden_in("texts") + hidden_in("lists"), [], f"{what}: no hidden file left")

    # A run that waits can still be stopped: it removes its temporaries and
    # leaves the earlier set.
    what = "Chronocut, stopped while it waits for the lock"
    before = state(["texts/marked.txt", "lists/marked.sel"])
    holder = os.open("lists", os.O_RDONLY | os.O_DIRECTORY)
    fcntl.flock(holder, fcntl.LOCK_EX)
    waiting = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    check(wait_for(lambda: len(hidden_in("texts")) + len(hidden_in("lists")) == 2, 60), f"{what}: the outputs are written")
    waiting.send_signal(signal.SIGTERM)
    _, err = waiting.communicate(timeout=60)
    os.close(holder)
    check_no_sanitizer_report(err.decode(errors="replace"), what)
    check_equal(waiting.returncode, -signal.SIGTERM, f"{what}: ended by the signal")
    check_equal(state(["texts/marked.txt", "lists/marked.sel"]), before, f"{what}: the earlier set")
    check_equal(hidden_in("texts") + hidden_in("lists"), [], f"{what}: no hidden file left")


def hidden_in(folder):
    return [name for name in os.listdir(folder) if HIDDEN.fullmatch(name)]


def check_concurrent_runs(bin_dir, shim, work):
    """Two Tessel runs that write one set of 100 select-list entries (400
    files) into one folder: the second starts while the first's slowed
    renames are under way, and its own are fast, so that unlocked it would
    overtake the first midway. Both end well, and the set is the second
    run's whole. Two Chronocut runs whose outputs lie in two folders in
    opposite orders both end."""
    tessel = os.path.join(bin_dir, "Tessel")
    text = b"".join(b"the river mill %d and the old mill by the river bank %d\n" % (i % 7, i % 5) for i in range(60))

    def run(folder, dp, pause):
        env = dict(os.environ, LD_PRELOAD=preload(tessel, shim), CORVANE_TEST_RENAME_PAUSE_MS=pause)
        return subprocess.Popen([tessel, "-dw", dp, "-dp", dp, "-s", "select.txt", "-f", "list.txt"], cwd=folder,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def make(folder):
        fresh_folder(folder)
        write_bytes("sections.txt", b"".join(b"@@1 part %d\n" % i + text for i in range(5)))
        write_bytes("list.txt", b"sections.txt\n")
        write_bytes("select.txt", b"3.1.\n" * 100)

    def outputs(folder):
        return {name: digest(os.path.join(folder, name)) for name in os.listdir(folder) if name.startswith("sections_")}

    def ended(process, what):
        _, err = process.communicate(timeout=300)
        check_no_sanitizer_report(err.decode(errors="replace"), what)
        check_equal(process.returncode, 0, f"{what}: exit status")

    references = {}
    for dp in ("1", "50"):
        make(os.path.join(work, "race-reference-" + dp))
        ended(run(".", dp, "0"), "a Tessel run alone")
        references[dp] = outputs(".")
    check(all(references["1"][name] != references["50"][name] for name in references["1"])
          and len(references["1"]) == 400, "the two runs' sets differ in every file")
    race = os.path.join(work, "race")
    make(race)
    ended(run(race, "1", "0"), "the earlier run")
    first = run(race, "1", "8")
    # Its 400 temporaries and the earlier files' 400 hidden names: its
    # renames have begun.
    check(wait_for(lambda: len(hidden_in(race)) >= 800 or first.poll() is not None, 120), "the first run commits")
    second = run(race, "50", "0")
    ended(first, "the first of two Tessel runs on one set")
    ended(second, "the second of two Tessel runs on one set")
    got = outputs(race)
    check(all(got.get(name) == value for name, value in references["50"].items()),
          "two Tessel runs on one set: the second run's set whole (%d of 400)" %
          sum(got.get(name) == value for name, value in references["50"].items()))
    check_equal(hidden_in(race), [], "two Tessel runs on one set: no hidden file left")

    chronocut = cases(bin_dir)[2]
    fresh_folder(os.path.join(work, "crossed"))
    make_inputs()
    os.makedirs("a")
    os.makedirs("b")
    env = dict(os.environ, LD_PRELOAD=preload(chronocut.program, shim), CORVANE_TEST_RENAME_PAUSE_MS="200")
    crossed = []
    for first, second in (("a", "b"), ("b", "a")):
        command = [part.replace("marked.txt", first + "/marked-%s.txt" % first).replace(
            "marked.sel", second + "/marked-%s.sel" % first) for part in chronocut.later]
        crossed.append(subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
    for run in crossed:
        try:
            run.communicate(timeout=60)
            check_equal(run.returncode, 0, "Chronocut runs with crossed folders: exit status")
        except subprocess.TimeoutExpired:
            run.kill()
            check(False, "Chronocut runs with crossed folders: both end")


def check_rights(bin_dir, shim, work):
    """After setfacl -m u:nobody:rw,g::rw,m::r on an output (the owning
    group's entry rw, its mask r), the temporary's group bits never pass r
    before its list is set; an output whose list cannot be copied keeps its
    earlier file and the run says why."""
    tessel = cases(bin_dir)[0]
    fresh_folder(os.path.join(work, "rights"))
    make_inputs()
    run_program(tessel.earlier, what="rights: the earlier run")
    if not shutil.which("setfacl") or subprocess.run(["setfacl", "-m", "u:nobody:rw,g::rw,m::r", "text.wrd"],
                                                     capture_output=True).returncode:
        print("access control lists refused here: the rights check is skipped")
        return
    acl = subprocess.run(["getfacl", "-cp", "text.wrd"], capture_output=True, text=True).stdout
    env = dict(os.environ, LD_PRELOAD=preload(tessel.program, shim), CORVANE_TEST_ACL_MODES=os.path.abspath("modes"))
    status, out, _ = run_program(tessel.later, env=env, what="rights: a run that copies the list")
    check_equal(status, 0, f"rights: exit status ({out!r})")
    modes = [int(line, 8) for line in read_bytes("modes").split()]
    check(modes and all(mode & 0o070 in (0o040, 0) for mode in modes),
          "rights: no group bit beyond the list's before it is set (%s)" % [oct(mode) for mode in modes])
    check_equal(subprocess.run(["getfacl", "-cp", "text.wrd"], capture_output=True, text=True).stdout, acl,
                "rights: the list kept")

    earlier = state(tessel.outputs)
    env = dict(os.environ, LD_PRELOAD=preload(tessel.program, shim), CORVANE_TEST_FAIL_ACL=str(errno.ENOSPC))
    status, out, _ = run_program(tessel.earlier, env=env, what="rights: a list that cannot be copied")
    check_equal(status, 1, f"rights, a list that cannot be copied: exit status ({out!r})")
    check(os.strerror(errno.ENOSPC) in out, f"rights, a list that cannot be copied: the reason given ({out!r})")
    check_equal(state(tessel.outputs), earlier, "rights, a list that cannot be copied: the earlier set kept")
    check_equal(hidden_files(), [], "rights, a list that cannot be copied: no hidden file left")


def main(bin_dir, shim):
    work = os.getcwd()
    for case in cases(bin_dir):
        check_case(case, shim, work)
    check_clean_up(bin_dir, shim, work)
    check_rollbacks(bin_dir, shim, work)
    check_folder_lock(bin_dir, shim, work)
    check_concurrent_runs(bin_dir, shim, work)
    check_rights(bin_dir, shim, work)
    os.chdir(work)
    return report()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
