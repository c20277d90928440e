#!/usr/bin/env python3
"""End-to-end checks of the console programs Ordmesh, VtxExport, ArcExport and
OrdmeshExport.

Usage: converters_cli_test.py <group> --ordmesh P --vtx P --arc P --export P

Runs the real executables in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it). Tables are read back with Python's csv
module and compared with rows worked out here from the inputs; Ordmesh
extracts are compared with networkx ego graphs of the same pair files."""

import argparse
import contextlib
import os
import random
import shlex
import subprocess
import sys

import networkx as nx

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
sys.path.insert(0, os.path.join(HERE, ".."))
import netfiles  # noqa: E402
import pipefeed  # noqa: E402
from testkit import (BOM, check, check_equal, fresh_folder, read_bytes, report,  # noqa: E402
                     run_program, write_bytes)

PROGRAMS = {}


def run(program, args, stdin=b""):
    """Runs a program; returns (exit status, stdout as text)."""
    status, out, _ = run_program([PROGRAMS[program]] + args, stdin=stdin, what="%s %s" % (program, args))
    return status, out


def folder(name):
    fresh_folder(os.path.join(os.environ.get("CORVANE_SCRATCH", "."), "work", name))


def write(name, data):
    write_bytes(name, data, make_folders=True)


def encodings(text):
    """The same text in the encodings the converters must read alike."""
    return {
        "utf8": text.encode("utf-8"),
        "utf8bom": BOM + text.encode("utf-8"),
        "utf16le": b"\xff\xfe" + text.encode("utf-16-le"),
        "utf16be": b"\xfe\xff" + text.encode("utf-16-be"),
        "utf16le-nobom": text.encode("utf-16-le"),
    }


def console_lines(out):
    return [line for line in out.split("\n") if line]


# ---------------------------------------------------------------- tables

WORDS = [("apple", 15), ("café", 3), ("中文", 4), ("new_york", 12), ("x", 1)]
PAIRS = [("apple", "café", 5), ("café", "apple", 3), ("中文", "x", 2.5), ("x", "x", 7)]


def test_tables():
    folder("tables")
    wtg = netfiles.wtg_text(WORDS)
    cases = [("VtxExport", "wtg", wtg, netfiles.expected_word_table),
             ("ArcExport", "pr", netfiles.pr_text(PAIRS), netfiles.expected_link_table),
             ("ArcExport", "ptg", netfiles.ptg_text([(1, 2, 5), (2, 1, 3), (3, 5, 2), (5, 5, 7)]),
              netfiles.expected_link_table)]
    for program, ending, text, expected in cases:
        rows = expected(text)
        check(len(rows) > 3, "%s: fixture has records" % ending)
        for name, data in encodings(text).items():
            source, table = "%s-%s.%s" % (ending, name, ending), "%s-%s.csv" % (ending, name)
            write(source, data)
            status, out = run(program, [source, table])
            check_equal(status, 0, "%s %s: exit status" % (program, source))
            netfiles.check_table(table, rows, "%s %s" % (program, source))
            kind = "WTG" if program == "VtxExport" else "PTG"
            check_equal(console_lines(out), ["Input %s file: %s" % (kind, source), "Output CSV file: " + table],
                        "%s %s: console" % (program, source))

    # Zero-padded fields stay as they are; the id is repeated.
    write("padded.wtg", "WORD  ID NUMBER  FREQUENCY\napple  0000000001        0000000015\n")
    run("VtxExport", ["padded.wtg", "padded.csv"])
    check_equal(read_bytes("padded.csv"), BOM + b"ID1,idlabel,Idx,Frequency\r\nBEGIN DATA,\r\n"
                b"0000000001,apple,0000000001,0000000015\r\n", "padded word tags")

    # Records are taken three tokens at a time, whatever the lines say.
    shapes = {
        "empty": "",
        "header-only": "WORD 1  WORD 2  FREQUENCY",
        "incomplete-last": "h\na b 1\nc d\n",
        "missing-column": "h\na 1\nc d 2\ne f 3\n",
        "split-record": "h\na\nb\n1\n",
    }
    for name, text in shapes.items():
        for program, expected in (("ArcExport", netfiles.expected_link_table),
                                  ("VtxExport", netfiles.expected_word_table)):
            table = "%s-%s.csv" % (name, program)
            write(name + ".txt", text)
            status, _ = run(program, [name + ".txt", table])
            check_equal(status, 0, "%s %s: exit status" % (program, name))
            netfiles.check_table(table, expected(text), "%s %s" % (program, name))
    check_equal(netfiles.expected_link_table(shapes["missing-column"])[2:], [["a", "1", "c"], ["d", "2", "e"]],
                "missing column shifts the records (fixture)")


def test_table_programs():
    folder("table-programs")
    write("in.wtg", netfiles.wtg_text(WORDS))
    write("in.pr", netfiles.pr_text(PAIRS))
    for program, usage in (("VtxExport", "Usage: VtxExport input.wtg output.csv\n"),
                           ("ArcExport", "Usage: ArcExport input.pr output.csv\n")):
        for args in ([], ["in.wtg"], ["in.wtg", "a.csv", "b.csv"]):
            status, out = run(program, args)
            check_equal((status, out), (1, usage), "%s %s: usage" % (program, args))
        check(not os.path.exists("a.csv"), "%s: no table after a usage error" % program)

        # A missing input: the open error, no table, exit 1.
        status, out = run(program, ["missing.txt", "m.csv"])
        check_equal(status, 1, "%s missing input: exit status" % program)
        check("ERROR: Failed to open file\n\tFilename: missing.txt\n" in out, "%s missing input: %r" % (program, out))
        check(not os.path.exists("m.csv"), "%s missing input: no table" % program)

        # A failed read leaves an existing table as it was.
        write("bad.txt", b"h\n\xff\xfe\xfd a b\n\xc3")
        write("keep.csv", b"old table")
        status, out = run(program, ["bad.txt", "keep.csv"])
        check_equal(status, 1, "%s unreadable input: exit status" % program)
        check("ERROR: " in out, "%s unreadable input: error logged" % program)
        check_equal(read_bytes("keep.csv"), b"old table", "%s unreadable input: existing table kept" % program)

        # An output that is the input is refused, however it is spelt.
        source = "in.wtg" if program == "VtxExport" else "in.pr"
        before = read_bytes(source)
        for output in (source, "./" + source, os.path.abspath(source)):
            status, out = run(program, [source, output])
            check_equal(status, 1, "%s %s -> %s: exit status" % (program, source, output))
            check("ERROR: Output %s would overwrite the input file %s.\n" % (output, source) in out,
                  "%s same file: %r" % (program, out))
            check_equal(read_bytes(source), before, "%s %s -> %s: input unchanged" % (program, source, output))

        # A table that cannot be created or written.
        status, out = run(program, [source, "no/such/folder/t.csv"])
        check_equal(status, 1, "%s unwritable table: exit status" % program)
        check("ERROR: Problem with output : Failed to open file (No such file or directory)\n"
              "\tFilename: no/such/folder/t.csv\n" in out,
              "%s unwritable table: %r" % (program, out))
        if os.path.exists("/dev/full"):
            status, out = run(program, [source, "/dev/full"])
            check_equal(status, 1, "%s full disk: exit status" % program)
            check("ERROR: Problem with output : File write error (No space left on device)\n\tFilename: /dev/full\n" in out,
                  "%s full disk: %r" % (program, out))

    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(os.path.exists(system_log) and b"---New Log---" in read_bytes(system_log),
          "table programs: system log written")


# ---------------------------------------------------------------- Ordmesh

def run_ordmesh(focal, source, output):
    status, out = run("Ordmesh", [focal, source, output])
    return status, out


def test_ordmesh_against_networkx():
    folder("ordmesh-networkx")
    checked = 0
    for seed in range(8):
        pairs = netfiles.random_pairs(seed)
        write("net%d.pr" % seed, netfiles.pr_text(pairs))
        words = sorted({w for a, b, _ in pairs for w in (a, b)})
        for focal in (words[seed % len(words)], "café", "absent"):
            output = "net%d-%s.net" % (seed, focal)
            status, out = run_ordmesh(focal, "net%d.pr" % seed, output)
            check_equal(status, 0, "%s: exit status" % output)
            data = read_bytes(output)
            check(not data.startswith(BOM), "%s: no mark for an input without one" % output)
            parsed = netfiles.parse_pajek(data)
            check(parsed is not None, "%s: Pajek layout" % output)
            expected = netfiles.expected_extract(pairs, [focal], 5)
            check_equal(parsed, expected, "%s: extract against networkx" % output)
            names, _ = expected
            if focal == "absent":
                check_equal(data, b"*Vertices 0\r\n*Arcs\r\n", "%s: empty network" % output)
                check("\nSome focal words do not appear in the network\n" in out, "%s: warning" % output)
            elif names:
                # networkx reads the file back as the same network.
                graph = nx.read_pajek(output)
                check_equal(set(graph.nodes), set(names), "%s: networkx reads the nodes" % output)
                checked += 1
            check_equal(console_lines(out)[:4],
                        ["Input PR file: net%d.pr" % seed, "Focal words: " + focal, "Step count: 5",
                         "Output Pajek file: " + output], "%s: configuration lines" % output)
    check(checked >= 12, "networkx: enough non-empty extracts (%d)" % checked)


def test_ordmesh_program():
    folder("ordmesh")
    usage = "Usage: Ordmesh focalword input.pr output.csv\n"
    for args in ([], ["a"], ["a", "in.pr"], ["a", "in.pr", "out.net", "extra"]):
        status, out = run("Ordmesh", args)
        check_equal((status, out), (1, usage), "Ordmesh %s: usage" % args)
    check(not os.path.exists("out.net"), "Ordmesh usage: nothing written")

    # The mark of the input is mirrored; CR LF lines and a CR LF empty line read.
    write("bom.pr", BOM + b"WORD 1  WORD 2  FREQUENCY\r\na  b  3\r\n\r\nc  a  2\r\n")
    status, _ = run_ordmesh("b", "bom.pr", "bom.net")
    check_equal(status, 0, "BOM input: exit status")
    check_equal(read_bytes("bom.net"),
                BOM + b'*Vertices 3\r\n1\t"a"\r\n2\t"b"\r\n3\t"c"\r\n*Arcs\r\n1\t2\t3\r\n3\t1\t2\r\n',
                "BOM input: extract")

    # Faulty lines: every one reported with its number and text, no output.
    write("faulty.pr", "WORD 1  WORD 2  FREQUENCY\na  b  3\n\na  b  5\nc  d  x\nc  e\n")
    status, out = run_ordmesh("a", "faulty.pr", "faulty.net")
    check_equal(status, 1, "faulty pairs: exit status")
    check_equal(console_lines(out)[4:], [
        "ERROR: Failed to process faulty.pr",
        'ERROR: Failed to add an edge to graph. Line 4: "a  b  5"',
        'ERROR: Failed to read a line. Line 5: "c  d  x"',
        'ERROR: Failed to read a line. Line 6: "c  e"'], "faulty pairs: errors")
    check(not os.path.exists("faulty.net"), "faulty pairs: no output")

    # A failed read leaves an existing output as it was.
    write("kept.net", b"earlier extract")
    for source in ("faulty.pr", "missing.pr"):
        status, _ = run_ordmesh("a", source, "kept.net")
        check_equal((status, read_bytes("kept.net")), (1, b"earlier extract"), "%s: existing output kept" % source)

    # A missing input and an output in a missing folder: both named, in order.
    status, out = run_ordmesh("a", "missing.pr", "no/such/out.net")
    check_equal(status, 1, "missing input: exit status")
    check_equal(console_lines(out)[4:], ["ERROR: Cannot open file 'missing.pr' to read.",
                                         "ERROR: Cannot open file 'no/such/out.net' to write. (No such file or directory)"],
                "missing input and output folder")
    status, out = run_ordmesh("a", "bom.pr", "no/such/out.net")
    check_equal((status, console_lines(out)[4:]),
                (1, ["ERROR: Cannot open file 'no/such/out.net' to write. (No such file or directory)"]),
                "output folder missing")
    os.mkdir("folder.pr")
    status, out = run_ordmesh("a", "folder.pr", "f.net")
    check_equal((status, console_lines(out)[4:]), (1, ["ERROR: Cannot open file 'folder.pr' to read."]),
                "a folder is not an input")
    check(not os.path.exists("f.net"), "folder input: no output")

    # The output may not be the input.
    before = read_bytes("bom.pr")
    status, out = run_ordmesh("a", "bom.pr", "./bom.pr")
    check_equal(status, 1, "output is input: exit status")
    check("ERROR: Output ./bom.pr would overwrite the input file bom.pr.\n" in out, "output is input: %r" % out)
    check_equal(read_bytes("bom.pr"), before, "output is input: input unchanged")

    if os.path.exists("/dev/full"):
        status, out = run_ordmesh("a", "bom.pr", "/dev/full")
        check_equal(status, 1, "full disk: exit status")
        check("ERROR: Cannot write file '/dev/full'. (No space left on device)\n" in out, "full disk: %r" % out)


def prose(size, seed=28):
    """About `size` bytes of made-up prose, a first line and then lines of four
    to fourteen words (no digits) with an empty line now and then: a text
    given where a pair file belongs."""
    rng = random.Random(seed)
    words = ("and the of to that in he shall unto for his lord they be is him not them it with all thou thy "
             "was god which my me said but ye their have will thee from as are when this out were upon man "
             "by you king son up there hath people came had house into on her come one we children before").split()
    lines = ["In the beginning"]
    size_so_far = 0
    while size_so_far < size:
        line = "" if rng.random() < 0.05 else " ".join(rng.choice(words) for _ in range(rng.randint(4, 14))) + "."
        lines.append(line)
        size_so_far += len(line) + 1
    return lines


def pair_file_errors(lines):
    """The errors of a pair file whose data lines all lack a readable weight:
    (message, line number, text) in file order, a line's own error first."""
    errors, seen = [], set()
    for number, line in enumerate(lines[1:], 2):
        fields = line.split()
        if not fields:
            continue
        errors.append(("Failed to read a line.", number, line))
        pair = tuple((fields + [""])[:2])
        if pair in seen:
            errors.append(("Failed to add an edge to graph.", number, line))
        seen.add(pair)
    return errors


def test_text_as_pair_file():
    """A 4 MB text given as the pair file: the first hundred errors, then one
    line that counts the rest, on the console and in the system log."""
    folder("text-as-pairs")
    lines = prose(4 * 1024 * 1024)
    write("book.txt", "".join(line + "\n" for line in lines))
    errors = pair_file_errors(lines)
    check(len(errors) > 100000, "fixture: errors on nearly every line (%d)" % len(errors))
    status, out = run_ordmesh("lord", "book.txt", "book.net")
    check_equal(status, 1, "text as pair file: exit status")
    shown = ['ERROR: %s Line %d: "%s"' % error for error in errors[:100]]
    check_equal(console_lines(out)[4:], ["ERROR: Failed to process book.txt"] + shown +
                ["ERROR: ... and %d more." % (len(errors) - 100)], "text as pair file: console")
    check(not os.path.exists("book.net"), "text as pair file: no output")
    log = read_bytes(os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")).decode("utf-8")
    check_equal(log.count("ERROR: "), 102, "text as pair file: error lines in the system log")
    check(("ERROR: ... and %d more." % (len(errors) - 100)) in log, "text as pair file: system log count line")
    check(len(log) < 64 * 1024, "text as pair file: system log of %d bytes" % len(log))


# ---------------------------------------------------------------- pipes

def run_through_pipe(program, way, before, data, after, name):
    """Runs `program` with `before`, the input given as a pipe, and `after`
    as its arguments: "stdin" names /dev/stdin and sends `data` on standard
    input, "fifo" names a FIFO `name` that a thread fills, "substitution"
    names bash's <(...) over a file that holds `data`. Returns (status,
    stdout, the path the program was given, whether a FIFO's data was
    taken)."""
    path, stdin, fifo = "/dev/stdin", data, None
    if way == "fifo":
        path, stdin = name, b""
        fifo = pipefeed.Fifo(name, data)
    command = [PROGRAMS[program]] + before + [path] + after
    if way == "substitution":
        write(name + ".source", data)
        words = [shlex.quote(word) for word in [PROGRAMS[program]] + before]
        words.append("<(cat %s)" % shlex.quote(name + ".source"))
        words += [shlex.quote(word) for word in after]
        command, stdin = ["bash", "-c", " ".join(words)], b""
    with fifo or contextlib.nullcontext():
        status, out, _ = run_program(command, stdin=stdin, timeout=60, what="%s %s %s" % (program, way, name))
        taken = fifo.taken() if fifo else True
    if way == "substitution":
        path = next((line.split(": ", 1)[1] for line in out.split("\n") if line.startswith("Input ")), path)
    return status, out, path, taken


PIPE_WAYS = ("stdin", "fifo", "substitution")


def test_pipes():
    """A pipe, a FIFO or bash's <(...) as the input reads like the file: the
    table programs used to read them as empty and exit with 0."""
    folder("pipes")
    # The table programs: one encoding whose name comes from a mark, one
    # whose name comes from its zero bytes, both read on after the bytes that
    # named them.
    cases = [("VtxExport", netfiles.wtg_text(WORDS)), ("ArcExport", netfiles.pr_text(PAIRS))]
    for program, text in cases:
        for encoding in ("utf8bom", "utf16le-nobom"):
            data = encodings(text)[encoding]
            write("file.in", data)
            status, _ = run(program, ["file.in", "file.csv"])
            check_equal(status, 0, "%s %s from a file: exit status" % (program, encoding))
            expected = read_bytes("file.csv")
            check(expected.count(b"\r\n") > 3, "%s %s: the file's table has records" % (program, encoding))
            for way in PIPE_WAYS:
                name = "%s-%s-%s" % (program, encoding, way)
                table = name + ".csv"
                status, out, path, taken = run_through_pipe(program, way, [], data, [table], name + ".in")
                check_equal((status, taken), (0, True), "%s: exit status, data taken" % name)
                check_equal(read_bytes(table) if os.path.exists(table) else None, expected, "%s: table" % name)
                kind = "WTG" if program == "VtxExport" else "PTG"
                check_equal(console_lines(out), ["Input %s file: %s" % (kind, path), "Output CSV file: " + table],
                            "%s: console" % name)

    # Ordmesh: a pair file with its mark (looked at and taken) and one
    # without (looked at and left).
    pairs = netfiles.pr_text(PAIRS).encode("utf-8")
    for mark, data in (("bom", BOM + pairs), ("plain", pairs)):
        write("pairs.pr", data)
        status, _ = run_ordmesh("café", "pairs.pr", "file.net")
        expected = read_bytes("file.net")
        check_equal((status, expected.startswith(BOM)), (0, mark == "bom"), "Ordmesh %s from a file" % mark)
        for way in PIPE_WAYS:
            name = "Ordmesh-%s-%s" % (mark, way)
            status, _, _, taken = run_through_pipe("Ordmesh", way, ["café"], data, [name + ".net"], name + ".pr")
            check_equal((status, taken), (0, True), "%s: exit status, data taken" % name)
            check_equal(read_bytes(name + ".net") if os.path.exists(name + ".net") else None, expected,
                        "%s: extract" % name)

    # OrdmeshExport writes beside its input, so only a FIFO in a folder of
    # one's own gives it a place for the tables; named or typed at its prompt.
    text = netfiles.pajek_text(["apple", "new_york", "café"], [(1, 2, 2.5), (2, 3, 1), (3, 1, 4)]).encode("utf-8")
    write("file.net", text)
    run("OrdmeshExport", ["file.net"])
    for asked in (False, True):
        name = "asked" if asked else "named"
        args, stdin = ([], (name + ".net\n").encode("utf-8")) if asked else ([name + ".net"], b"")
        with pipefeed.Fifo(name + ".net", text) as fifo:
            status, out, _ = run_program([PROGRAMS["OrdmeshExport"]] + args, stdin=stdin, timeout=60,
                                         what="OrdmeshExport FIFO " + name)
            taken = fifo.taken()
        check_equal((status, out, taken), (0, (PROMPT if asked else "") + TERMINATED, True),
                    "OrdmeshExport FIFO %s: exit status, console, data taken" % name)
        for table in ("VTX_", "ARC_"):
            check_equal(read_bytes(table + name + ".csv"), read_bytes(table + "file.csv"),
                        "OrdmeshExport FIFO %s: %stable" % (name, table))


# ---------------------------------------------------------------- OrdmeshExport

TERMINATED = "Program terminated\n"
PROMPT = "Please enter the file name of the file you wish to convert to csv format:"


def test_ordmeshexport():
    folder("ordmeshexport")
    names = ["apple", "new_york", "café", "?!"]
    arcs = [(1, 2, 2.5), (2, 1, 3), (3, 3, 1234567), (4, 1, 0.666667)]
    text = netfiles.pajek_text(names, arcs)
    nodes, links = netfiles.expected_pajek_tables(text)
    check_equal(nodes[2:], [["1", "apple"], ["2", "newyork"], ["3", "café"]], "fixture nodes")

    cases = [(["net.net"], b"", "net.net", "VTX_net.csv", "ARC_net.csv"),
             (["sub/net.net", "ignored"], b"", "sub/net.net", "sub/VTX_net.csv", "sub/ARC_net.csv"),
             (["data.old/net"], b"", "data.old/net", "data.old/VTX_net.csv", "data.old/ARC_net.csv"),
             (["plain"], b"", "plain", "VTX_plain.csv", "ARC_plain.csv"),
             ([], b"my net.net\n", "my net.net", "VTX_my net.csv", "ARC_my net.csv"),
             ([], b"crlf.net\r\n", "crlf.net", "VTX_crlf.csv", "ARC_crlf.csv")]
    for args, stdin, source, node_table, link_table in cases:
        write(source, text)
        status, out = run("OrdmeshExport", args, stdin)
        expected_out = (PROMPT if not args else "") + TERMINATED
        check_equal((status, out), (0, expected_out), "OrdmeshExport %s %r: console" % (args, stdin))
        netfiles.check_table(node_table, nodes, "OrdmeshExport " + source, with_bom=False)
        netfiles.check_table(link_table, links, "OrdmeshExport " + source, with_bom=False)

    # An Ordmesh extract with its mark: the mark goes with the skipped first line.
    write("marked.net", BOM + text.encode("utf-8"))
    run("OrdmeshExport", ["marked.net"])
    check_equal(read_bytes("VTX_marked.csv"), read_bytes("VTX_net.csv"), "marked input: node table")

    write("ARC_missing.csv", b"earlier table")
    status, out = run("OrdmeshExport", ["missing.net"])
    check_equal((status, out), (1, "Error: Cannot open file 'missing.net'\n" + TERMINATED), "missing input")
    check(not os.path.exists("VTX_missing.csv"), "missing input: no table")
    check_equal(read_bytes("ARC_missing.csv"), b"earlier table", "missing input: existing table kept")
    os.mkdir("folder.net")
    status, out = run("OrdmeshExport", ["folder.net"])
    check_equal((status, out), (1, "Error: Cannot open file 'folder.net'\n" + TERMINATED), "folder input")

    # Standard input ends before a path was typed.
    status, out = run("OrdmeshExport", [], b"")
    check_equal((status, out), (1, PROMPT + "\n" + TERMINATED), "no answer")

    # A table that would be the input itself: nothing is written.
    write("self.net", text)
    os.symlink("self.net", "VTX_self.csv")
    status, out = run("OrdmeshExport", ["self.net"])
    check_equal(status, 1, "table is the input: exit status")
    check_equal(out, "Error: Output file 'VTX_self.csv' would overwrite the input file 'self.net'\n" + TERMINATED,
                "table is the input: console")
    check_equal(read_bytes("self.net"), text.encode("utf-8"), "table is the input: input unchanged")
    check(not os.path.exists("ARC_self.csv"), "table is the input: no link table")

    # The two tables are one file: the link table used to replace the node
    # table and the run ended with 0. Nothing is written now, whichever way
    # the names meet: a link to the other table (there or not yet), or one
    # file under both names.
    def symlink_to_node_table(name, earlier):
        if earlier is not None:
            write("VTX_%s.csv" % name, earlier)
        os.symlink("VTX_%s.csv" % name, "ARC_%s.csv" % name)

    def symlink_to_link_table(name, earlier):
        os.symlink("ARC_%s.csv" % name, "VTX_%s.csv" % name)

    def hard_link(name, earlier):
        write("VTX_%s.csv" % name, earlier)
        os.link("VTX_%s.csv" % name, "ARC_%s.csv" % name)

    clashes = [("q", symlink_to_node_table, b"earlier table", "ARC_q.csv", "VTX_q.csv"),
               ("fresh", symlink_to_node_table, None, "ARC_fresh.csv", "VTX_fresh.csv"),
               ("back", symlink_to_link_table, None, "ARC_back.csv", "VTX_back.csv"),
               ("hard", hard_link, b"earlier table", "ARC_hard.csv", "VTX_hard.csv")]
    for name, make, earlier, output, other in clashes:
        write(name + ".net", text)
        make(name, earlier)
        status, out = run("OrdmeshExport", [name + ".net"])
        check_equal((status, out), (1, "Error: Output file '%s' would overwrite the output file '%s'\n%s"
                                    % (output, other, TERMINATED)), "tables are one file (%s)" % name)
        kept = [read_bytes(table) for table in ("VTX_%s.csv" % name, "ARC_%s.csv" % name) if os.path.exists(table)]
        check_equal(kept, [] if earlier is None else [earlier, earlier], "tables are one file (%s): kept" % name)

    if os.path.exists("/dev/full"):
        # The two tables change together: a link table that cannot be
        # written keeps the earlier node table too.
        write("full.net", text)
        write("VTX_full.csv", b"earlier nodes\n")
        os.symlink("/dev/full", "ARC_full.csv")
        status, out = run("OrdmeshExport", ["full.net"])
        check_equal((status, out), (1, "Error: Cannot write file 'ARC_full.csv' (No space left on device)\n"
                                    + TERMINATED), "full disk")
        check_equal(read_bytes("VTX_full.csv"), b"earlier nodes\n", "full disk: the earlier node table kept")


# Pajek files as other tools write them. The link tables are checked against
# networkx's own Pajek reader, given the file with its true vertex count.
OTHER_TOOLS = {
    # No weights (common in unweighted networks).
    "unweighted": (3, ['1 "alpha"', '2 "beta"', '3 "gamma"'], ["1 2", "2 3", "3 1", "1 3"]),
    # A weight that is no number, then good lines.
    "badweight": (3, ['1 "alpha"', '2 "beta"', '3 "gamma"'], ["1 2 abc", "2 3 4", "3 1 5", "1 3 6"]),
    # A vertex count below and above the vertex lines.
    "fewer": (2, ['1 "alpha"', '2 "beta"', '3 "gamma"'], ["3 1 2", "1 3 7"]),
    "more": (9, ['1 "alpha"', '2 "beta"'], ["2 1 1.5"]),
    # A network line first (its vertex lines used to become links).
    "network": (3, ['1 "alpha"', '2 "beta"', '3 "gamma"'], ["1 2 4", "3 1 2"]),
    # Lower-case keywords, labels without quotes, coordinates and shapes, as
    # networkx writes an undirected network.
    "lowercase": (3, ["1 alpha 0.0 0.0 ellipse", "2 beta 0.0 0.0 ellipse", "3 gamma 0.0 0.0 ellipse"],
                  ["1 2 4", "2 3 1.5"]),
}
# The lines around the records: the line before the vertices line, if any,
# and the keywords of the two sections.
OTHER_TOOLS_SHAPE = {
    "network": ("*Network two words", "*Vertices", "*Arcs"),
    "lowercase": (None, "*vertices", "*edges"),
}

# Sections whose lines are not arcs: a list of arcs, of edges and a matrix.
# They are refused, naming the file and the section's line (the first used
# to become one arc 1,2,3, the last two links with empty labels).
FIRST_SECTION = "a network starts with *Vertices"
OTHER_SECTIONS = "only *Vertices, *Arcs and *Edges are read"
REFUSED_SECTIONS = {
    "arcslist": (["*Vertices 4", '1 "a"', '2 "b"', '3 "c"', '4 "d"', "*Arcslist", "1 2 3 4"],
                 "*Arcslist in line 6 (%s)" % OTHER_SECTIONS),
    "edgeslist": (["*Network n", "*Vertices 2", '1 "a"', '2 "b"', "*Arcs", "1 2 1", "*edgeslist", "1 2"],
                  "*edgeslist in line 7 (%s)" % OTHER_SECTIONS),
    "matrix": (["*Vertices 2", '1 "a"', '2 "b"', "*Matrix", "0 2", "3 0"], "*Matrix in line 4 (%s)" % OTHER_SECTIONS),
    # A network that does not start with its vertices: the matrix rows used to
    # become a node table of row numbers and first weights.
    "matrixfirst": (["*Matrix 3", "0 1 2", "1 0 3", "2 3 0"], "*Matrix in line 1 (%s)" % FIRST_SECTION),
    "arcsfirst": (["*Network n", "*Arcs", "1 2 3"], "*Arcs in line 2 (%s)" % FIRST_SECTION),
}


# Files that hold no network: empty, a mark alone, "*Network" alone.
NO_NETWORK = [("empty", b""), ("mark-alone", b"\xef\xbb\xbf"), ("network-alone", b"*Network n\r\n"),
              ("network-alone-cr", b"*Network n\r"), ("network-alone-no-end", b"*Network n")]
NO_NETWORK_ERROR = "No Pajek network: the file has no *Vertices line"


# Networks OrdmeshExport must not take apart: a vertex number given twice
# (two node rows with one id, before), a file in UTF-16 or UTF-32 (before,
# "Unsupported Pajek section" and the file's first bytes), and fields of
# stray bytes, which a message shows as \xHH (before, as they were, cut at
# the first NUL).
_TWICE = '*Vertices 2\r\n1 "alpha"\r\n1 "beta"\r\n*Arcs\r\n1 1 2\r\n'
_NETWORK = '*Vertices 2\r\n1 "alpha"\r\n2 "beta"\r\n*Arcs\r\n1 2 5\r\n'
UTF16 = "The file is in UTF-16; save it as UTF-8"
UTF32 = "The file is in UTF-32; save it as UTF-8"
REFUSED_INPUTS = [
    ("twice", _TWICE.encode(), "Vertex 1 appears twice, in line 2 and in line 3"),
    ("twice-cr", b'*Vertices 3\r7 "a"\r\r8 "b"\r007 "c"\r', "Vertex 007 appears twice, in line 2 and in line 5"),
    ("twice-no-arcs-line", b'*Vertices 2\n1 "a"\n2 "b"\n1 2 3\n', "Vertex 1 appears twice, in line 2 and in line 4"),
    ("utf16le", b"\xff\xfe" + _NETWORK.encode("utf-16-le"), UTF16),
    ("utf16be", b"\xfe\xff" + _NETWORK.encode("utf-16-be"), UTF16),
    ("utf16le-nobom", _NETWORK.encode("utf-16-le"), UTF16),
    ("utf16be-nobom", _NETWORK.encode("utf-16-be"), UTF16),
    ("utf32le", b"\xff\xfe\x00\x00" + _NETWORK.encode("utf-32-le"), UTF32),
    ("utf32be", b"\x00\x00\xfe\xff" + _NETWORK.encode("utf-32-be"), UTF32),
    ("utf32le-nobom", _NETWORK.encode("utf-32-le"), UTF32),
    ("stray-section", b'*Vertices 1\r\n1 "a"\r\n*Ar\x00cs\x1b[2J\xff\r\n',
     "Unsupported Pajek section *Ar\\x00cs\\x1B[2J\\xFF in line 3 (%s)" % OTHER_SECTIONS),
    ("stray-first", b"\xc3\xa9\\\x7f\r\n1 a\r\n",
     "Unsupported Pajek section \\xC3\\xA9\\\\\\x7F in line 1 (%s)" % FIRST_SECTION),
    ("stray-twice", b"*Vertices 2\n\x01\xfe a\n\x01\xfe b\n",
     "Vertex \\x01\\xFE appears twice, in line 2 and in line 3"),
]


# The number of the vertex "beta" after 1 "alpha" (or the number given first),
# and what OrdmeshExport makes of it: the refusal, or the ids of its node
# table. A node's id is the number as written, so one whose punctuation the
# table would drop is refused (before, +1, -1 and 1. gave a second node of id
# 1, and 1.0 one of id 10 beside 10).
_DROPPED = "Vertex number %s in line 3 holds punctuation, which the tables drop"
VERTEX_NUMBERS = [
    ("plus", "1", "+1", _DROPPED % "+1"),
    ("minus", "1", "-1", _DROPPED % "-1"),
    ("point", "1", "1.", _DROPPED % "1."),
    ("fraction", "1", "1.0", _DROPPED % "1.0"),
    ("beside-ten", "10", "1.0", _DROPPED % "1.0"),
    ("zero", "1", "01", "Vertex 01 appears twice, in line 2 and in line 3"),
    ("exponent", "1", "1e0", ["1", "1e0"]),
    ("letters", "1", "1abc", ["1", "1abc"]),
    ("zeros", "007", "8", ["007", "8"]),
]


def vertex_numbers_text(first, second):
    return '*Vertices 2\r\n%s "alpha"\r\n%s "beta"\r\n*Arcs\r\n1 1 2\r\n' % (first, second)


def other_tools_text(name, count=None):
    announced, vertices, arcs = OTHER_TOOLS[name]
    network, vertices_word, arcs_word = OTHER_TOOLS_SHAPE.get(name, (None, "*Vertices", "*Arcs"))
    count = announced if count is None else count
    lines = ([network] if network else []) + ["%s %d" % (vertices_word, count)] + vertices + [arcs_word] + arcs
    return "".join(line + "\r\n" for line in lines)


def networkx_links(name):
    """(source id, target id) of every arc, as networkx reads the file with
    its true vertex count, in a fixed order; an edge from the lower id."""
    graph = nx.parse_pajek(other_tools_text(name, len(OTHER_TOOLS[name][1])).replace("\r", ""))
    ids = {node: data["id"] for node, data in graph.nodes(data=True)}
    ends = [(ids[u], ids[v]) for u, v in graph.edges()]
    return sorted(ends if graph.is_directed() else [tuple(sorted(pair)) for pair in ends])


def check_refused(name, data, message):
    """OrdmeshExport refuses the network `name`.net holding `data` with
    `message`: exit 1, no node table, the earlier link table kept."""
    write(name + ".net", data)
    write("ARC_%s.csv" % name, b"earlier table")
    status, out = run("OrdmeshExport", [name + ".net"])
    check_equal((status, out), (1, "Error: Cannot read file '%s.net': %s\n%s" % (name, message, TERMINATED)),
                "%s: refused" % name)
    check(not os.path.exists("VTX_%s.csv" % name), "%s: no node table" % name)
    check_equal(read_bytes("ARC_%s.csv" % name), b"earlier table", "%s: earlier link table kept" % name)


def test_pajek_from_other_tools():
    folder("other-tools")
    for name in OTHER_TOOLS:
        text = other_tools_text(name)
        write(name + ".net", text)
        status, out = run("OrdmeshExport", [name + ".net"])
        check_equal((status, out), (0, TERMINATED), "%s: console" % name)
        nodes, links = netfiles.expected_pajek_tables(text)
        netfiles.check_table("VTX_%s.csv" % name, nodes, "OrdmeshExport " + name, with_bom=False)
        netfiles.check_table("ARC_%s.csv" % name, links, "OrdmeshExport " + name, with_bom=False)
        rows, _ = netfiles.read_table("ARC_%s.csv" % name, with_bom=False)
        check_equal(sorted((row[0], row[1]) for row in rows[2:]), networkx_links(name),
                    "%s: links as networkx reads them" % name)
    # Each arc line is one link, also without its weight (there used to be two
    # wrong links, 1,2,2 and 3,3,1, for these four).
    rows, _ = netfiles.read_table("ARC_unweighted.csv", with_bom=False)
    check_equal(rows[2:], [["1", "2", ""], ["2", "3", ""], ["3", "1", ""], ["1", "3", ""]], "unweighted links")
    rows, _ = netfiles.read_table("VTX_fewer.csv", with_bom=False)
    check_equal(rows[2:], [["1", "alpha"], ["2", "beta"], ["3", "gamma"]], "count below the vertex lines")
    for name in ("network", "lowercase"):
        rows, _ = netfiles.read_table("VTX_%s.csv" % name, with_bom=False)
        check_equal(rows[2:], [["1", "alpha"], ["2", "beta"], ["3", "gamma"]], "%s: vertices" % name)
    # Lines ended by CR alone give the tables of lines ended by CR LF (before,
    # a CR-only file gave empty tables).
    for name in OTHER_TOOLS:
        write(name + "-cr.net", other_tools_text(name).replace("\r\n", "\r"))
        status, out = run("OrdmeshExport", [name + "-cr.net"])
        check_equal((status, out), (0, TERMINATED), "%s, CR line ends: console" % name)
        for table in ("VTX_", "ARC_"):
            check_equal(read_bytes(table + name + "-cr.csv"), read_bytes(table + name + ".csv"),
                        "%s, CR line ends: %s table" % (name, table))

    # No table of part of a network: the error, exit 1, earlier tables kept.
    for name, (lines, section) in REFUSED_SECTIONS.items():
        text = "".join(line + "\r\n" for line in lines)
        check(netfiles.expected_pajek_tables(text) is None, "%s: a refused section (fixture)" % name)
        check_refused(name, text, "Unsupported Pajek section " + section)
    for name, data, message in REFUSED_INPUTS:
        check_refused(name, data, message)
    # A vertex is the id its node record shows, however its number is spelled.
    for name, first, second, outcome in VERTEX_NUMBERS:
        text = vertex_numbers_text(first, second)
        if isinstance(outcome, str):
            check(netfiles.expected_pajek_tables(text) is None, "%s: refused (fixture)" % name)
            check_refused("number-" + name, text, outcome)
            continue
        write("number-%s.net" % name, text)
        status, out = run("OrdmeshExport", ["number-%s.net" % name])
        check_equal((status, out), (0, TERMINATED), "number-%s: console" % name)
        nodes, links = netfiles.expected_pajek_tables(text)
        netfiles.check_table("VTX_number-%s.csv" % name, nodes, "number-" + name, with_bom=False)
        netfiles.check_table("ARC_number-%s.csv" % name, links, "number-" + name, with_bom=False)
        check_equal([row[0] for row in nodes[2:]], outcome, "number-%s: ids" % name)

    # A file without a "*Vertices" line holds no network (before, two empty
    # tables and exit 0).
    for name, data in NO_NETWORK:
        check(netfiles.expected_pajek_tables(data.decode()) is None, "%s: no network (fixture)" % name)
        check_refused(name, data, NO_NETWORK_ERROR)


def test_ordmeshexport_links_little():
    """OrdmeshExport shares the string and stream helpers only: no log, no
    encoding layer, no option parser, no Boost program options or filesystem."""
    needed = subprocess.run(["readelf", "-d", PROGRAMS["OrdmeshExport"]], capture_output=True, text=True).stdout
    for library in ("boost_program_options", "boost_filesystem", "jvm"):
        check(library not in needed, "OrdmeshExport needs " + library)
    symbols = subprocess.run(["nm", "-C", PROGRAMS["OrdmeshExport"]], capture_output=True, text=True).stdout
    for name in ("Log::getInstance", "toUtf8Stream", "EncodingConverter", "ArgumentParser", "SystemLogHandler"):
        check(name not in symbols, "OrdmeshExport links " + name)


GROUPS = {
    "tables": [test_tables, test_table_programs],
    "ordmesh": [test_ordmesh_against_networkx, test_ordmesh_program],
    "textaspairs": [test_text_as_pair_file],
    "ordmeshexport": [test_ordmeshexport, test_pajek_from_other_tools, test_ordmeshexport_links_little],
    "pipes": [test_pipes],
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    for option, program in (("--ordmesh", "Ordmesh"), ("--vtx", "VtxExport"), ("--arc", "ArcExport"),
                            ("--export", "OrdmeshExport")):
        parser.add_argument(option, dest=program, required=True)
    args = parser.parse_args()
    for program in ("Ordmesh", "VtxExport", "ArcExport", "OrdmeshExport"):
        PROGRAMS[program] = os.path.abspath(getattr(args, program))
    for test in GROUPS[args.group]:
        test()
    return report()


if __name__ == "__main__":
    sys.exit(main())
