#!/usr/bin/env python3
"""Writes the word-tag (.wtg) and pair-tag (.ptg) files of the synthetic
networks the Relaymap benchmarks run on, in the layout Tessel writes.

  relaymap-network.py central BASE [WORDS PAIRS [SKEW]]
      A word network shaped like a large corpus's: pair ends drawn with
      Zipf-like weights 1 / (rank + 10) ** SKEW (a few hub words take part in
      thousands of pairs), frequencies from 3 up with a long tail, about a
      third of the pairs also listed the other way round. Default 20000
      words, 200000 pairs, SKEW 0.9; SKEW 0 draws every word alike (no hubs).
  relaymap-network.py deadend BASE [SIZE]
      A dense component of SIZE words (every pair of them joined) with the
      seed word "seed" inside it and the target word "target" hanging on the
      seed alone: every partial chain that leaves the seed into the component
      is a dead end. Default SIZE 60.

Deterministic: the same arguments always give the same files."""

import random
import sys


def write(base, words, pairs):
    with open(base + ".wtg", "w", newline="") as f:
        width = max(len(w) for w in words) + 2
        f.write("WORD".ljust(width) + "  " + "ID NUMBER".ljust(18) + "FREQUENCY\r\n")
        for i, (word, frequency) in enumerate(words.items(), 1):
            f.write(f"{word.ljust(width)}  {i:010d}        {frequency:010d}\r\n")
    ids = {w: i for i, w in enumerate(words, 1)}
    with open(base + ".ptg", "w", newline="") as f:
        f.write("WORD 1".ljust(18) + "WORD 2".ljust(18) + "FREQUENCY\r\n")
        for (a, b), frequency in sorted(pairs.items(), key=lambda e: (ids[e[0][0]], ids[e[0][1]])):
            f.write(f"{ids[a]:010d}        {ids[b]:010d}        {frequency:010d}\r\n")


def tail_frequency(rng):
    return 3 + int(rng.paretovariate(1.3)) - 1


def central(base, word_count, pair_count, skew):
    rng = random.Random(20000)
    names = [f"w{i}" for i in range(word_count)]
    weights = [1.0 / (rank + 10) ** skew for rank in range(word_count)]
    pairs = {}
    while len(pairs) < pair_count:
        for a, b in zip(rng.choices(names, weights, k=4096), rng.choices(names, weights, k=4096)):
            if a == b or (a, b) in pairs:
                continue
            pairs[(a, b)] = tail_frequency(rng)
            if rng.random() < 0.3 and (b, a) not in pairs:
                pairs[(b, a)] = tail_frequency(rng)
            if len(pairs) >= pair_count:
                break
    words = {name: 3 + int(rng.paretovariate(1.1)) for name in names}
    write(base, words, pairs)


def deadend(base, size):
    rng = random.Random(size)
    names = ["seed"] + [f"c{i}" for i in range(1, size)] + ["target"]
    pairs = {}
    for i in range(size):
        for j in range(i + 1, size):
            pairs[(names[i], names[j])] = rng.randint(3, 12)
    pairs[("seed", "target")] = 5
    words = {name: rng.randint(3, 50) for name in names}
    write(base, words, pairs)


def main():
    kind, base = sys.argv[1], sys.argv[2]
    if kind == "central":
        central(base, int(sys.argv[3]) if len(sys.argv) > 3 else 20000,
                int(sys.argv[4]) if len(sys.argv) > 4 else 200000,
                float(sys.argv[5]) if len(sys.argv) > 5 else 0.9)
    elif kind == "deadend":
        deadend(base, int(sys.argv[3]) if len(sys.argv) > 3 else 60)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
