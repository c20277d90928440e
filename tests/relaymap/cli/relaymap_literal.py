#!/usr/bin/env python3
"""A literal, deliberately plain reading of how Relaymap reads a network,
searches its chains and writes the path list, for the end-to-end tests to
compare the real program's path lists with byte for byte.

It is written from the rules of the search, not from the C++ code, and keeps
to them step by step: the two array heaps with their sentinel slot and their
sift rules (an entry passes only entries of strictly different priority, of
two equal children the left one rises), the distance table from a Dijkstra run
on the indexed heap, the best-first search whose bound tightens to the worst
chain once the wanted number is found, the stable insertion sort by weight,
and the path list with its low and high selections. It has no budget and no
cut: it always runs the plain search to its end, which is the order the real
program must keep for every search that fits in its memory bound.

Usage, to write the path list a run would write:
  relaymap_literal.py NETWORK.wtg SEED TARGET LINKS COUNT [WEIGHT] > list.txt
(LINKS given lifts the weight bound unless WEIGHT is given; the path list goes
to standard output, byte for byte, CR LF line ends.)"""

import sys

DBL_MAX = sys.float_info.max
BOM = b"\xef\xbb\xbf"


# ------------------------------------------------------------------ network

def _records(data):
    """The whitespace-separated tokens after the header line, a UTF-8 mark
    skipped. The inputs the tests write are UTF-8 and well formed."""
    if data.startswith(BOM):
        data = data[len(BOM):]
    lines = data.split(b"\n", 1)
    return lines[1].split() if len(lines) > 1 else []


class Network:
    """The word network: vertices in the order of accepted word records,
    out- and in-maps from neighbour to weight (1 / pair frequency)."""

    def __init__(self, wtg, ptg):
        self.words, self.frequencies, self.out_maps, self.in_maps = [], [], [], []
        self.word_to_index, self.id_to_index = {}, {}
        tokens = _records(wtg)
        for k in range(0, len(tokens) - 2, 3):
            word, ident, frequency = tokens[k].decode("utf-8"), int(tokens[k + 1]), int(tokens[k + 2])
            if ident >= 0 and frequency >= 0:
                vertex = len(self.words)
                self.words.append(word)
                self.frequencies.append(frequency)
                self.out_maps.append({})
                self.in_maps.append({})
                self.word_to_index[word] = vertex
                self.id_to_index[ident] = vertex
        tokens = _records(ptg)
        for k in range(0, len(tokens) - 2, 3):
            id1, id2, frequency = int(tokens[k]), int(tokens[k + 1]), float(tokens[k + 2])
            if id1 < 0 or id2 < 0 or frequency < 0 or id1 == id2:
                continue
            u, v = self.id_to_index.get(id1), self.id_to_index.get(id2)
            if u is None or v is None or frequency < 1e-10:
                continue
            w = 1.0 / frequency
            self.out_maps[u][v] = w
            self.in_maps[v][u] = w
        # Undirected unless some pair is listed both ways; then mirrored.
        mode = 1
        for v in range(len(self.words) - 1, -1, -1):
            if mode != 1:
                break
            for u in sorted(self.out_maps[v]):
                if self.pair_frequency(u, v) != 0.0:
                    mode = 0
                    break
        if mode == 1:
            for v in range(len(self.words) - 1, -1, -1):
                for u, w in sorted(self.out_maps[v].items()):
                    self.out_maps[u][v] = w
                    self.in_maps[v][u] = w
        self.out_edges = [sorted(m.items()) for m in self.out_maps]
        self.in_edges = [sorted(m.items()) for m in self.in_maps]

    def pair_frequency(self, u, v):
        w = self.out_maps[u].get(v)
        return 0.0 if w is None else 1.0 / w


# ------------------------------------------------------------------ heaps

def _sift_up(prio, item, k):
    p, x = prio[k], item[k]
    while k // 2 != 0 and prio[k // 2] > p:
        prio[k], item[k] = prio[k // 2], item[k // 2]
        k //= 2
    prio[k], item[k] = p, x
    return k


def _sift_down(prio, item, k):
    p, x = prio[k], item[k]
    count = len(prio)
    while 2 * k < count:
        child = 2 * k
        if child + 1 < count and prio[child] > prio[child + 1]:
            child += 1
        if not p > prio[child]:
            break
        prio[k], item[k] = prio[child], item[child]
        k = child
    prio[k], item[k] = p, x
    return k


class NodeHeap:
    """Slot 0 a sentinel, entries in slots 1 to size."""

    def __init__(self):
        self.prio, self.item = [0.0], [None]

    def empty(self):
        return len(self.prio) == 1

    def push(self, p, node):
        self.prio.append(p)
        self.item.append(node)
        _sift_up(self.prio, self.item, len(self.prio) - 1)

    def top(self):
        return self.item[1]

    def pop(self):
        if len(self.prio) > 2:
            self.prio[1], self.item[1] = self.prio.pop(), self.item.pop()
            _sift_down(self.prio, self.item, 1)
        else:
            self.prio.pop()
            self.item.pop()


class IndexedHeap:
    """A vertex heap whose position table follows every move (0: finished)."""

    def __init__(self):
        self.prio, self.item, self.position = [0.0], [0], {}

    def _place_all(self):
        for k in range(1, len(self.item)):
            self.position[self.item[k]] = k

    def empty(self):
        return len(self.prio) == 1

    def is_new(self, v):
        return v not in self.position

    def priority_of(self, v):
        k = self.position.get(v, -1)
        return self.prio[k] if k > 0 else 0.0

    def push_or_decrease(self, v, p):
        k = self.position.get(v, -1)
        if k > 0:
            self.prio[k] = p
            _sift_up(self.prio, self.item, k)
            _sift_down(self.prio, self.item, k)
        elif k == -1:
            self.prio.append(p)
            self.item.append(v)
            _sift_up(self.prio, self.item, len(self.prio) - 1)
        else:
            return
        self._place_all()

    def top(self):
        return self.item[1], self.prio[1]

    def pop(self):
        self.position[self.item[1]] = 0
        if len(self.prio) < 3:
            self.prio.pop()
            self.item.pop()
        else:
            self.prio[1], self.item[1] = self.prio.pop(), self.item.pop()
            _sift_down(self.prio, self.item, 1)
            self._place_all()


# ------------------------------------------------------------------ search

def distances_to(network, target):
    distances = [DBL_MAX] * len(network.words)
    heap = IndexedHeap()
    heap.push_or_decrease(target, 0.0)
    while not heap.empty():
        u, d = heap.top()
        for t, w in network.in_edges[u]:
            if heap.is_new(t) or heap.priority_of(t) > d + w:
                heap.push_or_decrease(t, d + w)
        distances[u] = d
        heap.pop()
    return distances


class Path:
    def __init__(self, network, vertices):
        self.words, self.weight, self.pair_sum = [], 0.0, 0.0
        last = None
        for v in vertices:
            if last is not None:
                p = network.pair_frequency(last, v)
                self.weight += 1.0 / p
                self.pair_sum += p
            self.words.append(network.words[v])
            last = v

    def average_pair_frequency(self):
        return 0.0 if len(self.words) < 2 else self.pair_sum / (len(self.words) - 1)


def search(network, seed, target, count, links, bound):
    """The chains, in the order the path list prints them."""
    table = distances_to(network, target)
    wanted = count & 0xFFFFFFFF
    worst = -1.0
    results = []
    heap = NodeHeap()
    # A node: (vertex, distance, parent node, depth).
    heap.push(0.0, (seed, 0.0, None, 0))
    while not heap.empty():
        node = heap.top()
        heap.pop()
        vertex, distance, _, depth = node
        if vertex == target:
            if bound < distance:
                continue
            chain = []
            on = node
            while on is not None:
                chain.append(on[0])
                on = on[2]
            results.append(Path(network, reversed(chain)))
            if distance > worst:
                worst = distance
            if len(results) == wanted:
                bound = worst
            continue
        if depth < links:
            on_chain = set()
            on = node
            while on is not None:
                on_chain.add(on[0])
                on = on[2]
            for u, w in network.out_edges[vertex]:
                if u in on_chain or table[u] == DBL_MAX:
                    continue
                d = distance + w
                f = d + table[u]
                if f > bound:
                    continue
                heap.push(f, (u, d, node, depth + 1))
    # Stable insertion sort by weight.
    for i in range(1, len(results)):
        path = results[i]
        j = i
        while j > 0 and results[j - 1].weight > path.weight:
            results[j] = results[j - 1]
            j -= 1
        results[j] = path
    return results


# ------------------------------------------------------------------ path list

def _line(path):
    return "[%.4f] %s  (%.4f)\r\n" % (path.weight, " -> ".join(path.words), path.average_pair_frequency())


def _quota(n):
    if n == 0:
        return 0
    for top, k in ((3, 1), (7, 2), (12, 3), (15, 4)):
        if n <= top:
            return k
    return (n + 1) // 4


def _selected(paths, quota, low):
    text = ""
    for i, path in enumerate(paths):
        a = path.average_pair_frequency()
        later = paths[i + 1:]
        if low:
            rank = sum(1 for other in later if other.average_pair_frequency() < a) + 1
        else:
            rank = sum(1 for other in later if other.average_pair_frequency() > a) + 1
        if rank <= quota:
            text += _line(path)
            quota -= 1
    return text


def path_list(paths):
    """The path list's bytes; None when no chain was found (no file)."""
    if not paths:
        return None
    k = _quota(len(paths))
    text = "[Distance] path (Average pair frequency) \r\n\r\n"
    text += "Strings with low average pair frequency: \r\n" + _selected(paths, k, True) + "\r\n"
    text += "Strings with high average pair frequency: \r\n" + _selected(paths, k, False) + "\r\n"
    text += "\r\nAll paths\r\n" + "".join(_line(p) for p in paths)
    return text.encode("utf-8")


def run(wtg_path, ptg_path, seed_word, target_word, count, links, bound):
    with open(wtg_path, "rb") as f:
        wtg = f.read()
    with open(ptg_path, "rb") as f:
        ptg = f.read()
    network = Network(wtg, ptg)
    seed, target = network.word_to_index[seed_word], network.word_to_index[target_word]
    return path_list(search(network, seed, target, count, links, bound))


if __name__ == "__main__":
    base = sys.argv[1].rsplit(".", 1)[0]
    weight = float(sys.argv[6]) if len(sys.argv) > 6 else DBL_MAX
    listed = run(base + ".wtg", base + ".ptg", sys.argv[2], sys.argv[3], int(sys.argv[5]), int(sys.argv[4]), weight)
    if listed is not None:
        sys.stdout.buffer.write(listed)
