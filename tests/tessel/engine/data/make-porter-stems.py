#!/usr/bin/python3
"""Writes porter-stems.txt: every ASCII word of an English word list with its
Porter stem as an independent implementation computes it, so that the stemmer
check needs neither the word list nor that implementation at test time.

Run once on Debian 12 with the packages wamerican and python3-nltk installed:
    /usr/bin/python3 make-porter-stems.py > porter-stems.txt

The stems come from NLTK's PorterStemmer in MARTIN_EXTENSIONS mode (the
algorithm author's own published implementation), without lower-casing.

Format, one word a line, words in list order:
    <p><rest><n><added>
<p> is chr(48 + p): the word shares its first p bytes with the word before
it and goes on with <rest> (never a digit). The stem is the word without its
last <n> bytes (a decimal number) followed by <added> (possibly empty, never
a digit).
Lines starting with '#' are comments.
"""

import sys

from nltk.stem.porter import PorterStemmer

WORD_LIST = "/usr/share/dict/american-english"


def shared_prefix(a, b):
    n = 0
    while n < len(a) and n < len(b) and a[n] == b[n]:
        n += 1
    return n


def main():
    stemmer = PorterStemmer(mode=PorterStemmer.MARTIN_EXTENSIONS)
    out = sys.stdout
    out.write("# Porter stems of the ASCII words of Debian's wamerican 2020.12.07-2,\n")
    out.write("# made by make-porter-stems.py (NLTK 3.8, MARTIN_EXTENSIONS).\n")
    previous = ""
    with open(WORD_LIST, encoding="utf-8") as words:
        for line in words:
            word = line.rstrip("\n")
            if not word or not word.isascii():
                continue
            if any(c.isdigit() for c in word):
                raise SystemExit("a word with a digit does not fit the format: " + word)
            stem = stemmer.stem(word, to_lowercase=False)
            p = shared_prefix(previous, word)
            kept = shared_prefix(word, stem)
            cut = len(word) - kept
            out.write(chr(48 + p) + word[p:] + str(cut) + stem[kept:] + "\n")
            previous = word


if __name__ == "__main__":
    main()
