#!/usr/bin/python3
"""Writes a text of WORDS words drawn from KINDS distinct random lowercase
words, every kind at least once, the rest uniformly at random, in lines of
about 80 characters with no sentence marks. A text whose words are this
evenly spread has nearly as many distinct pairs as links, so it shows what
the pairs, rather than the words, cost. A fixed seed gives the same bytes on
every run.

usage: gen-kinds.py OUT WORDS KINDS [MIN_LENGTH MAX_LENGTH]

  gen-kinds.py kinds300k.txt 3000000 300000        23 MB, 300,000 kinds
  gen-kinds.py vocab6m.txt 12600000 6300000 5 14    131 MB, 6.3 M kinds
"""
import sys

import numpy as np

SEED = 20261218


def vocabulary(rng, kinds, shortest, longest):
    words = set()
    vocab = []
    while len(vocab) < kinds:
        n = (kinds - len(vocab)) * 11 // 10 + 1000
        lengths = rng.integers(shortest, longest + 1, size=n)
        letters = rng.integers(97, 123, size=int(lengths.sum()), dtype=np.uint8).tobytes()
        ends = np.cumsum(lengths)
        for a, b in zip((ends - lengths).tolist(), ends.tolist()):
            word = letters[a:b]
            if word not in words:
                words.add(word)
                vocab.append(word)
                if len(vocab) == kinds:
                    break
    return np.array(vocab, dtype=object)


def main():
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    out, count, kinds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    shortest, longest = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) == 6 else (3, 10)
    if count < kinds:
        sys.exit("WORDS must be at least KINDS")
    rng = np.random.default_rng(SEED)
    vocab = vocabulary(rng, kinds, shortest, longest)
    ranks = np.concatenate([np.arange(kinds), rng.integers(0, kinds, size=count - kinds)])
    rng.shuffle(ranks)
    with open(out, "wb") as f:
        line = 0
        chunk = []
        for word in vocab[ranks].tolist():
            if line and line + 1 + len(word) > 80:
                chunk.append(b"\n")
                line = 0
            elif line:
                chunk.append(b" ")
                line += 1
            chunk.append(word)
            line += len(word)
            if len(chunk) >= 1 << 20:
                f.write(b"".join(chunk))
                chunk = []
        chunk.append(b"\n")
        f.write(b"".join(chunk))
    print(f"{out}: {count} words, {kinds} kinds")


if __name__ == "__main__":
    main()
