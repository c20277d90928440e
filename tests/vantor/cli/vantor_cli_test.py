#!/usr/bin/env python3
"""End-to-end checks of the Vantor console program.

Usage: vantor_cli_test.py <Vantor executable> <group>

Runs the real executable in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it). Correlations are checked against
numpy.corrcoef, and those of weights too large for their sums against
scipy.stats.pearsonr; probabilities against the exact share of higher permutations
found by enumerating every order of networks of at most 8 pairs, and the
comparisons without a correlation against scipy.stats.pearsonr, which calls
such inputs constant.
"""

import contextlib
import itertools
import math
import os
import random
import re
import subprocess
import sys
import warnings

import numpy
import scipy.stats

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import check, check_equal, read_bytes, report, run_program, write_bytes  # noqa: E402
import pipefeed  # noqa: E402

VANTOR = os.path.abspath(sys.argv[1])

HELP = "".join(line + "\n" for line in [
    "",
    "Help:",
    "  -h [ --help ]          print help message",
    "",
    "Configuration:",
    "  --pr1 arg              first input PR file",
    "  --pr2 arg              second input PR file",
    "  -p [ --permute ] arg   number of permutations (default 1000)",
    "  --seed arg             seed of the permutations (default: from the clock)",
    "",
])

RESULT = re.compile(
    r"\nNetworks compared:\n   (?P<pr1>.*)\n   (?P<pr2>.*)\n"
    r"Number of random permutations performed: (?P<count>-?\d+)\n"
    r"\nPearson Correlation: (?P<r>-?\d+\.\d{3})\n"
    r"Number of permutations resulting in higher correlation: (?P<higher>\d+)\n"
    r"Computed probability : (?P<p>\d\.\d{3}|n/a \(no permutations\))\n\Z")

def run(args):
    """Runs Vantor; returns (exit status, stdout), which must be UTF-8."""
    status, out, _ = run_program([VANTOR] + [str(a) for a in args], timeout=300, out_errors="strict", what=args)
    return status, out


def result(args):
    """Runs a comparison that must succeed; returns the matched result lines."""
    status, out = run(args)
    check_equal(status, 0, "%s: exit status" % args)
    m = RESULT.match(out)
    check(m is not None, "%s: result lines\n%s" % (args, out))
    return m


def write_pairs(path, weights, header="WORD 1  WORD 2  FREQUENCY"):
    """A pair file in Tessel's layout (CR LF lines) from {(w1, w2): weight}."""
    width = max([len(w) for pair in weights for w in pair] + [4]) + 2
    with open(path, "w", newline="") as f:
        f.write(header + "\r\n")
        for (first, second), weight in weights.items():
            text = "%010d" % weight if float(weight).is_integer() else repr(weight)
            f.write("%-*s  %-*s  %s\r\n" % (width, first, width, second, text))


def aligned(first, second):
    """Both networks' weights lined up by pair key, compared as bytes."""
    keys = sorted(set(first) | set(second), key=lambda p: (p[0] + " " + p[1]).encode("utf-8"))
    return [float(first.get(k, 0.0)) for k in keys], [float(second.get(k, 0.0)) for k in keys]


def random_networks(rng, size, shared, words=40):
    vocabulary = ["w%02d" % i for i in range(words)] + ["Ärger", "zebra", "Zebra"]
    pool = set()
    while len(pool) < 2 * size - shared:
        pool.add((rng.choice(vocabulary), rng.choice(vocabulary)))
    pool = sorted(pool)
    rng.shuffle(pool)
    first = {p: rng.randint(1, 40) for p in pool[:size]}
    second = {p: (first[p] + rng.randint(0, 30) if p in first else rng.randint(1, 40)) for p in pool[size - shared:]}
    return first, second


def test_help():
    for args in ([], ["-h"], ["--help"], ["--pr1", "a.pr", "--help"]):
        status, out = run(args)
        check_equal(status, 1, "%s: exit status" % args)
        check_equal(out, HELP, "%s: help text" % args)


def test_arguments():
    write_pairs("a.pr", {("a", "b"): 3, ("b", "c"): 1})
    cases = [
        (["--pr1", "a.pr", "--pr2", "a.pr", "-p", "many"], "the argument ('many') for option '--permute' is invalid"),
        (["--colour", "red"], "unrecognised option '--colour'"),
        (["--pr1"], "the required argument for option '--pr1' is missing"),
        (["--pr1", "a.pr", "--pr1", "b.pr"], "option '--pr1' cannot be specified more than once"),
        (["--pr1", "a.pr", "--pr2", "a.pr", "-p", "3000000000"],
         "the argument ('3000000000') for option '--permute' is invalid"),
        (["--pr1", "a.pr", "--pr2", "a.pr", "--seed", "x"], "the argument ('x') for option '--seed' is invalid"),
    ]
    for args, error in cases:
        status, out = run(args)
        check_equal(status, 1, "%s: exit status" % args)
        check_equal(out, "\nERROR: " + error + "\n" + HELP, "%s: error and help" % args)

    # Settings the engine refuses: logged, and nothing compared.
    refused = [
        (["--pr1", "a.pr", "-p", "500"], "Missing second input file."),
        (["--pr2", "a.pr"], "Missing first input file."),
        (["-p", "5"], "Missing input files."),
        # The options library takes words that are no option and drops them.
        (["a.pr", "a.pr"], "Missing input files."),
        (["--pr1", "a.pr", "--pr2", "a.pr", "-p", "-1"], "Number of permuteations can't be negative."),
        (["--pr1", "a.pr", "--pr2", "a.pr", "--permute=-7"], "Number of permuteations can't be negative."),
    ]
    for args, error in refused:
        status, out = run(args)
        check_equal(status, 1, "%s: exit status" % args)
        check_equal(out, "\nERROR: " + error + "\n", "%s: output" % args)

    log_path = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    system_log = read_bytes(log_path).decode("utf-8")
    check("ERROR: unrecognised option '--colour'\r\n       file: " in system_log,
          "the system log holds the option error with its place")
    check(system_log.count("---New Log---") == len(cases) + len(refused) + 0,
          "one system-log start per run")


def test_correlation():
    rng = random.Random(20240611)
    # Sizes around and above one summing block, overlaps from none to most.
    for size, shared in ((3, 3), (12, 0), (60, 45), (700, 500), (2500, 2000)):
        first, second = random_networks(rng, size, shared, words=max(40, int(math.sqrt(size * 3))))
        write_pairs("one.pr", first)
        write_pairs("two.pr", second)
        x, y = aligned(first, second)
        expected = numpy.corrcoef(x, y)[0, 1]
        m = result(["--pr1", "one.pr", "--pr2", "two.pr", "-p", "0"])
        if m:
            check(abs(float(m["r"]) - expected) <= 0.0005 + 1e-12,
                  "size %d: r %s, numpy %.6f" % (size, m["r"], expected))
            check_equal(m["p"], "n/a (no permutations)", "size %d: probability without permutations" % size)
            check_equal(m["higher"], "0", "size %d: higher without permutations" % size)

    # A network against itself and against a reversed copy.
    base = {("a", "b"): 5, ("b", "c"): 3, ("c", "d"): 1, ("d", "a"): 8}
    write_pairs("base.pr", base)
    write_pairs("copy.pr", dict(base))
    write_pairs("reversed.pr", {k: 9 - v for k, v in base.items()})
    for other, r in (("copy.pr", "1.000"), ("reversed.pr", "-1.000")):
        m = result(["--pr1", "base.pr", "--pr2", other, "-p", "100", "--seed", "5"])
        if m:
            check_equal(m["r"], r, "base against %s: r" % other)
    # No order of a network is above the network itself.
    m = result(["--pr1", "base.pr", "--pr2", "copy.pr", "-p", "100"])
    if m:
        check_equal((m["higher"], m["p"]), ("0", "0.000"), "base against its copy: nothing higher")


def test_large_weights():
    """Weights whose sums or squares leave the range of double still give
    their r, checked with scipy.stats.pearsonr. (Before, `a b 1e160`,
    `c d 2e160`, `e f 3e160` against 5, 3, 1 printed r 0.000 and exited 0.)
    A network with every weight multiplied by a power of two gives the very
    lines of the network itself, r and permutation counts alike, as scaling
    by a power of two changes no digit of any sum."""
    three = [("a", "b"), ("c", "d"), ("e", "f")]
    small = dict(zip(three, [5, 3, 1]))
    write_pairs("small.pr", small)
    cases = [
        # (name, weights of the first network, of the second, scale for scipy)
        ("1e150", dict(zip(three, [1e150, 2e150, 3e150])), small, 1),
        ("1e160", dict(zip(three, [1e160, 2e160, 3e160])), small, 1),
        # Sums that fit, but the product of the two spreads does not.
        ("both 1e100", dict(zip(three, [1e100, 2e100, 3e100])), dict(zip(three, [5e100, 3e100, 1e100])), 1),
        # Near the largest double: the plain sum overflows numpy as well, so
        # scipy gets these weights divided by 2^1000, which leaves r alone.
        ("1e308", dict(zip(three, [1e308, 1.5e308, 1.7e308])), small, 2.0 ** -1000),
        # The smallest weight taken beside the largest ones.
        ("1e-5 to 1e300", dict(zip(three + [("g", "h")], [1e300, 1e-5, 3e299, 2e300])),
         dict(zip(three + [("g", "h")], [4, 7, 1, 9])), 1),
    ]
    for name, first, second, scale in cases:
        write_pairs("one.pr", first)
        write_pairs("two.pr", second)
        x, y = aligned(first, second)
        expected = scipy.stats.pearsonr([v * scale for v in x], y).statistic
        for pr1, pr2 in (("one.pr", "two.pr"), ("two.pr", "one.pr")):
            m = result(["--pr1", pr1, "--pr2", pr2, "-p", "0"])
            if m:
                check(abs(float(m["r"]) - expected) <= 0.0005 + 1e-12,
                      "%s (%s first): r %s, scipy %.6f" % (name, pr1, m["r"], expected))

    rng = random.Random(20250101)
    for size, shared, power in ((3, 3, 530), (60, 45, 600), (2500, 2000, 520), (700, 500, 900)):
        first, second = random_networks(rng, size, shared, words=max(40, int(math.sqrt(size * 3))))
        write_pairs("one.pr", first)
        write_pairs("two.pr", second)
        write_pairs("one-large.pr", {pair: weight * 2.0 ** power for pair, weight in first.items()})
        write_pairs("two-large.pr", {pair: weight * 2.0 ** 500 for pair, weight in second.items()})
        seed = ["-p", "300", "--seed", str(size)]
        want = run(["--pr1", "one.pr", "--pr2", "two.pr"] + seed)
        x, y = aligned(first, second)
        m = RESULT.match(want[1])
        check(m is not None and abs(float(m["r"]) - scipy.stats.pearsonr(x, y).statistic) <= 0.0005 + 1e-12,
              "size %d: r against scipy" % size)
        for pr1, pr2 in (("one-large.pr", "two.pr"), ("one.pr", "two-large.pr"), ("one-large.pr", "two-large.pr")):
            status, out = run(["--pr1", pr1, "--pr2", pr2] + seed)
            check_equal((status, out.replace("   %s\n   %s\n" % (pr1, pr2), "   one.pr\n   two.pr\n", 1)), want,
                        "size %d, %s against %s: the lines of the unscaled networks" % (size, pr1, pr2))


def exact_share_higher(x, y):
    """The share of all orders of x whose dot product with y is above the
    observed one, summed in the program's order."""
    def dot(values):
        total = 0.0
        for a, b in zip(values, y):
            total += a * b
        return 0.0 + total
    observed = dot(x)
    orders = list(itertools.permutations(x))
    return sum(1 for order in orders if dot(order) > observed) / len(orders)


def test_probability():
    rng = random.Random(77)
    count = 20000
    cases = [
        {("a", "b"): 5, ("b", "a"): 3},
        {("a", "b"): 5, ("b", "c"): 3, ("c", "a"): 1},
    ]
    seconds = [
        {("a", "b"): 4, ("b", "a"): 1},
        {("a", "b"): 4, ("b", "c"): 1, ("c", "a"): 2},
    ]
    for size in (4, 5, 6, 7, 8, 8):
        first, second = random_networks(rng, size - 1, size - 2, words=6)
        cases.append(first)
        seconds.append(second)
    # Ties: repeated weights give equal dot products, which count as not higher.
    cases.append({("a", "b"): 2, ("b", "c"): 2, ("c", "d"): 5, ("d", "e"): 5, ("e", "f"): 1, ("f", "a"): 1.5})
    seconds.append({("a", "b"): 2, ("b", "c"): 4, ("c", "d"): 4, ("d", "e"): 1, ("e", "f"): 1, ("f", "a"): 0.5})
    for index, (first, second) in enumerate(zip(cases, seconds)):
        x, y = aligned(first, second)
        check(len(x) <= 8, "case %d: %d pairs" % (index, len(x)))
        exact = exact_share_higher(x, y)
        write_pairs("one.pr", first)
        write_pairs("two.pr", second)
        m = result(["--pr1", "one.pr", "--pr2", "two.pr", "-p", count, "--seed", 1000 + index])
        if not m:
            continue
        higher = int(m["higher"])
        share = higher / count
        bound = 5 * math.sqrt(exact * (1 - exact) / count) + 1.0 / count
        check(abs(share - exact) <= bound,
              "case %d (%d pairs): %d of %d higher, exact share %.5f" % (index, len(x), higher, count, exact))
        check_equal(m["p"], "%.3f" % (1 - (count - higher) / count), "case %d: probability line" % index)


def test_files():
    write_pairs("a.pr", {("alpha", "beta"): 5, ("beta", "gamma"): 3, ("gamma", "alpha"): 1})
    write_pairs("b.pr", {("alpha", "beta"): 4, ("beta", "gamma"): 1, ("gamma", "alpha"): 2})
    status, out = run(["--pr1", "a.pr", "--pr2", "nowhere.pr"])
    check_equal((status, out), (1, "\nNetworks compared:\n   a.pr\n   nowhere.pr\n\n"
                                   "ERROR: Failed to open file\n\tFilename: nowhere.pr\n"), "missing second file")
    os.mkdir("folder.pr")
    status, out = run(["--pr1", "folder.pr", "--pr2", "b.pr"])
    check_equal((status, out), (1, "\nNetworks compared:\n   folder.pr\n   b.pr\n\n"
                                   "ERROR: Failed to open file\n\tFilename: folder.pr\n"), "a folder as pair file")

    # The whole console text of a run; the default count is 1000.
    status, out = run(["--pr1", "a.pr", "--pr2", "b.pr", "--seed", "4"])
    m = RESULT.match(out)
    check(status == 0 and m is not None, "default run: %d %r" % (status, out))
    if m:
        check_equal((m["pr1"], m["pr2"], m["count"], m["r"]), ("a.pr", "b.pr", "1000", "0.655"), "default run")
        check_equal(run(["--pr1", "a.pr", "--pr2", "b.pr", "--seed", "4"])[1], out, "a seed repeats the run")
        others = {run(["--pr1", "a.pr", "--pr2", "b.pr", "--seed", s])[1] for s in (5, 6, 7, 8)}
        check(len(others | {out}) > 1, "other seeds give other counts")

    # The timing line is below the console's levels and reaches the system log.
    log_path = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    system_log = read_bytes(log_path).decode("utf-8")
    check(re.search(r"The program processed the data in [0-9.e+-]+ minutes\.\r\n", system_log) is not None,
          "timing line in the system log")
    check("\r\nPearson Correlation: 0.655\r\n" in system_log, "results in the system log")

    # A pair file in UTF-16 with its mark reads as its UTF-8 twin.
    text = read_bytes("a.pr").decode("utf-8")
    write_bytes("wide.pr", b"\xff\xfe" + text.encode("utf-16-le"))
    m = result(["--pr1", "wide.pr", "--pr2", "b.pr", "-p", "0"])
    if m:
        check_equal(m["r"], "0.655", "UTF-16 pair file")


def test_records():
    """A record that cannot be read is an error naming the file, its line and
    the field, with exit status 1: the reading used to end there, and the
    pairs before it gave the correlation (0.878 for this network, whose whole
    correlation is -0.832). A console that takes nothing fails the run too."""
    pairs = [("a", "b", "1"), ("b", "c", "2"), ("c", "d", "3"), ("d", "e", "4")]
    second = {("a", "b"): 4, ("b", "c"): 3, ("c", "d"): 2, ("d", "e"): 1}
    write_pairs("b.pr", second)
    for name, weight, field in (("abc", "abc", "abc"), ("huge", "2e308", "2e308"), ("negative", "-1e400", "-1e400")):
        with open(name + ".pr", "w", newline="") as f:
            f.write("WORD 1  WORD 2  FREQUENCY\r\n")
            for first, then, w in pairs:
                f.write("%s %s %s\r\n" % (first, then, weight if first == "c" else w))
        status, out = run(["--pr1", "b.pr", "--pr2", name + ".pr", "-p", "10"])
        check_equal((status, out), (1, "\nNetworks compared:\n   b.pr\n   %s.pr\n\nERROR: Problem with pair file : "
                                       "The weight in line 4 could not be read.\n\tFilename: %s.pr\n\tText: %s\n"
                                       % (name, name, field)), "%s weight" % name)
    # A byte that is not valid UTF-8 names the file, its line and the field
    # (before, "Invalid character(s)" alone).
    write_bytes("invalid.pr", b"WORD 1  WORD 2  FREQUENCY\r\na b 1\r\nb c 2\r\nc d\xe2\x82 3\r\n")
    status, out = run(["--pr1", "b.pr", "--pr2", "invalid.pr", "-p", "10"])
    check_equal((status, out[out.find("ERROR"):]),
                (1, "ERROR: Problem with pair file : Invalid character(s) in line 4, field 2.\n\tFilename: invalid.pr\n"),
                "an invalid byte")
    write_bytes("cut.pr", b"WORD 1  WORD 2  FREQUENCY\r\na b 1\r\nc d")
    status, out = run(["--pr1", "cut.pr", "--pr2", "b.pr"])
    check_equal((status, out[out.find("ERROR"):]),
                (1, "ERROR: Problem with pair file : The record in line 3 ends before its weight.\n\tFilename: cut.pr\n"),
                "a record cut short")

    # The whole file counts: its correlation as numpy has it.
    write_pairs("whole.pr", {(a, b): int(w) for a, b, w in pairs})
    m = result(["--pr1", "whole.pr", "--pr2", "b.pr", "-p", "0"])
    if m:
        x, y = aligned({(a, b): int(w) for a, b, w in pairs}, second)
        check_equal(m["r"], "%.3f" % numpy.corrcoef(x, y)[0, 1], "the whole network's correlation")

    with open("/dev/full", "wb") as full:
        done = subprocess.run([VANTOR, "--pr1", "whole.pr", "--pr2", "b.pr", "-p", "10"], stdout=full,
                              stderr=subprocess.PIPE)
    check_equal((done.returncode, done.stderr.decode()),
                (1, "ERROR: Standard output could not be written: No space left on device.\n"), "console on /dev/full")


def test_pipes():
    """Pipes, FIFOs, /dev/stdin and process substitutions read whole, like the
    file they carry. (Before, they read as empty networks: `--pr2 <(cat a.pr)`
    printed r 0.000 and exited 0.) An input named twice is read once: the same
    FIFO under two names no longer waits for a second writer, and /dev/stdin
    twice no longer finds its second reading empty."""
    write_pairs("a.pr", {("alpha", "beta"): 5, ("beta", "gamma"): 3, ("gamma", "alpha"): 1, ("delta", "alpha"): 7})
    write_pairs("b.pr", {("alpha", "beta"): 4, ("beta", "gamma"): 1, ("gamma", "alpha"): 2, ("alpha", "delta"): 6})
    # The bytes that name the encoding must survive the pipe as well.
    write_bytes("wide.pr", b"\xff\xfe" + read_bytes("a.pr").decode("utf-8").encode("utf-16-le"))
    seed = ["-p", "200", "--seed", "12"]

    def expected(pr1, pr2, same_as):
        """The text of the comparison of the files in `same_as`, under the names shown."""
        status, out = run(["--pr1", same_as[0], "--pr2", same_as[1]] + seed)
        check_equal(status, 0, "%s: exit status of the file run" % (same_as,))
        return out.replace("   %s\n   %s\n" % same_as, "   %s\n   %s\n" % (pr1, pr2), 1)

    # (pr1, pr2 as Vantor sees them, a shell command line for them, standard
    # input, the files whose comparison it must equal, what feeds the FIFO)
    cases = [
        ("a.pr", "/dev/fd/63", "--pr1 a.pr --pr2 <(cat b.pr)", None, ("a.pr", "b.pr"), None),
        ("/dev/fd/63", "b.pr", "--pr1 <(cat wide.pr) --pr2 b.pr", None, ("a.pr", "b.pr"), None),
        ("/dev/stdin", "b.pr", "--pr1 /dev/stdin --pr2 b.pr", read_bytes("a.pr"), ("a.pr", "b.pr"), None),
        ("a.pr", "fifo.pr", "--pr1 a.pr --pr2 fifo.pr", None, ("a.pr", "b.pr"), "b.pr"),
        ("/dev/stdin", "/dev/fd/0", "--pr1 /dev/stdin --pr2 /dev/fd/0", read_bytes("b.pr"), ("b.pr", "b.pr"), None),
        ("fifo.pr", "./fifo.pr", "--pr1 fifo.pr --pr2 ./fifo.pr", None, ("a.pr", "a.pr"), "a.pr"),
        ("/dev/fd/3", "/dev/fd/3", "--pr1 /dev/fd/3 --pr2 /dev/fd/3 3< <(cat a.pr)", None, ("a.pr", "a.pr"), None),
    ]
    for pr1, pr2, line, stdin, same_as, fifo_source in cases:
        want = expected(pr1, pr2, same_as)
        with pipefeed.Fifo("fifo.pr", read_bytes(fifo_source)) if fifo_source else contextlib.nullcontext():
            try:
                status, out, _ = run_program(["bash", "-c", 'exec "$0" "$@" ' + line, VANTOR] + seed, stdin=stdin,
                                             timeout=60, what=line)
            except subprocess.TimeoutExpired:
                status, out = None, "(no end within a minute)"
        check_equal((status, out), (0, want), "%s: reads as the file" % line)


def pearson_undefined(x, y):
    """Whether scipy finds Pearson's r of the lined-up weights undefined:
    fewer than two places, or a list it calls constant."""
    if len(x) < 2:
        return True
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        r = scipy.stats.pearsonr(x, y).statistic
    return math.isnan(r) or any(issubclass(w.category, scipy.stats.ConstantInputWarning) for w in caught)


def no_variance_text(x, y):
    """The warning for the lists with no spread (max - min, exactly 0)."""
    flat = [len(values) == 0 or numpy.ptp(values) == 0 for values in (x, y)]
    which = "both networks" if all(flat) else "the first network" if flat[0] else "the second network"
    return "The weights of %s have no variance, so the correlation is not defined." % which


def undefined_text(pr1, pr2, x, y):
    return ("\nNetworks compared:\n   %s\n   %s\nNumber of random permutations performed: 0\n"
            "\nPearson Correlation: n/a\nNumber of permutations resulting in higher correlation: 0\n"
            "Computed probability : n/a\n\n%s\n" % (pr1, pr2, no_variance_text(x, y)))


def test_undefined():
    """Networks whose lined-up weights do not vary have no correlation: n/a
    for it and for the probability, a warning naming the network, exit 1.
    (Before, these printed r 0.000 and probability 0.000 and exited 0.)"""
    network = {("alpha", "beta"): 5, ("beta", "gamma"): 3, ("gamma", "alpha"): 1}
    chain = [("w%02d" % i, "w%02d" % (i + 1)) for i in range(11)]
    networks = {
        "network.pr": network,
        "flat.pr": {pair: 4 for pair in network},
        "single.pr": {("alpha", "beta"): 4},
        "single-too.pr": {("alpha", "beta"): 9},
        # Below the weight that counts as a pair: read as an empty network.
        "faint.pr": {("alpha", "beta"): 0.000001, ("beta", "gamma"): 0.000002},
        # Equal weights that are not whole numbers: their sums leave a spread
        # of rounding noise that the correlation's own threshold lets through.
        "decimal-flat.pr": {pair: 1.1 for pair in chain},
        "growing.pr": {pair: 1000 * (i + 1) for i, pair in enumerate(chain)},
        # Equal weights that meet absent pairs of the other network vary once
        # lined up.
        "half.pr": {("alpha", "beta"): 4, ("delta", "alpha"): 4},
        # The same with weights whose squares leave the range of double.
        "flat-large.pr": {pair: 3e200 for pair in network},
        "half-large.pr": {("alpha", "beta"): 3e200, ("delta", "alpha"): 3e200},
    }
    for name, weights in networks.items():
        write_pairs(name, weights)
    write_bytes("empty.pr", b"")
    # What Tessel writes for a section without pairs, such as a period of
    # Chronocut in which nothing was written.
    write_bytes("period.pr", b"\xef\xbb\xbfWORD 1    WORD 2    FREQUENCY\r\n")
    networks.update({"empty.pr": {}, "period.pr": {}, "faint.pr": {}})

    cases = [
        ("network.pr", "empty.pr", []),
        ("empty.pr", "network.pr", []),
        ("period.pr", "period.pr", []),
        ("network.pr", "period.pr", ["-p", "5000"]),
        ("flat.pr", "network.pr", []),
        ("network.pr", "flat.pr", ["--seed", "3"]),
        ("single.pr", "single-too.pr", []),
        ("faint.pr", "network.pr", []),
        ("decimal-flat.pr", "growing.pr", []),
        ("growing.pr", "decimal-flat.pr", ["--seed", "3"]),
        # Without permutations the probability is n/a for want of a correlation.
        ("flat.pr", "network.pr", ["-p", "0"]),
        ("flat-large.pr", "network.pr", []),
        ("network.pr", "flat-large.pr", []),
    ]
    for pr1, pr2, extra in cases:
        args = ["--pr1", pr1, "--pr2", pr2] + extra
        x, y = aligned(networks[pr1], networks[pr2])
        check(pearson_undefined(x, y), "%s: scipy finds r defined for %s and %s" % (args, x, y))
        status, out = run(args)
        check_equal((status, out), (1, undefined_text(pr1, pr2, x, y)), "%s: n/a results" % args)

    for pr1, pr2 in (("half.pr", "network.pr"), ("network.pr", "half.pr"), ("half-large.pr", "network.pr")):
        x, y = aligned(networks[pr1], networks[pr2])
        check(not pearson_undefined(x, y), "%s, %s: scipy finds r undefined" % (pr1, pr2))
        m = result(["--pr1", pr1, "--pr2", pr2, "-p", "100", "--seed", "1"])
        if m:
            expected = scipy.stats.pearsonr(x, y).statistic
            check(abs(float(m["r"]) - expected) <= 0.0005 + 1e-12,
                  "%s, %s: r %s, scipy %.6f" % (pr1, pr2, m["r"], expected))

    # The system log gets the same lines, the warning among them.
    log_path = os.path.join(os.environ["XDG_STATE_HOME"], "Corvane", "corvane.log")
    system_log = read_bytes(log_path).decode("utf-8")
    check("\r\nPearson Correlation: n/a\r\n" in system_log and
          "\r\nThe weights of both networks have no variance, so the correlation is not defined.\r\n" in system_log,
          "n/a results in the system log")


GROUPS = {
    "help": test_help,
    "arguments": test_arguments,
    "correlation": test_correlation,
    "largeweights": test_large_weights,
    "probability": test_probability,
    "files": test_files,
    "undefined": test_undefined,
    "pipes": test_pipes,
    "records": test_records,
}


def main():
    GROUPS[sys.argv[2]]()
    return report()


if __name__ == "__main__":
    sys.exit(main())
