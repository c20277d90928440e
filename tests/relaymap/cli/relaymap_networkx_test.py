#!/usr/bin/env python3
"""Relaymap's chains and central words against networkx (Debian's
python3-networkx) on random small networks.

Usage: relaymap_networkx_test.py <Relaymap executable> <group>

  chains   every chain Relaymap lists, and its weight, against all simple
           paths that networkx finds within the same link and weight limits,
           ranked by weight with the ties at the last wanted weight kept; the
           first chain against networkx's Dijkstra distance.
  floods   the same for networks with a clique of light pairs beside the
           chains, under a memory bound so small that only the search by
           deviations fits.
  central  the most central word of path graphs and small networks against
           closeness computed from networkx's Dijkstra distances.

Pair frequencies are powers of two in the chain checks, so every weight sum
is exact and ties are real ties; chains of equal weight are compared as sets
(their order is the search heap's). Many networks go through one run of the
program, one list entry each, in the current (scratch) folder."""

import math
import os
import random
import sys

import networkx as nx

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, read_bytes, report, run_program, write_bytes  # noqa: E402

RELAYMAP = os.path.abspath(sys.argv[1])
DBL_MAX = sys.float_info.max


def write_network(base, word_count, pairs, isolated=()):
    """Words w0, w1, ... (ids from 1) plus the isolated words given; pairs are
    (word, word, frequency) by word number."""
    names = ["w%d" % i for i in range(word_count)] + list(isolated)
    with open(base + ".wtg", "w", newline="") as f:
        f.write("WORD  ID NUMBER  FREQUENCY\r\n")
        for i, name in enumerate(names, 1):
            f.write("%s  %010d        %010d\r\n" % (name, i, 3))
    with open(base + ".ptg", "w", newline="") as f:
        f.write("WORD 1  WORD 2  FREQUENCY\r\n")
        for a, b, frequency in pairs:
            f.write("%010d        %010d        %r\r\n" % (a + 1, b + 1, frequency))
    return names


def network_graph(word_count, pairs):
    """The network as Relaymap reads it: a later record of a pair replaces the
    earlier; with no pair listed both ways every link counts both ways."""
    weights = {}
    for a, b, frequency in pairs:
        weights[(a, b)] = 1.0 / frequency
    directed = any((b, a) in weights for (a, b) in weights)
    graph = nx.DiGraph()
    graph.add_nodes_from(range(word_count))
    for (a, b), w in weights.items():
        graph.add_edge(a, b, weight=w)
        if not directed:
            graph.add_edge(b, a, weight=w)
    return graph


def run(options, bases, expected_status=0, limit=None):
    """One run over the networks; `limit`: a shell command that limits the
    program's memory first."""
    write_bytes("list.txt", "".join(base + ".wtg\n" for base in bases))
    command = [RELAYMAP] + options + ["-f", "list.txt"]
    if limit is not None:
        command = ["/bin/sh", "-c", limit + ' && exec "$0" "$@"'] + command
    status, _, err = run_program(command, timeout=600, what=options)
    check(status == expected_status, "%s exited %d: %s" % (options, status, err))


def listed_chains(base):
    """(weight text, chain) of every line after "All paths"; None without a list."""
    name = base + ".relaymap.txt"
    if not os.path.exists(name):
        return None
    lines = read_bytes(name).decode().split("\r\n")
    chains = []
    for line in lines[lines.index("All paths") + 1:-1]:
        weight, rest = line[1:].split("] ", 1)
        chain = rest.rsplit("  (", 1)[0]
        chains.append((weight, tuple(chain.split(" -> "))))
    return chains


def path_weight(graph, path):
    total = 0.0
    for a, b in zip(path, path[1:]):
        total += graph[a][b]["weight"]
    return total


def expected_chains(graph, names, seed, target, count, links, bound):
    if seed == target:
        paths = [[seed]]
    else:
        paths = list(nx.all_simple_paths(graph, seed, target, cutoff=links)) if links > 0 else []
    ranked = sorted((path_weight(graph, p), tuple(names[v] for v in p)) for p in paths)
    ranked = [(w, p) for w, p in ranked if w <= bound]
    if 0 < count < len(ranked):
        worst = ranked[count - 1][0]
        ranked = [(w, p) for w, p in ranked if w <= worst]
    return ranked


def grouped(chains):
    groups = {}
    for weight, chain in chains:
        groups.setdefault(weight, set()).add(chain)
    return groups


def random_pairs(rng, word_count, links):
    pairs = []
    for _ in range(links):
        a, b = rng.randrange(word_count), rng.randrange(word_count)
        if a != b:
            pairs.append((a, b, rng.choice([1, 2, 4, 8, 0.25])))
    return pairs


def flooding_pairs(rng, word_count, clique):
    """Random pairs among the first words, and beside them a clique of light
    pairs among the last `clique` words, each joined to a few of the others:
    the best-first searches hold thousands of partial chains that wander
    through the clique."""
    core = word_count - clique
    pairs = random_pairs(rng, core, rng.randint(core, 3 * core))
    for a in range(core, word_count):
        pairs += [(a, b, 16) for b in range(a + 1, word_count)]
        pairs += [(a, rng.randrange(core), rng.choice([1, 2, 4, 8])) for _ in range(rng.randint(1, 3))]
    return pairs


# (options, links, count, weight bound, seed, target) of one run over every network.
CHAIN_SETTINGS = [(["-l", "3", "-n", "5"], 3, 5, DBL_MAX, 0, 1), (["-n", "40"], 20, 40, 20.0, 0, 1),
                  (["-l", "20", "-n", "7"], 20, 7, DBL_MAX, 1, 0), (["-n", "3"], 20, 3, 20.0, 0, 1),
                  (["-l", "1"], 1, 40, DBL_MAX, 0, 1), (["-n", "2"], 20, 2, 20.0, 0, 0)]
FLOOD_SETTINGS = [(["-n", "40"], 20, 40, 20.0, 0, 1), (["-l", "6", "-n", "12"], 6, 12, DBL_MAX, 0, 1),
                  (["-l", "4", "-n", "3"], 4, 3, DBL_MAX, 1, 2)]


def test_chains():
    compare_chains(random.Random(15), CHAIN_SETTINGS, 40, lambda rng: rng.randint(2, 9), 0)


def test_floods():
    # The program's memory bound lowered to 256 kB (with `ulimit -m`, which the
    # system does not enforce but Relaymap heeds), less than the first block
    # of partial chains of the best-first searches: every list is the
    # deviation search's.
    compare_chains(random.Random(39), FLOOD_SETTINGS, 25, lambda rng: rng.randint(10, 14), 6, "ulimit -m 512")


def compare_chains(rng, settings, networks, word_counts, clique, limit=None):
    compared = 0
    for options, links, count, bound, seed, target in settings:
        cases = []
        for i in range(networks):
            word_count = word_counts(rng)
            if clique:
                pairs = flooding_pairs(rng, word_count, clique)
            else:
                pairs = random_pairs(rng, word_count, rng.randint(0, 2 * word_count))
            if i % 3 == 0 and pairs:  # listing a pair both ways makes the network directed
                a, b, _ = rng.choice(pairs)
                pairs.append((b, a, rng.choice([1, 2, 4])))
            base = "n%d" % i
            names = write_network(base, word_count, pairs)
            cases.append((base, names, network_graph(word_count, pairs)))
        run(options + ["-s", "w%d" % seed, "-t", "w%d" % target], [base for base, _, _ in cases], limit=limit)
        for base, names, graph in cases:
            got = listed_chains(base)
            expected = expected_chains(graph, names, seed, target, count, links, bound)
            if not expected:
                check(got is None, "%s %s: no chain expected, got %s" % (base, options, got))
                continue
            if got is None:
                check(False, "%s %s: no path list, expected %s" % (base, options, expected))
                continue
            compared += 1
            want = [("%.4f" % w, p) for w, p in expected]
            check([w for w, _ in got] == [w for w, _ in want], "%s %s: weights %s, expected %s" %
                  (base, options, [w for w, _ in got], [w for w, _ in want]))
            check(grouped(got) == grouped(want), "%s %s: chains %s, expected %s" % (base, options, got, want))
            if links >= len(names) - 1:
                distance = nx.dijkstra_path_length(graph, seed, target)
                check(got[0][0] == "%.4f" % distance, "%s: first chain %s, Dijkstra %r" % (base, got[0], distance))
            os.remove(base + ".relaymap.txt")
    print("compared %d chain lists" % compared)
    check(compared > 10 * len(settings), "too few networks with chains to compare")


def closeness_centre(word_count, pairs):
    """The centre the passes settle on when every run reaches its whole
    component: among the words of the largest components, the smallest sum of
    distances (links both ways, the lighter weight of the two), the sum taken
    over the distances in ascending order; the lowest word number on ties."""
    undirected = nx.Graph()
    undirected.add_nodes_from(range(word_count))
    weights = {}
    for a, b, frequency in pairs:
        weights[(a, b)] = 1.0 / frequency
    for (a, b), w in weights.items():
        if undirected.has_edge(a, b):
            w = min(w, undirected[a][b]["weight"])
        undirected.add_edge(a, b, weight=w)
    reach = {v: len(nx.node_connected_component(undirected, v)) for v in range(word_count)}
    widest = max(reach.values())
    if widest == 1 and word_count > 1:
        return None
    best = None
    for v in range(word_count):
        if reach[v] != widest:
            continue
        total = 0.0
        for d in sorted(nx.single_source_dijkstra_path_length(undirected, v).values()):
            total += d
        if best is None or total < best[0]:
            best = (total, v)
    return best[1]


def central_word(base):
    """The central word the run logged, None when it reported none."""
    with open(base + ".relaymap.log", encoding="utf-8") as f:
        text = f.read()
    marker = "to the central word ("
    if marker in text:
        return text.split(marker, 1)[1].split(").", 1)[0]
    check("Central word was not found." in text, "%s: neither a central word nor its absence: %r" % (base, text))
    return None


def test_central():
    rng = random.Random(10102)
    cases = []
    # Path graphs, numbered in random order, up to several times the first radius.
    for i, n in enumerate([2, 3, 5, 8, 13, 30, 31, 47, 64, 90, 128]):
        order = list(range(n))
        rng.shuffle(order)
        pairs = [(order[k], order[k + 1], rng.choice([1, 1, 2])) for k in range(n - 1)]
        cases.append(("path%d" % i, n, pairs))
    # Small random networks of up to 30 words: every run reaches its component.
    for i in range(60):
        n = rng.randint(1, 30)
        pairs = []
        for _ in range(rng.randint(0, 3 * n)):
            a, b = rng.randrange(n), rng.randrange(n)
            if a != b:
                pairs.append((a, b, rng.choice([1, 2, 3, 5, 7] if i % 2 else [1, 2])))
        cases.append(("small%d" % i, n, pairs))
    bases = []
    expected_words = []
    for base, n, pairs in cases:
        write_network(base, n, pairs, isolated=["zz"])
        bases.append(base)
        # Up to 30 words every run of the passes reaches its whole component,
        # so they measure plain closeness. The longer paths stay below the
        # second radius, and their sums over the 30 nearest words lie too close
        # together for the first pass to drop the closeness centre.
        expected = closeness_centre(n, pairs)
        expected_word = None if expected is None else "w%d" % expected
        if n == 1:
            # One word and the isolated seed: both reach one word, no pair at all.
            expected_word = None
        expected_words.append(expected_word)
    # The seed has no pairs, so every run reports the central word it found;
    # a network without one fails, and the run's exit status says so.
    run(["-s", "zz", "--UseCentralWord"], bases, 1 if None in expected_words else 0)
    for base, expected_word in zip(bases, expected_words):
        got = central_word(base)
        check(got == expected_word, "%s: central word %s, expected %s" % (base, got, expected_word))

    test_central_missed()


def test_central_missed():
    """The two-clique network of the central word's page: two cliques of 31
    words (pairs of frequency 1000) and a word joined to each of their words
    with frequency 1. That word has the least sum of distances, but over its
    30 nearest words (itself among them) it sums 29 against a clique word's
    0.029, so the first pass drops it and the first clique word is taken."""
    clique = 31
    pairs = []
    for first in (1, 1 + clique):
        members = range(first, first + clique)
        pairs += [(a, b, 1000) for a in members for b in members if a < b]
        pairs += [(0, a, 1) for a in members]
    write_network("cliques", 1 + 2 * clique, pairs, isolated=["zz"])
    undirected = nx.Graph()
    for a, b, frequency in pairs:
        undirected.add_edge(a, b, weight=1.0 / frequency)
    distances = {v: sorted(nx.single_source_dijkstra_path_length(undirected, v).values()) for v in undirected}
    sums = {v: math.fsum(d) for v, d in distances.items()}
    least = min(sums.values())
    check([v for v in sums if sums[v] == least] == [0], "cliques: w0 alone has the least sum: %r" % sums)
    check(math.isclose(sums[0], 62.0) and all(math.isclose(sums[v], 63.03) for v in sums if v != 0),
          "cliques: sums 62 and 63.03: %r" % sums)
    nearest = {v: math.fsum(d[:30]) for v, d in distances.items()}
    check(math.isclose(nearest[0], 29.0) and all(math.isclose(nearest[v], 0.029) for v in nearest if v != 0),
          "cliques: sums over the 30 nearest 29 and 0.029: %r" % nearest)
    check(4.0 * min(nearest.values()) < nearest[0], "cliques: the first pass drops w0")
    run(["-s", "zz", "--UseCentralWord"], ["cliques"])
    got = central_word("cliques")
    check(got == "w1", "cliques: central word %s, expected the first clique word w1" % got)


if __name__ == "__main__":
    {"chains": test_chains, "floods": test_floods, "central": test_central}[sys.argv[2]]()
    sys.exit(report())
