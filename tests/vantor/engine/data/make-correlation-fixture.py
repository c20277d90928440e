#!/usr/bin/env python3
"""Makes the correlation fixture of VantorProbe once; the probe never runs it.

Writes pairs of pair files in the layout Tessel writes (a header line, then
word, word and weight) and correlation-expected.txt, one line per case:
the case name and Pearson's r of the two networks' weights lined up by pair
(0.0 where a network lacks the pair), as numpy.corrcoef (Debian's
python3-numpy) computes it, written with 17 significant digits.

Run from this folder:  /usr/bin/python3 make-correlation-fixture.py
"""

import random

import numpy

CASES = [
    # name, number of pairs of each network, shared pairs, seed
    ("overlap", 40, 25, 11),
    ("sparse", 60, 5, 12),
    ("blocks", 1500, 1200, 13),
]


def words(rng, count):
    letters = "abcdefghijklmnopqrstuvwxyz"
    found = set()
    while len(found) < count:
        found.add("".join(rng.choice(letters) for _ in range(rng.randint(2, 7))))
    return sorted(found)


def network(rng, pairs, like=None):
    """Weights with fractions, so that the order of summing shows in the bits;
    a shared pair's weight follows its weight in `like`, so that the networks
    correlate."""
    weights = {}
    for pair in pairs:
        weights[pair] = rng.randint(1, 4000) / 16.0
        if like and pair in like:
            weights[pair] = like[pair] * 0.75 + rng.randint(0, 1200) / 16.0
    return weights


def write(path, weights):
    width = max(len(w) for pair in weights for w in pair) + 2
    with open(path, "w", newline="") as f:
        f.write(f"{'WORD 1':<{width}}  {'WORD 2':<{width}}  FREQUENCY\r\n")
        for (first, second), weight in weights.items():
            f.write(f"{first:<{width}}  {second:<{width}}  {weight!r}\r\n")


def main():
    lines = []
    for name, size, shared, seed in CASES:
        rng = random.Random(seed)
        vocabulary = words(rng, 120)
        pool = set()
        while len(pool) < 2 * size - shared:
            pool.add((rng.choice(vocabulary), rng.choice(vocabulary)))
        pool = sorted(pool)
        rng.shuffle(pool)
        first = network(rng, pool[:size])
        second = network(rng, pool[size - shared:], first)
        write(f"{name}-1.pr", first)
        write(f"{name}-2.pr", second)
        keys = sorted(set(first) | set(second), key=lambda p: (p[0] + " " + p[1]).encode())
        x = [first.get(k, 0.0) for k in keys]
        y = [second.get(k, 0.0) for k in keys]
        lines.append(f"{name} {len(keys)} {numpy.corrcoef(x, y)[0, 1]:.17g}\n")
    with open("correlation-expected.txt", "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
