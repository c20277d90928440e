"""Network files for the converter tests, and what their tables and extracts
must hold, worked out here without the programs: the tables are read back with
Python's csv module, the neighbourhoods come from networkx ego graphs.

The tests import this module with tests/converters and tests/support on
sys.path."""

import csv
import io
import os
import random
import re
import string

import networkx as nx

from testkit import check, check_equal, check_problems

BOM = b"\xef\xbb\xbf"
WORD_HEADER = [["ID1", "idlabel", "Idx", "Frequency"], ["BEGIN DATA", ""]]
LINK_HEADER = [["ID1", "ID2", "FREQ"], ["BEGIN DATA", "", ""]]
NODE_HEADER = [["ID1", "idlabel"], ["BEGIN DATA", ""]]
_ASCII_SPACE = re.compile(r"[\t\n\v\f\r ]+")
_PUNCT = set(string.punctuation)


# ---------------------------------------------------------------- writing inputs

def n10(value):
    return "%010d" % value


def _left(text, width):
    """Left in `width` bytes, as the suite's files count them."""
    return text + " " * max(0, width - len(text.encode("utf-8")))


def wtg_text(words):
    """A word-tag file of (word, frequency) in Tessel's layout."""
    width = max([len(w.encode("utf-8")) for w, _ in words] + [0]) + 2
    lines = [_left("WORD", width) + "  " + _left("ID NUMBER", 18) + "FREQUENCY"]
    for number, (word, frequency) in enumerate(words, 1):
        lines.append(_left(word, width) + "  " + n10(number) + " " * 8 + n10(frequency))
    return "".join(line + "\r\n" for line in lines)


def weight_text(weight):
    return n10(weight) if isinstance(weight, int) else repr(weight)


def pr_text(pairs):
    """A pair file of (word, word, weight) in Tessel's layout (float weights
    written as decimals, which the reader takes as well)."""
    width = max([len(w.encode("utf-8")) for a, b, _ in pairs for w in (a, b)] + [0]) + 2
    lines = [_left("WORD 1", width) + "  " + _left("WORD 2", width) + "  FREQUENCY"]
    for a, b, weight in pairs:
        lines.append(_left(a, width) + "  " + _left(b, width) + "  " + weight_text(weight))
    return "".join(line + "\r\n" for line in lines)


def ptg_text(pairs):
    """A pair-tag file of (id, id, weight)."""
    lines = [_left("WORD 1", 18) + _left("WORD 2", 18) + "FREQUENCY"]
    for a, b, weight in pairs:
        lines.append(n10(a) + " " * 8 + n10(b) + " " * 8 + n10(weight))
    return "".join(line + "\r\n" for line in lines)


def pajek_text(names, arcs):
    lines = ["*Vertices %d" % len(names)]
    lines += ['%d\t"%s"' % (number, name) for number, name in enumerate(names, 1)]
    lines.append("*Arcs")
    lines += ["%d\t%d\t%s" % (a, b, "%g" % w) for a, b, w in arcs]
    return "".join(line + "\r\n" for line in lines)


def random_pairs(seed, words=60, pairs=55):
    """A sparse random pair network: long paths, so that neighbourhoods of a
    few steps cover part of it; a self-loop and non-ASCII words among them."""
    rng = random.Random(seed)
    vocabulary = ["w%02d" % i for i in range(words - 2)] + ["café", "中文"]
    rng.shuffle(vocabulary)
    seen = set()
    result = []
    while len(result) < pairs:
        a, b = rng.choice(vocabulary), rng.choice(vocabulary)
        if (a, b) in seen or (a == b and rng.random() < 0.9):
            continue
        seen.add((a, b))
        weight = rng.choice([rng.randint(0, 40), rng.randint(1, 80) / 4])
        result.append((a, b, weight))
    return result


# ---------------------------------------------------------------- expected tables

def _tokens_after_header(text):
    rest = text.split("\n", 1)[1] if "\n" in text else ""
    return [t for t in _ASCII_SPACE.split(rest) if t]


def _groups_of_three(tokens):
    return [tokens[i:i + 3] for i in range(0, len(tokens) - 2, 3)]


def expected_word_table(text):
    return WORD_HEADER + [[i, w, i, f] for w, i, f in _groups_of_three(_tokens_after_header(text))]


def expected_link_table(text):
    return LINK_HEADER + _groups_of_three(_tokens_after_header(text))


def _strip_punct(token):
    return "".join(c for c in token if c not in _PUNCT)


def _fields(line):
    return [t for t in _ASCII_SPACE.split(line) if t]


def expected_pajek_tables(text):
    """The node and link tables of a Pajek text, read a line at a time: the
    first line is dropped (with the line after it when it is a "*Network"
    line), lines end at CR LF, LF or CR alike, vertex lines (number, label)
    run up to the "*Arcs" or "*Edges"
    line, every later line but another of those is an arc (source, target,
    weight; a missing weight is an empty field). Keywords have any case.
    Fields past those are ignored; lines without fields are skipped. Any other
    line whose first field starts with '*' opens a section the programs
    refuse: None then; so is a text whose first line (after the "*Network"
    line) is not the "*Vertices" line, or that has no such line (empty, or
    "*Network" alone). A byte-order mark before the first keyword is no part
    of it. A vertex number is its node's id as written: one with punctuation,
    or one given twice (numbers of digits by their value), is refused too."""
    nodes, links = list(NODE_HEADER), list(LINK_HEADER)
    in_arcs = False
    ids = set()
    lines = re.split("\r\n|\r|\n", text[len("\ufeff"):] if text.startswith("\ufeff") else text)
    header = 2 if _fields(lines[0])[:1] and _fields(lines[0])[0].lower() == "*network" else 1
    if len(lines) < header or (_fields(lines[header - 1])[:1] or [""])[0].lower() != "*vertices":
        return None
    for line in lines[header:]:
        fields = _fields(line)
        if not fields:
            continue
        if fields[0].startswith("*"):
            if fields[0].lower() not in ("*arcs", "*edges"):
                return None
            in_arcs = True
            continue
        if not in_arcs:
            number, label = (fields + [""])[:2]
            key = str(int(number)) if number.isascii() and number.isdigit() else number
            if _strip_punct(number) != number or key in ids:
                return None
            ids.add(key)
            if _strip_punct(label):
                nodes.append([number, _strip_punct(label)])
        else:
            source, target, weight = (fields + ["", ""])[:3]
            if _strip_punct(target):
                links.append([_strip_punct(source), _strip_punct(target), weight])
    return nodes, links


def read_table(path, with_bom=True):
    """The rows of a table as Python's csv module reads it, after checking its
    byte-order mark and that every line ends in CR LF. Returns (rows, problems)."""
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if data.startswith(BOM) != with_bom:
        problems.append("%s: byte-order mark %s" % (path, "missing" if with_bom else "present"))
    if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
        problems.append("%s: a line does not end in CR LF" % path)
    if data and not data.endswith(b"\r\n"):
        problems.append("%s: no line end at the end" % path)
    text = data.decode("utf-8-sig" if with_bom else "utf-8")
    return list(csv.reader(io.StringIO(text, newline=""))), problems


# ---------------------------------------------------------------- expected extracts

def expected_extract(pairs, focal_words, steps):
    """The extract as (names, arcs): the union of the focal words' ego graphs
    (links in both directions) in order of first appearance, and every link
    among those words by source and target number, weights as %g."""
    graph = nx.DiGraph()
    for a, b, weight in pairs:
        graph.add_edge(a, b, weight=weight)
    selected = set()
    for word in focal_words:
        if word in graph:
            selected |= set(nx.ego_graph(graph, word, radius=steps, undirected=True).nodes)
    names = [word for word in graph.nodes if word in selected]
    number = {word: i + 1 for i, word in enumerate(names)}
    arcs = sorted((number[a], number[b], "%g" % w) for a, b, w in pairs if a in selected and b in selected)
    return names, arcs


def check_table(path, expected_rows, what, with_bom=True):
    """Fails a check unless the table at `path` was written, reads back as CSV
    without problems and holds `expected_rows`."""
    if not os.path.exists(path):
        check(False, "%s: %s was not written" % (what, path))
        return
    rows, problems = read_table(path, with_bom)
    check_problems("%s: %s" % (what, problem) for problem in problems)
    check_equal(rows, expected_rows, "%s: rows of %s" % (what, path))


def parse_pajek(data):
    """(names, arcs) of a Pajek file as the extracts are written; None when
    the layout is not that one."""
    text = data.decode("utf-8-sig")
    lines = text.split("\r\n")
    if lines[-1] != "":
        return None
    lines = lines[:-1]
    match = re.fullmatch(r"\*Vertices (\d+)", lines[0])
    if not match:
        return None
    count = int(match.group(1))
    names = []
    for number, line in enumerate(lines[1:1 + count], 1):
        match = re.fullmatch(r'(\d+)\t"(.*)"', line)
        if not match or int(match.group(1)) != number:
            return None
        names.append(match.group(2))
    if lines[1 + count] != "*Arcs":
        return None
    arcs = []
    for line in lines[2 + count:]:
        a, b, w = line.split("\t")
        arcs.append((int(a), int(b), w))
    return names, arcs
