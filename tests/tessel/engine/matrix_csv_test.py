#!/usr/bin/env python3
"""The section matrix read back by Python's csv module.

Usage: matrix_csv_test.py <Tessel executable>

Runs the real console program in the current folder (a scratch folder) with
an include list whose words hold a comma and a double quote, and a select
list of two sections. Every row must have as many fields as the header, the
header must name the include words as they are, and fields without a comma
or quote must keep their bytes.
"""

import csv
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import BOM, read_bytes, write_bytes  # noqa: E402

TESSEL = os.path.abspath(sys.argv[1])


def main():
    write_bytes("text.txt", '@@1\nred,blue red,blue green say"so green green\n@@2\nred,blue green\n')
    write_bytes("include.txt", 'red,blue\ngreen\nsay"so\nnone\n')
    write_bytes("select.txt", "3.1.\n3.2.\n")
    write_bytes("list.txt", "text.txt\n")
    run = subprocess.run([TESSEL, "-i", "include.txt", "-s", "select.txt", "-f", "list.txt"],
                         capture_output=True, timeout=60)
    assert run.returncode == 0, run
    assert b"Error" not in run.stdout and b"ERROR" not in run.stdout, run.stdout

    raw = read_bytes("text.wrd.csv")
    assert raw.startswith(BOM), raw[:10]
    # The include list comes out sorted; the two words with a comma or a
    # quote are quoted, the others are bare.
    assert raw == BOM + b'Section,green,none,"red,blue","say""so"\r\n00001,3,0,0,0\r\n00002,1,0,0,0\r\n', raw

    with open("text.wrd.csv", encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    assert rows[0] == ["Section", "green", "none", "red,blue", 'say"so'], rows[0]
    assert all(len(row) == len(rows[0]) for row in rows), rows
    assert [row[0] for row in rows[1:]] == ["00001", "00002"], rows
    print("matrix: 3 lines, 5 fields each, include words read back as written")


if __name__ == "__main__":
    main()
