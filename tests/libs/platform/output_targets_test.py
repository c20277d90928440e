#!/usr/bin/env python3
"""What an output is replaced by, and what is refused, for every program
alike (through ArcExport, DevscoreWord, DevscorePair, Chronocut and Tessel):

- what cannot be renamed over is written in place: /dev/stdout, /dev/fd/N,
  /proc/self/fd/N keep the caller's file and position; a regular file is
  replaced whatever its path passes through (/dev/shm, /proc/self/cwd, a
  link into /dev/shm): it gets a new file, and no temporary is left;
- a file inside a folder reached through a descriptor (/dev/fd/N/name) is
  replaced like any other;
- a replaced output keeps its permission bits, its owner and its group (a
  file of another user replaced by root), and a member of a group-shared
  folder's group keeps the file's group; its access control list and its
  user.* attributes (the group bits never the list's mask); an output its
  user may write but not read (0200) is replaced;
- a file mounted over an output (a bind mount) is refused before anything is
  written, and the whole set keeps its earlier files;
- a name whose folder part does not exist or is no folder (missing/.,
  missing/../y.txt, gone/..) is refused with the system's reason before
  anything is written;
- a name ending in "/" is refused as a folder and a link loop as opening it
  would be: exit status 1, nothing written;
- a write past the file size limit (ulimit -f) fails with exit status 1, the
  earlier output kept and no temporary left;
- a refused or failed write names the system's reason in its error line.

The owner and group checks need root (they run programs as nobody); without
it they are skipped, and say so.

Usage: output_targets_test.py BIN_DIR"""

import grp
import os
import pwd
import re
import resource
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, read_bytes, report, run_program, write_bytes  # noqa: E402

EARLIER = b"earlier output\r\n"
TEMPORARY = re.compile(r"\..+\.[0-9]+-[0-9]+-[0-9a-f]+\.tmp")
PAIRS = b"WORD 1 WORD 2 FREQUENCY\nriver mill 4\n"


def temporaries(folder="."):
    return [name for name in os.listdir(folder) if TEMPORARY.fullmatch(name)]


def words(count):
    return b"WORD FREQUENCY\n" + b"".join(b"w%d %d\n" % (i, 1 + i % 9) for i in range(count))


def check_in_place_and_replaced(bin_dir):
    """/dev/stdout and the other names of a descriptor are written where the
    caller's descriptor leads; a file reached through /dev/shm or /proc is
    replaced like any other."""
    arc_export = os.path.join(bin_dir, "ArcExport")
    write_bytes("small.pr", PAIRS)
    run_program([arc_export, "small.pr", "table.csv"])
    table = read_bytes("table.csv")
    for name in ("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"):
        with open("console.txt", "wb") as console:
            done = subprocess.run([arc_export, "small.pr", name], stdout=console, timeout=60)
        check_equal(done.returncode, 0, f"{name}: exit status")
        check(read_bytes("console.txt").endswith(table), f"{name}: the table where standard output goes")
        check_equal(temporaries(), [], f"{name}: no temporary")
    with open("descriptor.csv", "wb") as kept:
        done = subprocess.run([arc_export, "small.pr", f"/dev/fd/{kept.fileno()}"], pass_fds=[kept.fileno()],
                              capture_output=True, timeout=60)
    check(done.returncode == 0 and read_bytes("descriptor.csv") == table, "/dev/fd/N of a file: written in place")

    # A file inside a folder reached through a descriptor is replaced, so a
    # write past the file size limit keeps the earlier file whole.
    os.makedirs("reached")
    write_bytes("reached/m.csv", EARLIER * 200)
    before = os.stat("reached/m.csv").st_ino
    folder = os.open("reached", os.O_RDONLY | os.O_DIRECTORY)
    try:
        name = f"/dev/fd/{folder}/m.csv"
        done = subprocess.run([arc_export, "small.pr", name], pass_fds=[folder], capture_output=True, timeout=60)
        check(done.returncode == 0 and read_bytes("reached/m.csv") == table, f"{name}: written")
        check(os.stat("reached/m.csv").st_ino != before, f"{name}: replaced by a new file, not written in place")
        write_bytes("big.pr", b"".join(b"w%d v%d %d\n" % (i, i, 3 + i % 5) for i in range(400)))
        write_bytes("reached/m.csv", EARLIER * 200)
        done = subprocess.run([arc_export, "big.pr", name], pass_fds=[folder], capture_output=True, timeout=60,
                              preexec_fn=limit_file_size(1024))
        check_equal(done.returncode, 1, f"{name} past the file size limit: exit status")
        check_equal(read_bytes("reached/m.csv"), EARLIER * 200, f"{name} past the file size limit: the earlier file whole")
        check_equal(temporaries("reached"), [], f"{name}: no temporary")
    finally:
        os.close(folder)

    places = ["/proc/self/cwd/replaced.csv"]
    shm = None
    if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK):
        # A folder of its own: a name made of the process number may be one
        # a killed run left behind, as process numbers come round again.
        shm = tempfile.mkdtemp(prefix="corvane-targets-", dir="/dev/shm")
        os.symlink(os.path.join(shm, "linked.csv"), "into-shm.csv")
        places += [os.path.join(shm, "direct.csv"), "into-shm.csv"]
    try:
        for place in places:
            write_bytes(place, EARLIER)
            before = os.stat(place).st_ino
            done = subprocess.run([arc_export, "small.pr", place], capture_output=True, timeout=60)
            check(done.returncode == 0 and read_bytes(place) == table, f"{place}: written")
            check(os.stat(place).st_ino != before, f"{place}: replaced by a new file, not written in place")
            check_equal(temporaries(os.path.dirname(os.path.realpath(place))), [], f"{place}: no temporary")
        check(os.path.islink("into-shm.csv") or shm is None, "a link into /dev/shm stays a link")
    finally:
        if shm:
            shutil.rmtree(shm, ignore_errors=True)

    # The bits of the file a link leads to are kept, and the link stays.
    write_bytes("target.csv", EARLIER)
    os.chmod("target.csv", 0o640)
    os.symlink("target.csv", "link.csv")
    run_program([arc_export, "small.pr", "link.csv"])
    check(os.path.islink("link.csv"), "link: still a link")
    check_equal(read_bytes("target.csv"), table, "link: the target replaced")
    check_equal(os.stat("target.csv").st_mode & 0o7777, 0o640, "link: the target's permission bits")


def check_refused_names(bin_dir):
    """A name ending in "/" and a link loop are refused before anything is
    written, by every kind of writer."""
    write_bytes("a.wrd", words(50))
    write_bytes("small.pr", PAIRS)
    write_bytes("dated.txt", b"Diary, January 3, 1990: a day\n")
    os.symlink("loop.txt", "loop.txt")
    chronocut = [os.path.join(bin_dir, "Chronocut"), "--paragraph", "--months", "1", "--start", "1990-01-01",
                 "--end", "1990-12-31", "--input", "dated.txt", "--output"]
    for name, reason in (("out.txt/", "Is a directory"), ("loop.txt", "Too many levels of symbolic links")):
        for command in ([os.path.join(bin_dir, "DevscoreWord"), "a.wrd", "a.wrd", name],
                        [os.path.join(bin_dir, "ArcExport"), "small.pr", name], chronocut + [name]):
            what = f"{os.path.basename(command[0])} into {name}"
            status, out, _ = run_program(command, what=what)
            check_equal(status, 1, f"{what}: exit status")
            check(f"Failed to open file ({reason})" in out, f"{what}: the refusal and its reason: {out!r}")
            check(not os.path.exists("out.txt"), f"{what}: out.txt written")
            check(os.path.islink("loop.txt"), f"{what}: the loop is still a link")
            check_equal(temporaries(), [], f"{what}: no temporary")


def check_unresolvable_names(bin_dir):
    """A name the kernel cannot resolve to a file in a folder is refused with
    its reason before anything is written, by every kind of writer."""
    write_bytes("report.txt", b"The mill at Harbour Town. John Smith went to Harbour Town.\n")
    write_bytes("small.pr", PAIRS)
    write_bytes("dated.txt", b"Diary, January 3, 1990: a day\n")
    write_bytes("marked.txt", EARLIER)
    os.makedirs("present")
    chronocut = [os.path.join(bin_dir, "Chronocut"), "--paragraph", "--months", "1", "--start", "1990-01-01",
                 "--end", "1990-12-31", "--input", "dated.txt", "--output", "marked.txt", "--select"]
    namefind = [os.path.join(bin_dir, "Namefind"), "report.txt"]
    arc_export = [os.path.join(bin_dir, "ArcExport"), "small.pr"]
    for command, name, reason in ((namefind, "missing/.", "No such file or directory"),
                                  (arc_export, "missing2/../y.txt", "No such file or directory"),
                                  (chronocut, "gone/..", "No such file or directory"),
                                  (arc_export, "present/.", "Is a directory"),
                                  (namefind, "small.pr/x.txt", "Not a directory")):
        what = f"{os.path.basename(command[0])} into {name}"
        before = sorted(os.listdir("."))
        status, out, _ = run_program(command + [name], what=what)
        check_equal(status, 1, f"{what}: exit status")
        check(f"Failed to open file ({reason})" in out, f"{what}: the refusal and its reason: {out!r}")
        check_equal(sorted(os.listdir(".")), before, f"{what}: no file made")
        check_equal(read_bytes("marked.txt"), EARLIER, f"{what}: the marked text kept")


def check_mount_point(bin_dir):
    """A file mounted over an output cannot be renamed over: the output is
    refused when it is opened, and every output of its set keeps its earlier
    file. Needs a mount namespace of its own (root, or unprivileged user
    namespaces)."""
    if shutil.which("unshare") is None or subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode:
        print("no mount namespace may be made here: the bind-mounted output check is skipped")
        return
    write_bytes("text.txt", b"the river mill and the old mill by the river bank\n" * 40)
    write_bytes("list.txt", b"text.txt\n")
    outputs = ["text.wtg", "text.wrd", "text.ptg", "text.pr"]
    for output in outputs:
        write_bytes(output, EARLIER)
    write_bytes("host.ptg", b"the host's file\r\n")
    tessel = os.path.join(bin_dir, "Tessel")
    done = subprocess.run(["unshare", "-m", "sh", "-c", 'mount --bind host.ptg text.ptg && exec "$0" "$@"', tessel,
                           "-dw", "1", "-dp", "1", "-f", "list.txt"], capture_output=True, timeout=120)
    out = done.stdout.decode()
    if b"mount" in done.stderr and done.returncode != 1:
        print("bind mounts are not permitted here: the bind-mounted output check is skipped")
        return
    check_equal(done.returncode, 1, "bind-mounted output: exit status")
    check("(Device or resource busy)" in out, f"bind-mounted output: the reason: {out!r}")
    check_equal([read_bytes(output) for output in outputs], [EARLIER] * 4, "bind-mounted output: the set kept")
    check_equal(read_bytes("host.ptg"), b"the host's file\r\n", "bind-mounted output: the mounted file kept")
    check_equal(temporaries(), [], "bind-mounted output: no temporary")


def check_kept_attributes(bin_dir):
    """A replaced output keeps its access control list and its user.*
    attributes; the owning group gets no right of the list's mask."""
    tools = [shutil.which(tool) for tool in ("setfacl", "getfacl", "setfattr", "getfattr")]
    write_bytes("table.csv", EARLIER)
    if None in tools or subprocess.run(["setfattr", "-n", "user.note", "-v", "kept", "table.csv"],
                                       capture_output=True).returncode:
        print("no setfacl/setfattr, or user attributes refused here: the ACL and attribute check is skipped")
        return
    if subprocess.run(["setfacl", "-m", "u:nobody:rw-,g::---", "table.csv"], capture_output=True).returncode:
        print("access control lists refused here: the ACL and attribute check is skipped")
        return
    write_bytes("small.pr", PAIRS)
    write_bytes("text.txt", b"the river mill and the old mill by the river bank\n" * 40)
    write_bytes("list.txt", b"text.txt\n")
    run_program([os.path.join(bin_dir, "Tessel"), "-dw", "1", "-dp", "1", "-f", "list.txt"])
    shutil.copy("table.csv", "text.pr")
    subprocess.run(["setfacl", "-m", "u:nobody:rw-,g::---", "text.pr"], check=True)
    subprocess.run(["setfattr", "-n", "user.note", "-v", "kept", "text.pr"], check=True)

    def listed(path):
        acl = subprocess.run(["getfacl", "-cp", path], capture_output=True, text=True).stdout
        note = subprocess.run(["getfattr", "--only-values", "-n", "user.note", path], capture_output=True).stdout
        return acl, note, stat.S_IMODE(os.stat(path).st_mode)

    for command, path in (([os.path.join(bin_dir, "ArcExport"), "small.pr", "table.csv"], "table.csv"),
                          ([os.path.join(bin_dir, "Tessel"), "-dw", "2", "-dp", "2", "-f", "list.txt"], "text.pr")):
        before = listed(path)
        inode = os.stat(path).st_ino
        status, out, _ = run_program(command)
        check_equal(status, 0, f"{path} with an ACL: exit status ({out!r})")
        check(os.stat(path).st_ino != inode and read_bytes(path) != EARLIER, f"{path} with an ACL: replaced")
        check_equal(listed(path), before, f"{path}: its ACL, user.note and mode kept")
        check("group::---" in before[0], f"{path}: the owning group has no rights: {before[0]!r}")


def check_write_only(bin_dir, runner):
    """An output its user may write but not read (0200) is replaced, by Tessel,
    Chronocut and Namefind alike. `runner(command)` runs a program as that
    user."""
    write_bytes("text.txt", b"the river mill and the old mill by the river bank\n" * 40)
    write_bytes("list.txt", b"text.txt\n")
    write_bytes("dated.txt", b"Diary, January 3, 1990: a day\n")
    write_bytes("report.txt", b"The mill at Harbour Town. John Smith went to Harbour Town.\n")
    for name in ("text.txt", "list.txt", "dated.txt", "report.txt"):
        os.chmod(name, 0o644)
    cases = (("Tessel", ["-dw", "1", "-dp", "1", "-f", "list.txt"], ["text.wtg", "text.wrd", "text.ptg", "text.pr"]),
             ("Chronocut", ["--paragraph", "--months", "1", "--start", "1990-01-01", "--end", "1990-12-31",
                            "--input", "dated.txt", "--output", "marked.txt", "--select", "marked.sel"],
              ["marked.txt", "marked.sel"]),
             ("Namefind", ["report.txt", "names.txt"], ["names.txt"]))
    for program, arguments, outputs in cases:
        for output in outputs:
            write_bytes(output, EARLIER)
        owner = runner(None)
        for output in outputs:
            os.chown(output, owner[0], owner[1])
            os.chmod(output, 0o200)
        done = runner([program] + arguments)
        check_equal(done.returncode, 0, f"{program} into 0200 outputs: exit status ({done.stdout!r})")
        for output in outputs:
            check(read_bytes(output) != EARLIER, f"{program}: {output} replaced")
            check_equal(stat.S_IMODE(os.stat(output).st_mode), 0o200, f"{program}: {output} still 0200")
        check_equal(temporaries(), [], f"{program} into 0200 outputs: no temporary")


def limit_file_size(size):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return limit


def check_file_size_limit(bin_dir):
    """Past the file size limit a write fails instead of the run dying of
    SIGXFSZ: exit 1, the reason, the earlier outputs kept, no temporary."""
    write_bytes("a.wrd", words(5000))
    write_bytes("b.wrd", words(4000))
    write_bytes("table.txt", EARLIER)
    done = subprocess.run([os.path.join(bin_dir, "DevscoreWord"), "a.wrd", "b.wrd", "table.txt"],
                          capture_output=True, timeout=60, preexec_fn=limit_file_size(64 << 10))
    out = done.stdout.decode()
    check_equal(done.returncode, 1, "file size limit: exit status")
    check("File write error (File too large)" in out, f"file size limit: the reason: {out!r}")
    check_equal(read_bytes("table.txt"), EARLIER, "file size limit: the earlier table kept")
    check_equal(temporaries(), [], "file size limit: no temporary")

    # Tessel's four lists: the largest passes the limit, and none changes.
    write_bytes("text.txt", b"".join(b"w%d w%d w%d\n" % (i % 3000, (i * 7) % 3000, (i * 11) % 3000)
                                     for i in range(60000)))
    write_bytes("list.txt", b"text.txt\n")
    outputs = ["text.wtg", "text.wrd", "text.ptg", "text.pr"]
    for output in outputs:
        write_bytes(output, EARLIER)
    done = subprocess.run([os.path.join(bin_dir, "Tessel"), "-dw", "1", "-dp", "1", "-f", "list.txt"],
                          capture_output=True, timeout=120, preexec_fn=limit_file_size(96 << 10))
    out = done.stdout.decode()
    check_equal(done.returncode, 1, "Tessel under a file size limit: exit status")
    check("file was not written correctly. (File too large)" in out, f"Tessel under the limit: the reason: {out!r}")
    check_equal([read_bytes(output) for output in outputs], [EARLIER] * 4, "Tessel under the limit: outputs kept")
    check_equal(temporaries(), [], "Tessel under the limit: no temporary")


def as_user(uid, gid, groups=()):
    def switch():
        os.setgroups(list(groups))
        os.setgid(gid)
        os.setuid(uid)
    return switch


def check_owners(bin_dir):
    """A replaced output keeps its owner and group; a refused one says why."""
    if os.geteuid() != 0:
        print("not root: the owner, group and refusal checks that run programs as another user are skipped")

        def as_myself(command):
            if command is None:
                return os.getuid(), os.getgid()
            return subprocess.run([os.path.join(bin_dir, command[0])] + command[1:], capture_output=True, timeout=60)
        check_write_only(bin_dir, as_myself)
        return
    nobody = pwd.getpwnam("nobody")
    shared_group = next((g for g in grp.getgrall() if g.gr_gid not in (0, nobody.pw_gid)), None)
    # The other user must reach the folder, the program, the inputs and a
    # state folder. It runs a copy of the program, as the build folder may
    # lie in a folder only its owner may enter (a fresh clone in mktemp -d).
    scratch = os.path.realpath(os.environ.get("CORVANE_SCRATCH", os.getcwd()))
    folder = os.path.realpath(os.getcwd())
    while folder.startswith(scratch):
        os.chmod(folder, 0o755)
        folder = os.path.dirname(folder)
    for program in ("ArcExport", "Tessel", "Chronocut", "Namefind"):
        shutil.copy2(os.path.join(bin_dir, program), program)
        os.chmod(program, 0o755)
    arc_export = os.path.abspath("ArcExport")
    os.makedirs("state", mode=0o777, exist_ok=True)
    os.chmod("state", 0o777)
    env = dict(os.environ, HOME=os.path.abspath("state"), XDG_STATE_HOME=os.path.abspath("state"))

    # Outputs of the other user that it may write but not read.
    os.makedirs("write-only")
    os.chown("write-only", nobody.pw_uid, nobody.pw_gid)
    os.chdir("write-only")

    def as_nobody(command):
        if command is None:
            return nobody.pw_uid, nobody.pw_gid
        return subprocess.run([os.path.join("..", command[0])] + command[1:], capture_output=True, timeout=60, env=env,
                              preexec_fn=as_user(nobody.pw_uid, nobody.pw_gid))
    check_write_only(bin_dir, as_nobody)
    os.chdir("..")
    write_bytes("small.pr", PAIRS)
    os.chmod("small.pr", 0o644)

    # Another user's file, replaced by root.
    write_bytes("theirs.csv", EARLIER)
    os.chown("theirs.csv", nobody.pw_uid, nobody.pw_gid)
    os.chmod("theirs.csv", 0o640)
    run_program([arc_export, "small.pr", "theirs.csv"])
    info = os.stat("theirs.csv")
    check_equal((info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode)), (nobody.pw_uid, nobody.pw_gid, 0o640),
                "root replacing another user's file: owner, group and mode kept")
    check(read_bytes("theirs.csv") != EARLIER, "root replacing another user's file: replaced")

    # A group-shared folder (no set-group-id bit): a member's run keeps the
    # file's group, not the member's own.
    if shared_group is None:
        print("no group besides root's and nobody's: the group-shared check is skipped")
    else:
        os.makedirs("shared")
        os.chown("shared", 0, shared_group.gr_gid)
        os.chmod("shared", 0o775)
        write_bytes("shared/report.csv", EARLIER)
        os.chown("shared/report.csv", 0, shared_group.gr_gid)
        os.chmod("shared/report.csv", 0o664)
        done = subprocess.run([arc_export, "small.pr", "shared/report.csv"], capture_output=True, timeout=60, env=env,
                              preexec_fn=as_user(nobody.pw_uid, nobody.pw_gid, [shared_group.gr_gid]))
        info = os.stat("shared/report.csv")
        check_equal((done.returncode, info.st_gid, stat.S_IMODE(info.st_mode)), (0, shared_group.gr_gid, 0o664),
                    "group-shared folder: the member's run keeps the file's group and mode")
        check_equal(info.st_uid, nobody.pw_uid, "group-shared folder: the file is the member's, who wrote it")

    # Refusals as another user name the system's reason.
    os.makedirs("locked")
    write_bytes("locked/table.csv", EARLIER)
    os.chmod("locked/table.csv", 0o666)
    os.chmod("locked", 0o555)
    os.makedirs("sticky")
    os.chmod("sticky", 0o1777)
    write_bytes("sticky/table.csv", EARLIER)
    os.chmod("sticky/table.csv", 0o666)
    for path, reason in (("locked/table.csv", "Permission denied"), ("sticky/table.csv", "Operation not permitted"),
                         ("locked/new.csv", "Permission denied")):
        done = subprocess.run([arc_export, "small.pr", path], capture_output=True, timeout=60, env=env,
                              preexec_fn=as_user(nobody.pw_uid, nobody.pw_gid))
        out = done.stdout.decode()
        check_equal(done.returncode, 1, f"{path} as another user: exit status")
        check(f"Failed to open file ({reason})" in out, f"{path} as another user: the reason: {out!r}")
        if os.path.exists(path):
            check_equal(read_bytes(path), EARLIER, f"{path} as another user: kept")
        check_equal(temporaries(os.path.dirname(path)), [], f"{path}: no temporary")


def main(bin_dir):
    work = os.getcwd()
    for group in (check_in_place_and_replaced, check_refused_names, check_unresolvable_names, check_mount_point,
                  check_kept_attributes, check_file_size_limit, check_owners):
        folder = os.path.join(work, group.__name__)
        os.makedirs(folder)
        os.chdir(folder)
        group(bin_dir)
    os.chdir(work)
    return report()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
