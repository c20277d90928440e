#!/usr/bin/env python3
"""End-to-end checks of DevscoreWord, DevscorePair and DevscorePairNet.

Usage: devscore_cli_test.py --word W --pair P --pairnet N <group>

Runs the real executables in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it). The z-scores and chi-squares of the tables
are compared with scipy.stats: the pooled two-proportion z-score squared is
the Pearson chi-square of the 2x2 table (chi2_contingency without
correction), and the chi-square column is scipy.stats.chisquare of the two
frequencies against their mean.
"""

import argparse
import math
import os
import random
import sys

import numpy
from scipy import stats

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import pipefeed  # noqa: E402
from testkit import check, read_bytes, report, run_program, write_bytes, write_lines  # noqa: E402

# The worked example: apple 10 and pear 90 against apple 20 and pear 80.
WORKED_TABLE = (
    b"Word       Group 1 Frequency      Group 2 Frequency     Group 1 Proportion     Group 2 Proportion"
    b"                Z-Score             Chi Square   \r\n"
    b"apple                     10                     20               0.100000               0.200000"
    b"              -1.980295               3.333333   \r\n"
    b"pear                      90                     80               0.900000               0.800000"
    b"               1.980295               0.588235   \r\n"
)
TOO_FEW = "Invalid number of parameters, exiting program\n"


def word_file(path, counts):
    width = max([len(w.encode()) for w in counts] + [0]) + 2
    pad = lambda w: w + " " * (width - len(w.encode()))
    write_lines(path, [pad("WORD") + "  FREQUENCY"] + [pad(w) + "  %010d" % f for w, f in counts.items()])


def pair_file(path, counts):
    width = max([len(w.encode()) for pair in counts for w in pair] + [0]) + 2
    pad = lambda w: w + " " * (width - len(w.encode()))
    write_lines(path, [pad("WORD 1") + "  " + pad("WORD 2") + "  FREQUENCY"] +
                [pad(a) + "  " + pad(b) + "  %010d" % f for (a, b), f in counts.items()])


def net_file(path, counts):
    words = sorted({w for pair in counts for w in pair})
    number = {w: i + 1 for i, w in enumerate(words)}
    arcs = sorted((number[a], number[b], f) for (a, b), f in counts.items())
    write_lines(path, ["*Vertices %d" % len(words)] + ['%d\t"%s"' % (number[w], w) for w in words] + ["*Arcs"] +
                ["%d\t%d\t%g" % arc for arc in arcs])


def run(program, *args, cwd=None):
    # Exit status 1 is also a sanitizer's: its report must not hide behind an
    # expected failure; any "runtime error" counts, with or without its colon.
    return run_program([program] + list(args), cwd=cwd, markers=("Sanitizer", "runtime error"), what=args)


def table_rows(path):
    """(key, [f1, f2, p1, p2, z], chi or None) of every row, in file order."""
    text = read_bytes(path).decode("utf-8")
    lines = text.split("\r\n")
    check(lines[-1] == "", f"{path}: last line without CR LF")
    rows = []
    for line in lines[1:-1]:
        fields = line.split()
        chi = None if fields[-1] == "NA" else float(fields[-1])
        rows.append((" ".join(fields[:-6]), [float(x) for x in fields[-6:-1]], chi))
    return rows


def expected_figures(f1, f2, n1, n2):
    table = numpy.array([[f1, n1 - f1], [f2, n2 - f2]])
    chi2 = stats.chi2_contingency(table, correction=False)[0]
    z = math.copysign(math.sqrt(chi2), f1 / n1 - f2 / n2) if f1 / n1 != f2 / n2 else 0.0
    chi = stats.chisquare([f1, f2]).statistic
    return z, chi


def compare_with_scipy(name, rows, first, second):
    n1, n2 = sum(first.values()), sum(second.values())
    check(len(rows) == len(set(first) | set(second)), f"{name}: {len(rows)} rows")
    for key, (f1, f2, p1, p2, z), chi in rows:
        want_f1, want_f2 = first.get(key, 0), second.get(key, 0)
        check((f1, f2) == (want_f1, want_f2), f"{name} {key}: frequencies {f1} {f2}")
        want_z, want_chi = expected_figures(want_f1, want_f2, n1, n2)
        check(abs(p1 - want_f1 / n1) <= 5e-7 and abs(p2 - want_f2 / n2) <= 5e-7, f"{name} {key}: proportions")
        check(abs(z - want_z) <= 5e-7 * max(1.0, abs(want_z)), f"{name} {key}: z {z} scipy {want_z}")
        if min(want_f1, want_f2) >= 5:
            check(chi is not None and abs(chi - want_chi) <= 5e-7 * max(1.0, want_chi),
                  f"{name} {key}: chi-square {chi} scipy {want_chi}")
        else:
            check(chi is None, f"{name} {key}: chi-square {chi} instead of NA")
    zs = [row[1][4] for row in rows]
    check(zs == sorted(zs), f"{name}: rows not by ascending z")
    # Keys with the same two frequencies have the same z: key order among them.
    seen = {}
    for key, figures, _ in rows:
        pair = tuple(figures[:2])
        check(seen.get(pair, "") < key, f"{name}: tie {key} after {seen.get(pair)}")
        seen[pair] = key


def random_counts(rng, keys, missing):
    return {k: rng.randint(0, 60) for k in keys if rng.random() > missing}


# ---- Groups.

def test_table(programs):
    word_file("a.wrd", {"apple": 10, "pear": 90})
    word_file("b.wrd", {"apple": 20, "pear": 80})
    code, out, _ = run(programs.word, "a.wrd", "b.wrd", "out.txt")
    check(code == 0, f"worked example exited {code}")
    check(read_bytes("out.txt") == WORKED_TABLE, f"worked table:\n{read_bytes('out.txt')!r}")
    check(out == "\nFirst input WRD file is a.wrd.\nSecond input WRD file is b.wrd.\nOutput file is out.txt.\n",
          f"worked example console: {out!r}")

    # NA below five observations, 0 for a missing word, rows without a z last
    # in key order, ties in key order, repeated words keep their last line,
    # lines with unreadable numbers skipped (not counted as 0).
    write_lines("c.wrd", ["WORD  FREQUENCY", "tie-b  2", "tie-a  2", "rare  3", "ghost  0", "apple abc",
                          "zero  0", "only  7", "dup  1", "dup  6", "", "many  40"])
    write_lines("d.wrd", ["WORD  FREQUENCY", "tie-a  4", "tie-b  4", "rare  9", "ghost  0", "zero  0", "dup  6",
                          "many  10", "apple  -3"])
    code, _, _ = run(programs.word, "c.wrd", "d.wrd", "edge.txt")
    check(code == 0, f"edge cases exited {code}")
    rows = table_rows("edge.txt")
    keys = [row[0] for row in rows]
    check(keys[-2:] == ["ghost", "zero"], f"rows without z not last: {keys}")
    check("apple" not in keys, f"unreadable or negative frequencies counted: {keys}")
    check(keys.index("tie-a") + 1 == keys.index("tie-b"), f"ties not in key order: {keys}")
    by_key = {row[0]: row for row in rows}
    check(by_key["only"][1][:2] == [7, 0] and by_key["only"][2] is None, f"only: {by_key['only']}")
    check(by_key["rare"][2] is None and by_key["dup"][2] is not None, "NA placement")
    check(by_key["dup"][1][:2] == [6, 6], f"dup: {by_key['dup']}")
    text = read_bytes("edge.txt").decode()
    check(text.split("\r\n")[-2].split()[-2:] == ["nan", "NA"], f"last row: {text.split(chr(13))[-2]!r}")
    compare_with_scipy("edge", [r for r in rows if r[0] not in ("ghost", "zero")],
                       {"tie-b": 2, "tie-a": 2, "rare": 3, "only": 7, "dup": 6, "many": 40},
                       {"tie-a": 4, "tie-b": 4, "rare": 9, "dup": 6, "many": 10})


def test_scipy(programs):
    rng = random.Random(1802)
    words = ["w%03d" % i for i in range(400)] + ["\u00e9t\u00e9", "stra\u00dfe"]
    first, second = random_counts(rng, words, 0.1), random_counts(rng, words, 0.1)
    for counts in (first, second):
        for key in [k for k, v in counts.items() if v == 0]:
            if first.get(key, 0) + second.get(key, 0) == 0:
                counts[key] = 1
    word_file("a.wrd", first)
    word_file("b.wrd", second)
    code, _, _ = run(programs.word, "a.wrd", "b.wrd", "words.txt")
    check(code == 0, f"words exited {code}")
    compare_with_scipy("words", table_rows("words.txt"), first, second)

    pairs = [(rng.choice(words), rng.choice(words)) for _ in range(500)]
    first = {p: rng.randint(1, 60) for p in pairs if rng.random() > 0.2}
    second = {p: rng.randint(1, 60) for p in pairs if rng.random() > 0.2}
    pair_file("a.pr", first)
    pair_file("b.pr", second)
    code, _, _ = run(programs.pair, "a.pr", "b.pr", "pairs.txt")
    check(code == 0, f"pairs exited {code}")
    rows = table_rows("pairs.txt")
    check(read_bytes("pairs.txt").startswith(b"Pair "), "pair table heading")
    compare_with_scipy("pairs", rows, {" ".join(p): f for p, f in first.items()},
                       {" ".join(p): f for p, f in second.items()})


def test_networks(programs):
    # The same pairs as pair files and as Pajek networks: the tables agree
    # figure for figure, with the labels' quotes in the network keys.
    rng = random.Random(7)
    words = ["alpha", "beta", "gamma", "delta", "\u00e9t\u00e9"]
    pairs = [(a, b) for a in words for b in words if a != b]
    first = {p: rng.randint(1, 30) for p in pairs if rng.random() > 0.2}
    second = {p: rng.randint(1, 30) for p in pairs if rng.random() > 0.2}
    first[("alpha", "beta")] = 2.5
    pair_file("a.pr", {p: int(f) for p, f in first.items()})
    pair_file("b.pr", second)
    net_file("a.net", first)
    net_file("b.net", second)
    code, _, _ = run(programs.pairnet, "a.net", "b.net", "net.txt")
    check(code == 0, f"networks exited {code}")
    rows = table_rows("net.txt")
    quoted = lambda counts: {'"%s" "%s"' % p: f for p, f in counts.items()}
    compare_with_scipy("networks", rows, quoted(first), quoted(second))
    check(any(row[0] == '"alpha" "beta"' and row[1][0] == 2.5 for row in rows), "weight 2.5 read whole")

    # Labels with control bytes lose them; an arc to an unknown vertex gets
    # the empty label; a count larger than the vertex lines is not trusted:
    # the "*Arcs" line ends them.
    write_lines("c.net", ["*Vertices 2", '1\t"a\x01b"', '2\t"c"', "*Arcs", "1\t2\t5", "1\t9\t6", "2\t1\t7"])
    write_lines("d.net", ["*Vertices 2147483647", '1\t"ab"', "*Arcs", "1\t1\t5"])
    code, _, _ = run(programs.pairnet, "c.net", "d.net", "edge.txt")
    check(code == 0, f"network edge cases exited {code}")
    # (The key '"ab" ' of the unknown target loses its trailing space in the split.)
    keys = sorted(row[0] for row in table_rows("edge.txt"))
    check(keys == ['"ab"', '"ab" "ab"', '"ab" "c"', '"c" "ab"'], f"network keys {keys}")


# Pajek files as other tools write them, each against a network of one
# other link. Which links a file holds comes from networkx's own Pajek
# reader, given the file with its true vertex count; a link without a
# readable weight counts 0.
OTHER_TOOLS = {
    # No weights (there used to be a link "gamma" "gamma" that is not there).
    "unweighted": (3, ["alpha", "beta", "gamma"], ["1 2", "2 3", "3 1", "1 3"]),
    # A weight that is no number (every later link used to be lost).
    "badweight": (3, ["alpha", "beta", "gamma"], ["1 2 abc", "2 3 4", "3 1 5", "1 3 6"]),
    # Vertex counts below and above the vertex lines.
    "fewer": (2, ["alpha", "beta", "gamma"], ["3 1 2", "1 3 7", "2 2 1"]),
    "more": (9, ["alpha", "beta"], ["2 1 1.5", "1 2 3"]),
    # A network line first (its vertex lines used to become links).
    "network": (3, ["alpha", "beta", "gamma"], ["1 2 4", "3 1 2"]),
    # Lower-case keywords, and edges (each from its lower number, so that
    # networkx names it in the direction of its line).
    "lowercase": (2, ["alpha", "beta"], ["1 2 3", "1 1 5"]),
}
# The line before the vertices line, if any, and the keywords of the two
# sections.
OTHER_TOOLS_SHAPE = {
    "network": ("*Network two words", "*Vertices", "*Arcs"),
    "lowercase": (None, "*vertices", "*edges"),
}

# Sections whose lines are not arcs are refused, naming the file and the
# section's line: "1 2 3 4" used to be one link "a" "b" of frequency 3, matrix
# rows links of empty labels.
FIRST_SECTION = "a network starts with *Vertices"
OTHER_SECTIONS = "only *Vertices, *Arcs and *Edges are read"
REFUSED_SECTIONS = {
    "arcslist": (["*Vertices 4", '1 "a"', '2 "b"', '3 "c"', '4 "d"', "*Arcslist", "1 2 3 4"],
                 "*Arcslist in line 6 (%s)" % OTHER_SECTIONS),
    "edgeslist": (["*Vertices 2", '1 "a"', '2 "b"', "*EDGESLIST", "1 2"], "*EDGESLIST in line 4 (%s)" % OTHER_SECTIONS),
    "matrix": (["*Network m", "*Vertices 2", '1 "a"', '2 "b"', "*Arcs", "1 2 1", "*Matrix", "0 2", "3 0"],
               "*Matrix in line 7 (%s)" % OTHER_SECTIONS),
    # A network that does not start with its vertices: its rows used to be
    # read as vertices and its weights as arcs among them.
    "matrixfirst": (["*Matrix 3", "0 1 2", "1 0 3", "2 3 0"], "*Matrix in line 1 (%s)" % FIRST_SECTION),
    "matrixnetwork": (["*Network m", "*matrix", "0 1", "1 0"], "*matrix in line 2 (%s)" % FIRST_SECTION),
}


def other_tools_lines(name, count=None):
    announced, labels, arcs = OTHER_TOOLS[name]
    network, vertices_word, arcs_word = OTHER_TOOLS_SHAPE.get(name, (None, "*Vertices", "*Arcs"))
    vertices = ['%d "%s"' % (number, label) for number, label in enumerate(labels, 1)]
    return (([network] if network else []) + ["%s %d" % (vertices_word, announced if count is None else count)] +
            vertices + [arcs_word] + arcs)


def test_other_tools(programs):
    import networkx as nx
    write_lines("omega.net", ["*Vertices 1", '1 "omega"', "*Arcs", "1 1 1"])
    for name, (_, labels, _) in OTHER_TOOLS.items():
        graph = nx.parse_pajek(other_tools_lines(name, len(labels)))
        want = {'"%s" "%s"' % (u, v): [data.get("weight", 0), 0] for u, v, data in graph.edges(data=True)}
        want['"omega" "omega"'] = [0, 1]
        # Lines ended by CR alone read as those ended by CR LF.
        for variant, end in (("", None), ("-cr", b"\r")):
            if end is None:
                write_lines(name + ".net", other_tools_lines(name))
            else:
                write_bytes(name + variant + ".net", "".join(line + "\r" for line in other_tools_lines(name)).encode())
            code, _, _ = run(programs.pairnet, name + variant + ".net", "omega.net", name + variant + ".txt")
            check(code == 0, f"{name}{variant}: exit {code}")
            rows = {key: figures[:2] for key, figures, _ in table_rows(name + variant + ".txt")}
            check(rows == want, f"{name}{variant}: frequencies {rows}, expected {want}")

    # No table from part of a network: the error on the console and in the
    # run log, exit 1, an earlier table kept; the first input or the second.
    # A file without a "*Vertices" line holds no network: before, an empty
    # one, and a table of the other input alone.
    refused = [(name, b"".join(line.encode() + b"\r\n" for line in lines),
                "Unsupported Pajek section %s" % section) for name, (lines, section) in REFUSED_SECTIONS.items()]
    refused += [(name, data, "No Pajek network: the file has no *Vertices line")
                for name, data in (("empty", b""), ("network-alone", b"*Network n\r\n"),
                                   ("network-alone-cr", b"*Network n\r"))]
    # A vertex number given twice: before, the later label stood for both
    # lines and the table was written, exit 0.
    refused += [(name, data, "Vertex %s appears twice, in line %d and in line %d" % twice)
                for name, data, twice in (
                    ("twice", b'*Vertices 2\r\n1 "alpha"\r\n1 "beta"\r\n*Arcs\r\n1 1 2\r\n', ("1", 2, 3)),
                    ("twice-cr", b'*Network n\r*Vertices 3\r2 "b"\r\r1 "a"\r02 "c"\r*Arcs\r1 2 1\r', ("02", 3, 6)))]
    for name, data, message in refused:
        write_bytes(name + ".net", data)
        error = "ERROR: %s\n\tFilename: %s.net\n" % (message, name)
        for inputs in ((name + ".net", "omega.net"), ("omega.net", name + ".net")):
            write_bytes("kept.txt", b"earlier table")
            code, out, _ = run(programs.pairnet, *inputs, "kept.txt")
            check((code, out[out.find("\nERROR"):]) == (1, "\n" + error), f"{inputs}: exit {code}, console {out!r}")
            check(read_bytes(inputs[0] + ".log").endswith(error.replace("\n", "\r\n").encode()), f"{inputs}: run log")
            check(read_bytes("kept.txt") == b"earlier table", f"{inputs}: the earlier table is kept")


# The number of the vertex "beta" after 1 "alpha" (or the number given first),
# and what DevscorePairNet makes of it with the arc 1 1 2: the refusal, or the
# row it writes. Before, each refused one gave the row "beta" "beta" 2, exit 0:
# the number was read as 1, and the check compared the digits alone.
VERTEX_NUMBERS = [
    ("plus", "1", "+1", "Vertex +1 appears twice, in line 2 and in line 3"),
    ("zero", "1", "01", "Vertex 01 appears twice, in line 2 and in line 3"),
    ("point", "1", "1.", "Vertex number 1. in line 3 is not a whole number"),
    ("exponent", "1", "1e0", "Vertex number 1e0 in line 3 is not a whole number"),
    ("letters", "1", "1abc", "Vertex number 1abc in line 3 is not a whole number"),
    ("fraction", "1", "1.0", "Vertex number 1.0 in line 3 is not a whole number"),
    ("beside-ten", "10", "1.0", "Vertex number 1.0 in line 3 is not a whole number"),
    ("beyond-int", "1", "2147483648", "Vertex number 2147483648 in line 3 is out of range"),
    # -1 names no vertex; +1 beside 2 is vertex 1.
    ("minus", "1", "-1", ('"alpha" "alpha"', [2, 0])),
    ("plus-alone", "2", "+1", ('"beta" "beta"', [2, 0])),
]


def test_vertex_numbers(programs):
    """A vertex is the number DevscorePairNet reads, however it is spelled."""
    write_lines("omega.net", ["*Vertices 1", '1 "omega"', "*Arcs", "1 1 1"])
    for name, first, second, outcome in VERTEX_NUMBERS:
        write_lines(name + ".net", ["*Vertices 2", first + ' "alpha"', second + ' "beta"', "*Arcs", "1 1 2"])
        write_bytes(name + ".txt", b"earlier table")
        code, out, _ = run(programs.pairnet, name + ".net", "omega.net", name + ".txt")
        if isinstance(outcome, str):
            error = "ERROR: %s\n\tFilename: %s.net\n" % (outcome, name)
            check((code, out[out.find("\nERROR"):]) == (1, "\n" + error), f"{name}: exit {code}, console {out!r}")
            check(read_bytes(name + ".txt") == b"earlier table", f"{name}: the earlier table is kept")
        else:
            rows = {key: figures[:2] for key, figures, _ in table_rows(name + ".txt")}
            check((code, rows) == (0, {outcome[0]: outcome[1], '"omega" "omega"': [0, 1]}),
                  f"{name}: exit {code}, rows {rows}")


def test_encodings_and_line_ends(programs):
    """Networks in UTF-16 and UTF-32 are converted on reading, as every input
    is (only a reader of the bytes as they are refuses them); an invalid byte
    is placed on its line and field whatever ends the lines."""
    lines = ["*Vertices 2", '1 "alpha"', '2 "beta"', "*Arcs", "1 2 5", "2 1 3"]
    write_lines("omega.net", ["*Vertices 1", '1 "omega"', "*Arcs", "1 1 1"])
    write_lines("utf8.net", lines)
    code, _, _ = run(programs.pairnet, "utf8.net", "omega.net", "utf8.txt")
    check(code == 0, f"utf8: exit {code}")
    for codec, mark in (("utf-16-le", True), ("utf-16-be", True), ("utf-16-le", False), ("utf-16-be", False),
                        ("utf-32-le", True), ("utf-32-be", True), ("utf-32-le", False)):
        name = codec + ("-marked" if mark else "")
        text = ("\ufeff" if mark else "") + "".join(line + "\r\n" for line in lines)
        write_bytes(name + ".net", text.encode(codec))
        code, out, _ = run(programs.pairnet, name + ".net", "omega.net", name + ".txt")
        check(code == 0, f"{name}: exit {code}, console {out!r}")
        check(os.path.exists(name + ".txt") and read_bytes(name + ".txt") == read_bytes("utf8.txt"),
              f"{name}: the table of the UTF-8 network")

    # One file of each kind with a bad byte in line 3, field 2, its lines
    # ended by LF, CR LF or CR alone, the last line ended or not (before, a
    # file of CR alone placed the byte in line 1).
    files = {
        (programs.pairnet, "net"): [b"*Vertices 2", b'1 "alpha"', b'2 "b\xfft"', b"*Arcs", b"1 2 5"],
        (programs.word, "wrd"): [b"WORD      FREQUENCY", b"apple     10", b"pear      9\xff0", b"plum      3"],
        (programs.pair, "pr"): [b"WORD 1  WORD 2  FREQUENCY", b"a b 1", b"b \x80c 2", b"c a 3"],
    }
    for (program, extension), rows in files.items():
        good = "good." + extension
        if extension == "net":
            write_lines(good, lines)
        else:
            write_bytes(good, b"\r\n".join(rows[:2]) + b"\r\n")
        for end_name, end in (("lf", b"\n"), ("crlf", b"\r\n"), ("cr", b"\r")):
            for ended in (True, False):
                name = "bad-%s%s.%s" % (end_name, "" if ended else "-open", extension)
                write_bytes(name, end.join(rows) + (end if ended else b""))
                error = "ERROR: Invalid character(s) in line 3, field 2.\n\tFilename: %s\n" % name
                code, out, _ = run(program, name, good, name + ".txt")
                check((code, out[out.find("\nERROR"):]) == (1, "\n" + error), f"{name}: exit {code}, console {out!r}")
                check(not os.path.exists(name + ".txt"), f"{name}: a table was written")


def test_arguments(programs):
    os.makedirs("data")
    word_file("data/a.wrd", {"apple": 10, "pear": 90})
    word_file("data/b.wrd", {"apple": 20, "pear": 80})
    for program in (programs.word, programs.pair, programs.pairnet):
        for args in ([], ["data/a.wrd"], ["data/a.wrd", "data/b.wrd"]):
            code, out, _ = run(program, *args)
            name = os.path.basename(program)
            check(code == 1, f"{name} {args}: exit {code}")
            check(out == TOO_FEW, f"{name} {args}: printed {out!r}")
    check(sorted(os.listdir("data")) == ["a.wrd", "b.wrd"], f"files after argument errors: {os.listdir('data')}")

    code, out, _ = run(programs.word, "data/a.wrd", "data/b.wrd", "three.txt")
    check(code == 0, f"three arguments: exit {code}")
    code, _, _ = run(programs.word, "data/a.wrd", "data/b.wrd", "four.txt", "ignored.txt")
    check(code == 0, f"four arguments: exit {code}")
    check(read_bytes("four.txt") == read_bytes("three.txt") == WORKED_TABLE, "a fourth argument changed the table")
    check(not os.path.exists("ignored.txt"), "the fourth argument was used")
    # The run's log sits beside the first input, its lines those of the console.
    log = read_bytes("data/a.wrd.log")
    check(log == out.replace("three.txt", "four.txt").replace("\n", "\r\n").encode(), f"run log {log!r}")
    system_log = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    check(b"First input WRD file is data/a.wrd." in read_bytes(system_log), "system log without the run")


def test_failures(programs):
    word_file("a.wrd", {"apple": 10})
    # A missing second input: the error on the console and in the run log,
    # no table, and the failed run's exit status.
    code, out, _ = run(programs.word, "a.wrd", "missing.wrd", "out.txt")
    error = "ERROR: Failed to open file\n\tFilename: missing.wrd\n"
    check(code == 1, f"missing input: exit {code}")
    check(out.endswith("\n" + error), f"missing input console {out!r}")
    check(read_bytes("a.wrd.log").endswith(error.replace("\n", "\r\n").encode()), "missing input: run log")
    check(not os.path.exists("out.txt"), "missing input: a table was written")

    # The run log cannot be created: one error line, exit 1, nothing else.
    code, out, err = run(programs.pair, "no-folder/a.pr", "a.wrd", "out.txt")
    check(code == 1, f"run log in a missing folder: exit {code} {err}")
    check(out == "\nERROR: File could not be created: no-folder/a.pr.log (No such file or directory)\n",
          f"run log console {out!r}")
    check(not os.path.exists("out.txt"), "run log missing: a table was written")

    # An output that cannot be created.
    code, out, _ = run(programs.word, "a.wrd", "a.wrd", "no-folder/out.txt")
    check(code == 1, f"output in a missing folder: exit {code}")
    check("ERROR: Problem with output : Failed to open file (No such file or directory)\n"
          "\tFilename: no-folder/out.txt\n" in out,
          f"output console {out!r}")

    # An output that names one of the lists, however it is spelt, is refused
    # before anything is written: the list stays as it was.
    word_file("b.wrd", {"apple": 20})
    before = read_bytes("a.wrd")
    for output in ("a.wrd", "./a.wrd", os.path.abspath("a.wrd")):
        code, out, _ = run(programs.word, "a.wrd", "b.wrd", output)
        check(code == 1, f"output {output} is an input: exit {code}")
        check(f"ERROR: Output {output} would overwrite the input file a.wrd.\n" in out,
              f"output {output} is an input: console {out!r}")
        check(read_bytes("a.wrd") == before, f"output {output} is an input: the list is unchanged")

    # An input that is not text in any encoding we know is an input error.
    write_bytes("bad.wrd", b"WORD FREQUENCY\nab\xff\xfe\x80 1\n")
    code, out, _ = run(programs.word, "bad.wrd", "a.wrd", "bad.txt")
    check(code == 1 and "ERROR: " in out, f"bad input: exit {code}, console {out!r}")


def folder_state(folder="."):
    """Every entry of the folder: a link's target, a file's bytes."""
    state = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        state[name] = ("link", os.readlink(path)) if os.path.islink(path) else ("file", read_bytes(path))
    return state


def test_pipes(programs):
    """An input that is a pipe (a FIFO, bash's <(...), /dev/stdin) is read
    whole, in reads of a pipe's buffer at a time: the table is the one the
    same bytes give from a file. (Such inputs used to read as empty.)"""
    rng = random.Random(28)
    words = ["w%04d" % i for i in range(6000)]
    word_file("a.wrd", {w: rng.randint(1, 500) for w in words if rng.random() > 0.1})
    word_file("b.wrd", {w: rng.randint(1, 500) for w in words if rng.random() > 0.1})
    pairs = {(rng.choice(words), rng.choice(words)) for _ in range(4000)}
    pair_file("a.pr", {p: rng.randint(1, 60) for p in pairs if rng.random() > 0.2})
    pair_file("b.pr", {p: rng.randint(1, 60) for p in pairs if rng.random() > 0.2})
    net_file("a.net", {p: rng.randint(1, 60) for p in pairs if rng.random() > 0.2})
    net_file("b.net", {p: rng.randint(1, 60) for p in pairs if rng.random() > 0.2})

    for name, program, first, second in (("word", programs.word, "a.wrd", "b.wrd"),
                                         ("pair", programs.pair, "a.pr", "b.pr"),
                                         ("pairnet", programs.pairnet, "a.net", "b.net")):
        check(len(read_bytes(second)) > 65536, f"{name}: the fixture fits in one pipe buffer")
        code, _, _ = run(program, first, second, "from-files.txt")
        check(code == 0, f"{name} from files: exit {code}")
        want = read_bytes("from-files.txt")
        data = read_bytes(second)

        with pipefeed.Fifo("second.fifo", data):
            code, _, _ = pipefeed.run([program, first, "second.fifo", "fifo.txt"])
        check(code == 0 and read_bytes("fifo.txt") == want, f"{name}, second input a FIFO: exit {code}")
        with pipefeed.FdPipe(data) as pipe:
            code, _, _ = pipefeed.run([program, first, pipe.path, "fd.txt"], pass_fds=[pipe.fd])
        check(code == 0 and read_bytes("fd.txt") == want, f"{name}, second input /dev/fd: exit {code}")
        code, _, _ = pipefeed.run([program, first, "/dev/stdin", "stdin.txt"], stdin=data)
        check(code == 0 and read_bytes("stdin.txt") == want, f"{name}, second input /dev/stdin: exit {code}")

        # A FIFO as the first input keeps the run's log beside it.
        with pipefeed.Fifo("first.fifo", read_bytes(first)), pipefeed.FdPipe(data) as pipe:
            code, out, _ = pipefeed.run([program, "first.fifo", pipe.path, "both.txt"], pass_fds=[pipe.fd])
        check(code == 0 and read_bytes("both.txt") == want, f"{name}, both inputs pipes: exit {code}")
        check(read_bytes("first.fifo.log") == out.replace("\n", "\r\n").encode(), f"{name}: FIFO's run log")

        # The first input names the run's log, and no file can be made beside
        # a /dev/fd entry: refused before anything is read or written.
        with pipefeed.FdPipe(read_bytes(first)) as pipe:
            code, out, _ = pipefeed.run([program, pipe.path, second, "fd-first.txt"], pass_fds=[pipe.fd])
            check(code == 1 and out == f"\nERROR: File could not be created: {pipe.path}.log (No such file or directory)\n",
                  f"{name}, first input /dev/fd: exit {code}, console {out!r}")
        check(not os.path.exists("fd-first.txt"), f"{name}, first input /dev/fd: a table was written")


# Files of a run that would overwrite one another: (case, files made first
# (name: bytes, or ("link", target), or ("hard", name)), arguments, error).
# Each is refused before anything is written; the folder stays as it was.
WORDS = ("apple 10", "pear 90")
OVERWRITES = [
    # The run log used to replace the second input.
    ("second input is the run log", {"x.wrd": WORDS, "x.wrd.log": WORDS}, ["x.wrd", "x.wrd.log", "t.txt"],
     "Run log x.wrd.log would overwrite the input file x.wrd.log."),
    ("second input is the run log, spelt otherwise", {"x.wrd": WORDS, "x.wrd.log": WORDS},
     ["./x.wrd", "x.wrd.log", "t.txt"], "Run log ./x.wrd.log would overwrite the input file x.wrd.log."),
    ("run log links to the second input", {"a.wrd": WORDS, "b.wrd": WORDS, "a.wrd.log": ("link", "b.wrd")},
     ["a.wrd", "b.wrd", "t.txt"], "Run log a.wrd.log would overwrite the input file b.wrd."),
    ("table is the run log", {"a.wrd": WORDS, "b.wrd": WORDS}, ["a.wrd", "b.wrd", "a.wrd.log"],
     "Output a.wrd.log would overwrite the run log a.wrd.log."),
    ("table links to the run log, not there yet", {"a.wrd": WORDS, "b.wrd": WORDS, "t.txt": ("link", "a.wrd.log")},
     ["a.wrd", "b.wrd", "t.txt"], "Output t.txt would overwrite the run log a.wrd.log."),
    ("table is a hard link to the first input", {"a.wrd": WORDS, "b.wrd": WORDS, "same.wrd": ("hard", "a.wrd")},
     ["a.wrd", "b.wrd", "same.wrd"], "Output same.wrd would overwrite the input file a.wrd."),
    ("table is the second input", {"a.wrd": WORDS, "b.wrd": WORDS}, ["a.wrd", "b.wrd", "b.wrd"],
     "Output b.wrd would overwrite the input file b.wrd."),
]


def test_overwrite(programs):
    for program in (programs.word, programs.pair, programs.pairnet):
        for number, (case, files, args, error) in enumerate(OVERWRITES):
            name = f"{os.path.basename(program)}: {case}"
            folder = os.path.abspath(f"{os.path.basename(program)}-{number}")
            os.makedirs(folder)
            for file, content in files.items():
                path = os.path.join(folder, file)
                if content[0] == "link":
                    os.symlink(content[1], path)
                elif content[0] == "hard":
                    os.link(os.path.join(folder, content[1]), path)
                else:
                    write_lines(path, ["WORD  FREQUENCY"] + list(content))
            before = folder_state(folder)
            code, out, _ = run(program, *args, cwd=folder)
            check(code == 1, f"{name}: exit {code}")
            check(out == f"\nERROR: {error}\n", f"{name}: console {out!r}")
            check(folder_state(folder) == before, f"{name}: the folder changed: {sorted(os.listdir(folder))}")

    # The run log of an earlier run is the run's own: replaced, not refused.
    word_file("a.wrd", {"apple": 10, "pear": 90})
    word_file("b.wrd", {"apple": 20, "pear": 80})
    for table in ("one.txt", "two.txt"):
        code, out, _ = run(programs.word, "a.wrd", "b.wrd", table)
        check(code == 0 and read_bytes(table) == WORKED_TABLE, f"run writing {table}: exit {code}")
        check(read_bytes("a.wrd.log") == out.replace("\n", "\r\n").encode(), f"run log after {table}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--word", required=True)
    parser.add_argument("--pair", required=True)
    parser.add_argument("--pairnet", required=True)
    parser.add_argument("group")
    args = parser.parse_args()
    programs = argparse.Namespace(word=os.path.abspath(args.word), pair=os.path.abspath(args.pair),
                                  pairnet=os.path.abspath(args.pairnet))
    {"table": test_table, "scipy": test_scipy, "networks": test_networks, "othertools": test_other_tools,
     "vertexnumbers": test_vertex_numbers,
     "encodings": test_encodings_and_line_ends, "arguments": test_arguments, "failures": test_failures, "pipes": test_pipes,
     "overwrite": test_overwrite}[args.group](programs)
    return report(f"{args.group}: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
