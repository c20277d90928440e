#!/usr/bin/env python3
"""End-to-end test of morphlib: a real JVM (-Xcheck:jni) loads the library
through a test host of our own and runs one call per scenario in the current
(scratch) folder, as a Java application would. Outputs are compared with the
console programs', tables are read back with Python's csv module and Ordmesh
extracts are compared with networkx ego graphs."""

import contextlib
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
sys.path.insert(0, os.path.join(HERE, ".."))
import bridgekit  # noqa: E402
import netfiles  # noqa: E402
import pipefeed  # noqa: E402
from testkit import BOM, check, check_equal, read_bytes as read, report, write_bytes  # noqa: E402


def write(name, data):
    write_bytes(name, data, make_folders=True)


def options(*lines):
    return "".join(line + "\n" for line in lines)


# ---------------------------------------------------------------- inputs

WORDS = [("apple", 15), ("café", 3), ("中文", 4), ("new_york", 12)]
PAIRS = netfiles.random_pairs(11)
NET_NAMES = ["apple", "new_york", "café", "?!"]
NET_ARCS = [(1, 2, 2.5), (2, 1, 3), (3, 3, 1234567), (4, 1, 0.666667)]
CHAIN = [("c%d" % i, "c%d" % (i + 1), 1) for i in range(300)]
SUCCESS = "i Converter finished successfully"
FAILED = "e Converter failed"


def prepare_inputs():
    write("in.wtg", netfiles.wtg_text(WORDS))
    write("in.pr", netfiles.pr_text(PAIRS))
    write("in2.pr", netfiles.pr_text(PAIRS[:5]))
    write("my in.pr", netfiles.pr_text(PAIRS[:3]))
    write("in16.ptg", b"\xff\xfe" + netfiles.ptg_text([(1, 2, 5), (2, 1, 3)]).encode("utf-16-le"))
    write("in.net", netfiles.pajek_text(NET_NAMES, NET_ARCS))
    write("in16.net", b"\xfe\xff" + netfiles.pajek_text(NET_NAMES, NET_ARCS).encode("utf-16-be"))
    write("named.net", "*Network two words\r\n" + netfiles.pajek_text(NET_NAMES, NET_ARCS))
    write("matrix.net", "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Matrix\r\n0 2\r\n3 0\r\n")
    write("matrix.csv", b"earlier table")
    write("matrix-first.net", "*Matrix 3\r\n0 1 2\r\n1 0 3\r\n2 3 0\r\n")
    write("matrix-first.csv", b"earlier table")
    write("in-cr.net", netfiles.pajek_text(NET_NAMES, NET_ARCS).replace("\r\n", "\r"))
    for name, data in NO_NETWORK:
        write(name + ".net", data)
        write(name + ".csv", b"earlier table")
    for name, data, _, _ in TWICE:
        write(name + ".net", data)
        write(name + ".csv", b"earlier table")
    for name, first, second, _ in NUMBERS:
        write(name + ".net", numbers_text(first, second))
        write(name + ".csv", b"earlier table")
    write("a.pr", netfiles.pr_text(PAIRS[:20]))
    write("sub/b.pr", netfiles.pr_text(PAIRS[20:]))
    write("chain.pr", netfiles.pr_text(CHAIN))
    write("x.pr", netfiles.pr_text(PAIRS[:4]))
    write("mo/x.pr.net", b"an earlier input")
    write("keep.csv", b"earlier table")
    write("d2/a.pr", netfiles.pr_text(PAIRS[20:]))
    for folder in ("meshout", "two", "steps", "huge", "nosteps", "dup", "samename", "fifomesh", "fifotwice"):
        os.makedirs(folder, exist_ok=True)


# Inputs given as FIFOs: (file, the input whose bytes a thread writes into it).
FIFOS = [("fifo.pr", "in.pr"), ("fifo.wtg", "in.wtg"), ("fifo16.net", "in16.net"), ("fifomesh.pr", "in.pr"),
         ("fifotwice.pr", "in.pr")]


def console_outputs(args):
    """What the console programs write for the same inputs, in a folder of its own."""
    os.makedirs("console")
    for name in ("in.wtg", "in.pr", "in.net"):
        shutil.copy(name, "console")

    def run(program, *arguments):
        done = subprocess.run([program] + list(arguments), cwd="console", capture_output=True, timeout=120)
        check_equal(done.returncode, 0, "console %s %s: exit status" % (os.path.basename(program), arguments))

    run(args.arc, "in.pr", "arc.csv")
    run(args.vtx, "in.wtg", "vtx.csv")
    run(args.ordmesh, "café", "in.pr", "mesh.net")
    run(args.export, "in.net")
    return {name: read(os.path.join("console", name))
            for name in ("arc.csv", "vtx.csv", "mesh.net", "VTX_in.csv", "ARC_in.csv")}


# ---------------------------------------------------------------- scenarios

SCENARIOS = []


def scenario(name, option_text):
    SCENARIOS.append((name, option_text))


# Files that hold no network: empty, "*Network" alone.
NO_NETWORK = [("no-network-empty", b""), ("no-network-alone", b"*Network n\r\n")]
# Networks that give a vertex number twice, also in UTF-16, which the library
# converts on reading (before, a table with both rows, or the later label).
TWICE = [("twice", b'*Vertices 2\r\n1 "alpha"\r\n1 "beta"\r\n*Arcs\r\n1 1 2\r\n', "nettocsvnode",
          "Vertex 1 appears twice, in line 2 and in line 3"),
         ("twice16", b"\xff\xfe" + '*Vertices 2\r2 "b"\r\r02 "c"\r*Arcs\r'.encode("utf-16-le"), "nettocsvlink",
          "Vertex 02 appears twice, in line 2 and in line 4")]
# A vertex number is its node's id as written: one whose punctuation the table
# drops is refused, another spelling of one given already is that vertex given
# twice (before, node tables with two rows of id 1, or 1.0 as id 10), and one
# without punctuation stands as written. The number after 1 "alpha" (or the
# number given first), and the refusal or the ids of the node table.
NUMBERS = [("number-plus", "1", "+1", "Vertex number +1 in line 3 holds punctuation, which the tables drop"),
           ("number-minus", "1", "-1", "Vertex number -1 in line 3 holds punctuation, which the tables drop"),
           ("number-point", "1", "1.", "Vertex number 1. in line 3 holds punctuation, which the tables drop"),
           ("number-ten", "10", "1.0", "Vertex number 1.0 in line 3 holds punctuation, which the tables drop"),
           ("number-zero", "1", "01", "Vertex 01 appears twice, in line 2 and in line 3"),
           ("number-exponent", "1", "1e0", ["1", "1e0"]),
           ("number-letters", "1", "1abc", ["1", "1abc"])]


def numbers_text(first, second):
    return '*Vertices 2\r\n%s "alpha"\r\n%s "beta"\r\n*Arcs\r\n1 1 2\r\n' % (first, second)


def define_scenarios():
    scenario("arc", options("type arcexport", "infile in.pr", "outfile arc.csv"))
    scenario("vtx", options("TYPE VtxExport", "InFile in.wtg", "OUTFILE vtx.csv"))
    scenario("ptg16", options("type ARCEXPORT", "infile in16.ptg", "outfile ptg16.csv"))
    scenario("mesh", options("type ordmesh", "infile in.pr", "outfile meshout", "focalword café", "stepcount 5"))
    scenario("nodes", options("type nettocsvnode", "infile in.net", "outfile nodes.csv"))
    scenario("links", options("type NetToCsvLink", "infile in.net", "outfile links.csv"))
    scenario("net16", options("type nettocsvlink", "infile in16.net", "outfile links16.csv"))
    scenario("named-net", options("type nettocsvnode", "infile named.net", "outfile named.csv"))
    scenario("matrix", options("type nettocsvlink", "infile matrix.net", "outfile matrix.csv"))
    scenario("matrix-first", options("type nettocsvnode", "infile matrix-first.net", "outfile matrix-first.csv"))
    scenario("links-cr", options("type nettocsvlink", "infile in-cr.net", "outfile links-cr.csv"))
    for name, _ in NO_NETWORK:
        scenario(name, options("type nettocsvlink", "infile %s.net" % name, "outfile %s.csv" % name))
    for name, _, kind, _ in TWICE:
        scenario(name, options("type " + kind, "infile %s.net" % name, "outfile %s.csv" % name))
    for name, _, _, _ in NUMBERS:
        scenario(name, options("type nettocsvnode", "infile %s.net" % name, "outfile %s.csv" % name))
    for steps in range(5):
        for focal in (["café"], ["w07", "w40", "absent"], ["中文", "w22"]):
            folder = "nx-%d-%d" % (steps, len(focal))
            os.makedirs(folder, exist_ok=True)
            scenario(folder, options("type ordmesh", "infile in.pr", "outfile " + folder, "stepcount %d" % steps,
                                     *["focalword " + word for word in focal]))
    scenario("two-inputs", options("type ordmesh", "infile a.pr", "infile sub/b.pr", "outfile two/",
                                   "focalword w07", "stepcount 2"))
    scenario("last-infile", options("type arcexport", "infile a.pr", "infile sub/b.pr", "outfile last.csv"))
    scenario("type2", options("type 2", "infile in.pr", "outfile type2.csv"))
    scenario("notype", options("infile in.pr", "outfile notype.csv"))
    scenario("missing-folder", options("type ordmesh", "infile in.pr", "outfile nowhere", "focalword café"))
    scenario("file-folder", options("type ordmesh", "infile in.pr", "outfile in.wtg", "focalword café"))
    scenario("no-focal", options("type ordmesh", "infile in.pr", "outfile meshout", "stepcount 2"))
    scenario("negative-steps", options("type ordmesh", "infile in.pr", "outfile meshout", "focalword café",
                                       "stepcount -1"))
    scenario("steps-word", options("type ordmesh", "infile in.pr", "outfile steps", "focalword café",
                                   "stepcount three"))
    scenario("no-steps", options("type ordmesh", "infile in.pr", "outfile nosteps", "focalword café"))
    scenario("dup-focal", options("type ordmesh", "infile in.pr", "outfile dup", "focalword w07", "focalword café",
                                  "focalword w07", "stepcount 1"))
    scenario("huge-steps", options("type ordmesh", "infile chain.pr", "outfile huge", "focalword c0",
                                   "stepcount 2147483647"))
    scenario("missing-options", None)
    scenario("syntax", BOM + b"  TyPe   arcexport  \r\nunknown name\r\n\r\n  infile   my in.pr   \r\noutfile syntax.csv")
    scenario("same-file", options("type arcexport", "infile in2.pr", "outfile ./in2.pr"))
    scenario("mesh-over-input", options("type ordmesh", "infile x.pr", "infile mo/x.pr.net", "outfile mo",
                                        "focalword w07"))
    scenario("keep-output", options("type vtxexport", "infile missing.wtg", "outfile keep.csv"))
    scenario("full-disk", options("type vtxexport", "infile in.wtg", "outfile /dev/full"))
    scenario("fifo-arc", options("type arcexport", "infile fifo.pr", "outfile fifo-arc.csv"))
    scenario("fifo-vtx", options("type vtxexport", "infile fifo.wtg", "outfile fifo-vtx.csv"))
    scenario("fifo-links", options("type nettocsvlink", "infile fifo16.net", "outfile fifo-links.csv"))
    scenario("fifo-mesh", options("type ordmesh", "infile fifomesh.pr", "outfile fifomesh", "focalword café",
                                  "stepcount 5"))
    # The second entry is refused before it opens the FIFO again, which
    # would wait for ever for a writer.
    scenario("fifo-twice", options("type ordmesh", "infile fifotwice.pr", "infile fifotwice.pr", "outfile fifotwice",
                                   "focalword café", "stepcount 5"))
    scenario("same-name", options("type ordmesh", "infile a.pr", "infile d2/a.pr", "outfile samename",
                                  "focalword w08", "stepcount 2"))
    scenario("over-log", options("type vtxexport", "infile in.wtg", "outfile .log_convert.tmp"))
    # Last, so that the option file it names is still there afterwards.
    scenario("over-options", options("type nettocsvnode", "infile in.net", "outfile ./.tmp_convert_file.tmp"))
    for name, text in SCENARIOS:
        if text is not None:
            write(name + ".options", text)


def run_scenarios(args):
    lines, done = bridgekit.Bridge(args).run_host(args.classes, "ConverterHarness",
                                                  [args.library] + [name for name, _ in SCENARIOS], ".")
    results, callbacks = {}, None
    for line in lines:
        words = line.split()
        if words[0] == "result":
            results[words[1]] = int(words[2])
        elif words[0] == "callbacks":
            callbacks = int(words[1])
    check_equal(len(results), len(SCENARIOS), "every scenario ran")
    check_equal(callbacks, 0, "morphlib never calls back")
    logs = {}
    for name, _ in SCENARIOS:
        data = read(name + ".log") if os.path.exists(name + ".log") else b""
        check(b"\n" not in data.replace(b"\r\n", b""), "%s: log exchange lines end in CR LF" % name)
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            # Something other than log lines landed in the file.
            check(False, "%s: log exchange file is UTF-8" % name)
            text = data.decode("utf-8", "replace")
        logs[name] = text.split("\r\n")[:-1]
    return results, logs, done.stdout


def check_scenarios(results, logs, console):
    def outcome(name, result, last_line):
        check_equal(results.get(name), result, "%s: result" % name)
        if last_line is not None:
            check_equal(logs[name][-1:], [last_line], "%s: last log line" % name)

    outcome("arc", 0, SUCCESS)
    check_equal(logs["arc"], ["c Input PTG file: in.pr", "c Output CSV file: arc.csv", SUCCESS], "arc: log")
    check_equal(read("arc.csv"), console["arc.csv"], "arc: table equals ArcExport's")
    netfiles.check_table("arc.csv", netfiles.expected_link_table(netfiles.pr_text(PAIRS)), "arc")

    outcome("vtx", 0, SUCCESS)
    check_equal(logs["vtx"][0], "c Input WTG file: in.wtg", "vtx: log")
    check_equal(read("vtx.csv"), console["vtx.csv"], "vtx: table equals VtxExport's")
    netfiles.check_table("vtx.csv", netfiles.expected_word_table(netfiles.wtg_text(WORDS)), "vtx")

    outcome("ptg16", 0, SUCCESS)
    netfiles.check_table("ptg16.csv", netfiles.expected_link_table(netfiles.ptg_text([(1, 2, 5), (2, 1, 3)])), "ptg16")

    outcome("mesh", 0, SUCCESS)
    check_equal(logs["mesh"], ["c Input PR file: in.pr", "c Focal words: café", "c Step count: 5",
                               "c Output Pajek file: meshout/in.pr.net", SUCCESS], "mesh: log")
    check_equal(read("meshout/in.pr.net"), console["mesh.net"], "mesh: extract equals Ordmesh's")

    nodes, links = netfiles.expected_pajek_tables(netfiles.pajek_text(NET_NAMES, NET_ARCS))
    outcome("nodes", 0, SUCCESS)
    check_equal(logs["nodes"], ["c Input file: in.net", "c Output file for nodes: nodes.csv",
                                "c Output file for links: ", SUCCESS], "nodes: log")
    netfiles.check_table("nodes.csv", nodes, "nodes")
    check_equal(read("nodes.csv"), BOM + console["VTX_in.csv"], "nodes: OrdmeshExport's table with a mark")
    outcome("links", 0, SUCCESS)
    netfiles.check_table("links.csv", links, "links")
    check_equal(read("links.csv"), BOM + console["ARC_in.csv"], "links: OrdmeshExport's table with a mark")
    outcome("net16", 0, SUCCESS)
    netfiles.check_table("links16.csv", links, "net16")
    # A network line before the vertices goes with them.
    outcome("named-net", 0, SUCCESS)
    check_equal(read("named.csv"), read("nodes.csv"), "named-net: the nodes of the network")
    # A section whose lines are not arcs is refused; the earlier table stays.
    outcome("matrix", 0, FAILED)
    check_equal(logs["matrix"][-3:], ["e Unsupported Pajek section *Matrix in line 4 (only *Vertices, *Arcs and *Edges "
                                      "are read)", "\tFilename: matrix.net", FAILED], "matrix: log")
    check_equal(read("matrix.csv"), b"earlier table", "matrix: earlier table kept")
    # So is a network that does not start with its vertices.
    outcome("matrix-first", 0, FAILED)
    check_equal(logs["matrix-first"][-3:], ["e Unsupported Pajek section *Matrix in line 1 (a network starts with "
                                            "*Vertices)", "\tFilename: matrix-first.net", FAILED], "matrix-first: log")
    check_equal(read("matrix-first.csv"), b"earlier table", "matrix-first: earlier table kept")
    # Lines ended by CR alone read as those ended by CR LF.
    outcome("links-cr", 0, SUCCESS)
    check_equal(read("links-cr.csv"), read("links.csv"), "links-cr: the table of CR LF lines")
    # A file without a "*Vertices" line holds no network: refused, naming it.
    for name, _ in NO_NETWORK:
        outcome(name, 0, FAILED)
        check_equal(logs[name][-3:], ["e No Pajek network: the file has no *Vertices line", "\tFilename: %s.net" % name,
                                      FAILED], "%s: log" % name)
        check_equal(read(name + ".csv"), b"earlier table", "%s: earlier table kept" % name)
    for name, _, _, message in TWICE:
        outcome(name, 0, FAILED)
        check_equal(logs[name][-3:], ["e " + message, "\tFilename: %s.net" % name, FAILED], "%s: log" % name)
        check_equal(read(name + ".csv"), b"earlier table", "%s: earlier table kept" % name)
    for name, first, second, expected in NUMBERS:
        if isinstance(expected, str):
            outcome(name, 0, FAILED)
            check_equal(logs[name][-3:], ["e " + expected, "\tFilename: %s.net" % name, FAILED], "%s: log" % name)
            check_equal(read(name + ".csv"), b"earlier table", "%s: earlier table kept" % name)
            continue
        outcome(name, 0, SUCCESS)
        nodes, _ = netfiles.expected_pajek_tables(numbers_text(first, second))
        netfiles.check_table(name + ".csv", nodes, name)
        check_equal([row[0] for row in nodes[2:]], expected, "%s: ids" % name)

    for name, text in SCENARIOS:
        if not name.startswith("nx-"):
            continue
        steps = int(name.split("-")[1])
        focal = [line.split(" ", 1)[1] for line in text.splitlines() if line.startswith("focalword ")]
        outcome(name, 0, SUCCESS)
        output = os.path.join(name, "in.pr.net")
        parsed = netfiles.parse_pajek(read(output)) if os.path.exists(output) else None
        check_equal(parsed, netfiles.expected_extract(PAIRS, focal, steps), "%s: extract against networkx" % name)
        warned = "w Some focal words do not appear in the network" in logs[name]
        check_equal(warned, "absent" in focal, "%s: warning for an absent focal word" % name)
        check("c Focal words: " + ", ".join(sorted(focal, key=lambda w: w.encode("utf-8"))) in logs[name],
              "%s: focal words in byte order" % name)

    outcome("two-inputs", 0, SUCCESS)
    check_equal(netfiles.parse_pajek(read("two/a.pr.net")), netfiles.expected_extract(PAIRS[:20], ["w07"], 2),
                "two-inputs: first extract")
    check_equal(netfiles.parse_pajek(read("two/b.pr.net")), netfiles.expected_extract(PAIRS[20:], ["w07"], 2),
                "two-inputs: second extract, named without its folder")
    outcome("last-infile", 0, SUCCESS)
    netfiles.check_table("last.csv", netfiles.expected_link_table(netfiles.pr_text(PAIRS[20:])), "last-infile")

    for name in ("type2", "notype"):
        outcome(name, 0, None)
        check_equal(logs[name], ["e Internal error. Invalid test type.", FAILED], "%s: log" % name)
        check(not os.path.exists(name + ".csv"), "%s: nothing converted" % name)

    outcome("missing-folder", 0, None)
    check_equal(logs["missing-folder"], ["e Ordmesh output directory does not exist: nowhere", FAILED],
                "missing-folder: log")
    outcome("file-folder", 0, None)
    check_equal(logs["file-folder"], ["e Ordmesh output location exists but it is not a directory: in.wtg", FAILED],
                "file-folder: log")

    for name in ("no-focal", "negative-steps"):
        outcome(name, 1, None)
        check(not any("Converter" in line for line in logs[name]), "%s: no outcome line %s" % (name, logs[name]))

    for name, folder in (("steps-word", "steps"), ("no-steps", "nosteps")):
        outcome(name, 0, SUCCESS)
        check("c Step count: 0" in logs[name], "%s: step count 0" % name)
        check_equal(netfiles.parse_pajek(read(folder + "/in.pr.net")), netfiles.expected_extract(PAIRS, ["café"], 0),
                    "%s: focal word only" % name)

    outcome("dup-focal", 0, SUCCESS)
    check("c Focal words: café, w07" in logs["dup-focal"], "dup-focal: one focal word per value")

    outcome("huge-steps", 0, SUCCESS)
    check_equal(netfiles.parse_pajek(read("huge/chain.pr.net")), netfiles.expected_extract(CHAIN, ["c0"], 400),
                "huge-steps: the whole chain")

    outcome("missing-options", 1, None)
    check(any(line.startswith("e ") for line in logs["missing-options"]),
          "missing-options: an error line in %s" % logs["missing-options"])

    outcome("syntax", 0, SUCCESS)
    check_equal(logs["syntax"][0], "c Input PTG file: my in.pr", "syntax: path with a space, trimmed")
    netfiles.check_table("syntax.csv", netfiles.expected_link_table(netfiles.pr_text(PAIRS[:3])), "syntax")

    outcome("same-file", 0, FAILED)
    check("e Output ./in2.pr would overwrite the input file in2.pr." in logs["same-file"], "same-file: refusal")
    check_equal(read("in2.pr"), netfiles.pr_text(PAIRS[:5]).encode("utf-8"), "same-file: input unchanged")

    outcome("mesh-over-input", 0, FAILED)
    check("e Output mo/x.pr.net would overwrite the input file mo/x.pr.net." in logs["mesh-over-input"],
          "mesh-over-input: refusal %s" % logs["mesh-over-input"])
    check_equal(read("mo/x.pr.net"), b"an earlier input", "mesh-over-input: later input unchanged")

    outcome("keep-output", 0, FAILED)
    check_equal(read("keep.csv"), b"earlier table", "keep-output: existing table kept")
    if os.path.exists("/dev/full"):
        outcome("full-disk", 0, FAILED)
        check("e Problem with output : File write error (No space left on device)" in logs["full-disk"], "full-disk: %s" % logs["full-disk"])

    # Inputs that are FIFOs read whole, like the files.
    for name, table, same_as in (("fifo-arc", "fifo-arc.csv", "arc.csv"), ("fifo-vtx", "fifo-vtx.csv", "vtx.csv"),
                                 ("fifo-links", "fifo-links.csv", "links16.csv"),
                                 ("fifo-mesh", "fifomesh/fifomesh.pr.net", "meshout/in.pr.net")):
        outcome(name, 0, SUCCESS)
        check_equal(read(table) if os.path.exists(table) else None, read(same_as), "%s: as from the file" % name)

    outcome("fifo-twice", 0, FAILED)
    check_equal(read("fifotwice/fifotwice.pr.net"), read("meshout/in.pr.net"), "fifo-twice: the extract")
    check("e Output fifotwice/fifotwice.pr.net would overwrite the output fifotwice/fifotwice.pr.net."
          in logs["fifo-twice"], "fifo-twice: refusal %s" % logs["fifo-twice"])

    # An extract never replaces an earlier one: two inputs of one name.
    outcome("same-name", 0, FAILED)
    check("e Output samename/a.pr.net would overwrite the output samename/a.pr.net." in logs["same-name"],
          "same-name: refusal %s" % logs["same-name"])
    first, second = (netfiles.expected_extract(pairs, ["w08"], 2) for pairs in (PAIRS[:20], PAIRS[20:]))
    check(first[0] and second[0] and first != second, "same-name: two different extracts (fixture)")
    check_equal(netfiles.parse_pajek(read("samename/a.pr.net")), first, "same-name: the first input's extract kept")

    # Nor does a table replace the call's own exchange files.
    outcome("over-log", 0, None)
    check_equal(logs["over-log"], ["c Input WTG file: in.wtg", "c Output CSV file: .log_convert.tmp",
                                   "e Output .log_convert.tmp would overwrite the log exchange file .log_convert.tmp.",
                                   FAILED], "over-log: log")
    outcome("over-options", 0, FAILED)
    check("e Output ./.tmp_convert_file.tmp would overwrite the option file .tmp_convert_file.tmp."
          in logs["over-options"], "over-options: refusal %s" % logs["over-options"])
    check_equal(read(".tmp_convert_file.tmp"), read("over-options.options"), "over-options: option file kept")


def main():
    args = bridgekit.parse_bridge_arguments("library", "ordmesh", "vtx", "arc", "export")
    for name in ("library", "ordmesh", "vtx", "arc", "export", "classes"):
        setattr(args, name, os.path.abspath(getattr(args, name)))

    bridgekit.check_one_export(args.library, "Java_conversion_Engine_runCpp")
    prepare_inputs()
    console = console_outputs(args)
    define_scenarios()
    with contextlib.ExitStack() as feeders:
        fifos = [feeders.enter_context(pipefeed.Fifo(fifo, read(source))) for fifo, source in FIFOS]
        results, logs, _ = run_scenarios(args)
        for fifo in fifos:
            check(fifo.taken(), "%s: the library took the FIFO's data" % fifo.path)
    check_scenarios(results, logs, console)

    return report("all bridge checks passed")


if __name__ == "__main__":
    sys.exit(main())
