#!/usr/bin/env python3
"""End-to-end checks of the Chronocut console program.

Usage: chronocut_cli_test.py <Chronocut executable> <Tessel executable> <group>

Runs the real executables in the current folder (a fresh scratch folder with
HOME and XDG_STATE_HOME inside it). The texts are written here from the
documents below, whose dates are known, so every expected marker line, period
and select list is worked out with Python's datetime, apart from the program.
"""

import datetime
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testkit import BOM, check, read_bytes, report, run_program, write_bytes  # noqa: E402
import pipefeed  # noqa: E402

CHRONOCUT = os.path.abspath(sys.argv[1])
TESSEL = os.path.abspath(sys.argv[2])
GROUP = sys.argv[3]

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
RANGE_ERROR = "Year is out of valid range: 1400..9999"

HELP = """
Help:
  -h [ --help ]          print help message

Options:
  --header               execute in header mode
  --paragraph            execute in paragraph mode
  --days arg             use a given number of days in a period
  --weeks arg            use a given number of weeks in a period
  --months arg           use a given number of months in a period
  --years arg            use a given number of years in a period
  --start arg            starting date: YYYY-MM-DD
  --end arg              ending date: YYYY-MM-DD
  --input arg            input file name
  --output arg           output file name
  --select arg           name of a file to write select lists; optional

"""

def hint(program="Chronocut"):
    return f"try: {program} --help   or   {program} -h  \n\n"


def missing(what):
    return f"ERROR: Invalid or missin argument for '{what}' \n" + hint()


def run(args, program="Chronocut", timeout=120, stdin=None):
    """Runs Chronocut with `program` as the name it was started by; its
    outputs must be UTF-8."""
    return run_program([program] + args, executable=CHRONOCUT, timeout=timeout, stdin=stdin, out_errors="strict",
                       err_errors="strict")


def crlf(text):
    return text.replace("\n", "\r\n").encode("utf-8")


def date_text(day):
    return f"{day.year}-{MONTHS[day.month - 1]}-{day.day:02d}"


def period_text(first, last):
    return f"[{date_text(first)}/{date_text(last)}]"


def add_months(day, months):
    """`months` calendar months after `day` (which is never past the 28th
    here), or None when that lies after the calendar's last year, 9999."""
    index = day.year * 12 + day.month - 1 + months
    if index // 12 > datetime.MAXYEAR:
        return None
    return datetime.date(index // 12, index % 12 + 1, day.day)


def add_days(day, days):
    """`days` days after `day`, or None after the calendar's last day."""
    if days > (datetime.date.max - day).days:
        return None
    return day + datetime.timedelta(days=days)


def cut_periods(start, end, landing):
    """The periods of [start, end] whose steps land on landing(count); a step
    past the end date or past the calendar ends the last period."""
    result, first, count = [], start, 1
    while first <= end:
        following = landing(count)
        if following is None or following > end:
            result.append((first, end))
            break
        result.append((first, following - datetime.timedelta(days=1)))
        first, count = following, count + 1
    return result


def periods_by_months(start, end, months):
    return cut_periods(start, end, lambda count: add_months(start, count * months))


def periods_by_days(start, end, days):
    return cut_periods(start, end, lambda count: add_days(start, count * days))


def marker_for(day, periods):
    """The marker line of a found date: its period, or the date outside them."""
    if day is None:
        return "@@UNKNOWN"
    for first, last in periods:
        if first <= day <= last:
            return "@@" + period_text(first, last)
    return "@@" + date_text(day)


def select_list(periods):
    text = "".join(f"3-27.*.\n{period_text(first, last)}\n@@\n\n" for first, last in periods)
    return crlf(text)


# ---- The header fixture: news records, each with its header, its date
# (None when no date line is found) and its own body words.

def count_header(n):
    return " " * 32 + f"{n} of 5 documents" + " " * 3


NEWS = [
    # (lines, date or None)
    (["Collected news records"], None),
    ([count_header(1), "", " " * 18 + "The Evening Courier", "", " " * 30 + "January 4, 1989 Wednesday",
      " " * 18 + "LATE EDITION", "harbour harbour harbour ferry", ""], datetime.date(1989, 1, 4)),
    (["=" * 50, "   Jane Roe", "   -", "   Beacon Plans Approved", "=" * 50, "    Morning Herald -February 27, 1994",
      "   By John Doe", "", "lighthouse lighthouse keeper", ""], datetime.date(1994, 2, 27)),
    ([count_header(3), "", " " * 30 + "may 5, 2003 monday", "orchard orchard", ""], datetime.date(2003, 5, 5)),
    ([count_header(4), "No date was printed for this record.", "meadow meadow", "meadow", "meadow", "", "", "",
      "", ""], None),
    ([count_header(5), "", " " * 30 + "december 30, 1989 saturday", "ferry ferry windmill"],
     datetime.date(1989, 12, 30)),
]
BODY_WORDS = ["harbour", "ferry", "windmill", "lighthouse", "keeper", "orchard", "meadow"]


def news_text():
    return "".join(line + "\n" for lines, _ in NEWS for line in lines)


def marked_news(periods):
    """What the header marker makes of the news text: a marker line before
    each dated record, and one more line end after the last line."""
    out = []
    for lines, day in NEWS:
        if day is not None:
            out.append(marker_for(day, periods))
        out.extend(lines)
    return BOM + crlf("".join(line + "\n" for line in out) + "\n")


# ---- The paragraph fixture: one paragraph a line, with the date it names.

BLOG = [
    ("Posted on March 30, 2009 @ 12:04 pm by the editor: the river rose again.", datetime.date(2009, 3, 30)),
    ("", None),
    ("Tuesday, February 24th, 2009 by admin: the bridge was closed.", datetime.date(2009, 2, 24)),
    ("Published: 3/27/2008 the mill reopened after the flood.", datetime.date(2008, 3, 27)),
    ("No date in this paragraph at all.", None),
    ("Filed \u2013 16 November 2007 by staff: a storm passed.", datetime.date(2007, 11, 16)),
    ("Posted 2010-01-05 about the new year, Sep 9, 2008 mentioned later.", datetime.date(2010, 1, 5)),
    ("Written on Aug 1, 08 and 12/24/2008 both.", datetime.date(2008, 8, 1)),
]


def blog_text():
    return "".join(line + "\n" for line, _ in BLOG)


def marked_blog(periods):
    out = ""
    for line, day in BLOG:
        out += (marker_for(day, periods) + "\n" + line + "\n") if line else "\n"
    return BOM + crlf(out)


# ---- Groups

def group_usage():
    rc, out, _ = run([])
    check(rc == 1 and out == hint(), f"no argument: rc {rc}, {out!r}")
    os.symlink(CHRONOCUT, "cc")
    done = subprocess.run(["./cc"], capture_output=True, timeout=60)
    check(done.stdout.decode() == hint("./cc"), f"program name as typed: {done.stdout!r}")
    for flag in ("-h", "--help"):
        rc, out, _ = run([flag])
        check(rc == 1 and out == HELP, f"{flag}: rc {rc}, {out!r}")
    rc, out, _ = run(["--input", "a.txt", "-h", "--days", "1"])
    check(rc == 1 and out == HELP, f"help among other options: rc {rc}")


def group_options():
    write_bytes("in.txt", blog_text())
    full = ["--input", "in.txt", "--output", "out.txt", "--paragraph", "--start", "2008-01-01",
            "--end", "2009-12-31"]
    refused = [
        (["--foo"] + full + ["--days", "1"], "unrecognised option '--foo'"),
        (full + ["--days", "x"], "the argument ('x') for option '--days' is invalid"),
        (full + ["--days"], "the required argument for option '--days' is missing"),
        (full + ["--days", "1", "--days", "2"], "option '--days' cannot be specified more than once"),
        (full + ["--header=1", "--days", "1"], "option '--header' does not take any arguments"),
        (full + ["--header", "--days", "1"], "Only one execution mode must be selected"),
        (full + ["--days", "7", "--weeks", "1"], "Invalid combination of options"),
        (full + ["--days", "7", "--years", "1"], "Invalid combination of options"),
        (full + ["--weeks", "1", "--months", "1"], "Invalid combination of options"),
        (full + ["--months", "1", "--years", "1"], "Invalid combination of options"),
        (full + ["--days", "0"], "Invalid number of days"),
        (full + ["--weeks", "0"], "Invalid number of weeks"),
        (full + ["--months=-2"], "Invalid number of months"),
        (full + ["--years", "0"], "Invalid number of years"),
        (full[:-4] + ["--start", "2013-02-30", "--days", "1"], "Invalid start date"),
        (full[:-4] + ["--start", "2020-13-01", "--days", "1"], "Invalid start date"),
        (full[:-4] + ["--start", "2020-01-01", "--end", "2013-2", "--days", "1"], "Invalid end date"),
        (full[:-4] + ["--end", "yesterday", "--days", "1"], "Invalid end date"),
    ]
    for args, message in refused:
        rc, out, _ = run(args)
        check(rc == 1 and out == f"\nERROR: {message}\n" + hint(), f"{args}: rc {rc}, {out!r}")

    rc, out, _ = run(["--output", "out.txt", "--days", "1", "--paragraph"])
    check(rc == 1 and out == missing("input file"), f"no input: rc {rc}, {out!r}")
    rc, out, _ = run(["--input", "in.txt", "--days", "1", "--paragraph"])
    check(rc == 1 and out == "Output file path is missing.\n" + missing("output file"), f"no output: {out!r}")
    rc, out, _ = run(["--input", "in.txt", "--output", "out.txt", "--paragraph"])
    check(rc == 1 and out == "Using default start date.\nUsing default end date\nPeriod length is not specified\n"
          + hint(), f"no period: rc {rc}, {out!r}")

    # The console does not ask for a mode; the engine refuses the job.
    rc, out, _ = run(full[:4] + full[5:] + ["--days", "1"])
    check(rc == 1 and out == "\nERROR: Only one execution mode must be selected\nERROR: File will not be processed.\n",
          f"no mode: rc {rc}, {out!r}")
    check(not os.path.exists("out.txt"), "a refused run wrote out.txt")

    # Other spellings of dates that the date reader takes.
    for spelling in ("2008/1/1", "2008-Jan-01", "2008 1 1", "2008.01.01", "2008,january,1"):
        rc, out, _ = run(["--input", "in.txt", "--output", "out.txt", "--paragraph", "--years", "1",
                          "--start", spelling, "--end", "2009-12-31", "--select", "sel.txt"])
        check(rc == 0 and read_bytes("sel.txt").startswith(b"3-27.*.\r\n[2008-Jan-01/2008-Dec-31]"),
              f"start {spelling}: rc {rc}, {out!r}")


def group_header():
    write_bytes("news.txt", news_text())
    start, end = datetime.date(1989, 1, 1), datetime.date(1994, 12, 31)
    rc, out, err = run(["--header", "--input", "news.txt", "--output", "news.marked.txt", "--select", "news.sel",
                        "--years", "1", "--start", "1989-01-01", "--end", "1994-12-31"])
    check(rc == 0, f"header run: rc {rc}, {out!r} {err!r}")
    check(out == "\nInput file: news.txt\nOutput file: news.marked.txt\nSelect list output file: news.sel\n",
          f"header run printed {out!r}")
    periods = periods_by_months(start, end, 12)
    check(read_bytes("news.marked.txt") == marked_news(periods), "header: marked text differs")
    check(read_bytes("news.sel") == select_list(periods), "header: select list differs")

    # Two-week periods put the two 1989 records in different periods.
    rc, out, _ = run(["--header", "--input", "news.txt", "--output", "weeks.txt", "--select", "weeks.sel",
                      "--weeks", "2", "--start", "1989-01-01", "--end", "1989-12-31"])
    periods = periods_by_days(datetime.date(1989, 1, 1), datetime.date(1989, 12, 31), 14)
    check(rc == 0 and read_bytes("weeks.txt") == marked_news(periods), "header in weeks: marked text differs")
    check(read_bytes("weeks.sel") == select_list(periods), "header in weeks: select list differs")
    check(b"@@[1989-Dec-17/1989-Dec-30]" in read_bytes("weeks.txt"), "header in weeks: December period")


def group_paragraph():
    write_bytes("blog.txt", blog_text())
    start, end = datetime.date(2008, 1, 1), datetime.date(2009, 12, 31)
    rc, out, err = run(["--paragraph", "--input", "blog.txt", "--output", "blog.marked.txt", "--select", "blog.sel",
                        "--months", "6", "--start", "2008-01-01", "--end", "2009-12-31"])
    check(rc == 0, f"paragraph run: rc {rc}, {out!r} {err!r}")
    periods = periods_by_months(start, end, 6)
    check(len(periods) == 4, f"paragraph periods {periods}")
    check(read_bytes("blog.marked.txt") == marked_blog(periods), "paragraph: marked text differs")
    check(read_bytes("blog.sel") == select_list(periods), "paragraph: select list differs")
    check(not read_bytes("blog.sel").startswith(BOM), "select list starts with a byte-order mark")


def group_encodings():
    text = blog_text()
    args = ["--paragraph", "--years", "1", "--start", "2008-01-01", "--end", "2009-12-31"]
    periods = periods_by_months(datetime.date(2008, 1, 1), datetime.date(2009, 12, 31), 12)
    variants = {
        "utf8.txt": text.encode("utf-8"),
        "utf8bom.txt": BOM + text.encode("utf-8"),
        "crlf.txt": text.replace("\n", "\r\n").encode("utf-8"),
        "utf16le.txt": b"\xff\xfe" + text.encode("utf-16-le"),
        "utf16be.txt": b"\xfe\xff" + text.encode("utf-16-be"),
        "utf16le-nobom.txt": text.encode("utf-16-le"),
        "utf32le.txt": b"\xff\xfe\x00\x00" + text.encode("utf-32-le"),
    }
    for name, data in variants.items():
        write_bytes(name, data)
        rc, out, _ = run(args + ["--input", name, "--output", name + ".out"])
        check(rc == 0, f"{name}: rc {rc}, {out!r}")
        if rc == 0:
            check(read_bytes(name + ".out") == marked_blog(periods), f"{name}: marked text differs")


def group_overwrite():
    write_bytes("a.txt", blog_text())
    os.makedirs("sub")
    os.symlink("a.txt", "link.txt")
    os.link("a.txt", "hard.txt")
    original = read_bytes("a.txt")
    base = ["--paragraph", "--years", "1", "--start", "2008-01-01", "--end", "2009-12-31", "--input", "a.txt"]
    for spelling in ("a.txt", "./a.txt", os.path.abspath("a.txt"), "sub/../a.txt", "link.txt", "hard.txt"):
        rc, out, _ = run(base + ["--output", spelling])
        check(rc == 1 and out == f"\nERROR: Output {spelling} would overwrite the input file a.txt.\n"
              "ERROR: File will not be processed.\n", f"output {spelling}: rc {rc}, {out!r}")
        check(read_bytes("a.txt") == original, f"output {spelling}: the input changed")
    rc, out, _ = run(base + ["--output", "b.txt", "--select", "./a.txt"])
    check(rc == 1 and "ERROR: Select list ./a.txt would overwrite the input file a.txt." in out,
          f"select on the input: rc {rc}, {out!r}")
    check(read_bytes("a.txt") == original and not os.path.exists("b.txt"), "select on the input: files touched")
    rc, out, _ = run(base + ["--output", "b.txt", "--select", "sub/../b.txt"])
    check(rc == 1 and "ERROR: Select list sub/../b.txt would overwrite the output file b.txt." in out,
          f"select on the output: rc {rc}, {out!r}")
    check(not os.path.exists("b.txt"), "select on the output: b.txt written")
    rc, out, _ = run(base + ["--output", "sub/a.txt"])
    check(rc == 0 and os.path.exists("sub/a.txt"), f"same name in another folder: rc {rc}, {out!r}")

    # Outputs that do not exist yet but lead to one file: a write through a
    # dangling link lands on the file it names. Refused before anything is
    # written, naming both files; the links stay dangling.
    os.symlink("marked.txt", "sel.txt")
    os.symlink("sel2.txt", "out2.txt")
    os.symlink("hop.txt", "chain.txt")
    os.symlink("marked3.txt", "hop.txt")
    os.symlink("sub", "sublink")
    dangling = [
        # (output, select list, the refusal)
        ("marked.txt", "sel.txt", "Select list sel.txt would overwrite the output file marked.txt."),
        ("out2.txt", "sel2.txt", "Select list sel2.txt would overwrite the output file out2.txt."),
        ("marked3.txt", "chain.txt", "Select list chain.txt would overwrite the output file marked3.txt."),
        ("sub/new.txt", "sublink/new.txt", "Select list sublink/new.txt would overwrite the output file sub/new.txt."),
    ]
    for output, select, refusal in dangling:
        rc, out, _ = run(base + ["--output", output, "--select", select])
        check(rc == 1 and out == f"\nERROR: {refusal}\nERROR: File will not be processed.\n",
              f"{output} and {select}: rc {rc}, {out!r}")
        check(not os.path.exists(output) and not os.path.exists(select), f"{output} and {select}: a file was written")
    check(all(os.path.islink(name) for name in ("sel.txt", "out2.txt", "chain.txt", "hop.txt")),
          "a dangling link was replaced")

    # An input read through /dev/stdin is the file behind it.
    with open("a.txt", "rb") as stdin:
        done = subprocess.run(["Chronocut"] + base[:-1] + ["/dev/stdin", "--output", "a.txt"], executable=CHRONOCUT,
                              stdin=stdin, capture_output=True, timeout=120)
    check(done.returncode == 1 and done.stdout == b"\nERROR: Output a.txt would overwrite the input file /dev/stdin.\n"
          b"ERROR: File will not be processed.\n", f"output on standard input: {done.returncode} {done.stdout!r}")
    check(read_bytes("a.txt") == original, "output on standard input: the input changed")


def group_pipes():
    # A pipe, a FIFO, /dev/stdin or a process substitution is read whole, like
    # the file it stands for; a reader that sought back or opened it twice
    # would read it as empty or wait for a writer that never comes. The blog
    # text repeated is larger than a pipe's buffer.
    write_bytes("news.txt", news_text())
    blog = blog_text() * 2000
    write_bytes("blog.txt", blog)
    news_periods = periods_by_months(datetime.date(1989, 1, 1), datetime.date(1994, 12, 31), 12)
    blog_periods = periods_by_months(datetime.date(2008, 1, 1), datetime.date(2009, 12, 31), 12)
    cases = [
        # (mode, the text's file, its bytes, the range, its periods, the marked text)
        ("--header", "news.txt", news_text().encode(), ["--start", "1989-01-01", "--end", "1994-12-31"],
         news_periods, marked_news(news_periods)),
        ("--paragraph", "blog.txt", blog.encode(), ["--start", "2008-01-01", "--end", "2009-12-31"],
         blog_periods, BOM + marked_blog(blog_periods)[len(BOM):] * 2000),
    ]
    for mode, source, data, dates, periods, marked in cases:
        options = [mode, "--years", "1", "--select", "sel.txt"] + dates
        for way in ("stdin", "fifo", "substitution"):
            for name in ("out.txt", "sel.txt"):
                if os.path.lexists(name):
                    os.remove(name)
            case = f"{mode} through {way}"
            if way == "stdin":
                rc, out, _ = run(options + ["--input", "/dev/stdin", "--output", "out.txt"], stdin=data)
            elif way == "fifo":
                with pipefeed.Fifo("fifo", data):
                    rc, out, _ = run(options + ["--input", "fifo", "--output", "out.txt"], timeout=60)
            else:
                script = f'"$0" "$@" --input <(cat {source}) --output out.txt'
                rc, out, _ = run_program(["bash", "-c", script, CHRONOCUT] + options, out_errors="strict", what=case)
            check(rc == 0 and "ERROR" not in out, f"{case}: rc {rc}, {out!r}")
            check(os.path.exists("out.txt") and read_bytes("out.txt") == marked, f"{case}: marked text differs")
            check(os.path.exists("sel.txt") and read_bytes("sel.txt") == select_list(periods),
                  f"{case}: select list differs")

    # The bytes that name the encoding are read once and kept: UTF-16 without
    # a byte-order mark, told from its zero bytes, through standard input.
    rc, out, _ = run(["--paragraph", "--years", "1", "--start", "2008-01-01", "--end", "2009-12-31",
                      "--input", "/dev/stdin", "--output", "out16.txt"], stdin=blog_text().encode("utf-16-le"))
    check(rc == 0 and read_bytes("out16.txt") == marked_blog(blog_periods), f"UTF-16 through stdin: rc {rc}, {out!r}")


def group_failures():
    write_bytes("in.txt", blog_text())
    write_bytes("keep.txt", "keep me\n")
    write_bytes("keep.sel", "keep me too\n")
    base = ["--paragraph", "--years", "1", "--start", "2008-01-01", "--end", "2009-12-31"]

    rc, out, err = run(["--paragraph", "--years", "1", "--start", "1990-01-01", "--end", "1989-12-31",
                        "--input", "in.txt", "--output", "keep.txt", "--select", "keep.sel"])
    check(rc == 1 and out == "\nERROR: Failed to process file.\n", f"end before start: rc {rc}, {out!r}")
    check("End date can't be before start date." in err, f"end before start: stderr {err!r}")
    check(read_bytes("keep.txt") == b"keep me\n" and read_bytes("keep.sel") == b"keep me too\n",
          "end before start: existing outputs changed")

    os.makedirs("folder")
    write_bytes("late-bad.txt", b"a good first line\n\xc3\x28 then a bad byte\n")
    unreadable = [
        ("missing.txt", "ERROR: Failed to open file\n\tFilename: missing.txt\n"),
        ("folder", "ERROR: Failed to open file\n\tFilename: folder\n"),
        ("late-bad.txt", "ERROR: Invalid character(s) in line 2, field 1.\n\tFilename: late-bad.txt\n"),
    ]
    for name, message in unreadable:
        rc, out, _ = run(base + ["--input", name, "--output", "keep.txt", "--select", "keep.sel"])
        check(rc == 1 and out.endswith("\n" + message), f"input {name}: rc {rc}, {out!r}")
        check(read_bytes("keep.txt") == b"keep me\n" and read_bytes("keep.sel") == b"keep me too\n",
              f"input {name}: existing outputs changed")

    rc, out, _ = run(base + ["--input", "in.txt", "--output", "nofolder/out.txt"])
    check(rc == 1 and out.endswith("\nERROR: Problem with output text : Failed to open file (No such file or directory)\n"
                                   "\tFilename: nofolder/out.txt\n"), f"output folder missing: {out!r}")
    rc, out, _ = run(base + ["--input", "in.txt", "--output", "out.txt", "--select", "nofolder/sel.txt"])
    check(rc == 1 and out.endswith("\nERROR: Problem with select list : Failed to open file (No such file or directory)\n"
                                   "\tFilename: nofolder/sel.txt\n"), f"select folder missing: {out!r}")
    # The marked text and its list change together: neither is written.
    check(not os.path.exists("out.txt"), "select folder missing: the marked text was written alone")
    if os.path.exists("/dev/full"):
        rc, out, _ = run(base + ["--input", "in.txt", "--output", "/dev/full"])
        check(rc == 1 and out.endswith("\nERROR: Problem with output text : File write error (No space left on device)\n"
                                       "\tFilename: /dev/full\n"), f"full disk: rc {rc}, {out!r}")


def group_defaults():
    write_bytes("in.txt", blog_text())
    before = datetime.date.today()
    rc, out, _ = run(["--input", "in.txt", "--output", "out.txt", "--days", "7", "--paragraph", "--select", "sel.txt"])
    after = datetime.date.today()
    check(rc == 0 and out.startswith("Using default start date.\nUsing default end date\n"), f"defaults: {out!r}")
    entries = read_bytes("sel.txt").decode().split("\r\n")[1::4]
    check(entries[0] == "[1900-Jan-01/1900-Jan-07]", f"defaults: first period {entries[:1]}")
    candidates = [periods_by_days(datetime.date(1900, 1, 1), day, 7) for day in {before, after}]
    check(any(entries == [period_text(*p) for p in periods] for periods in candidates),
          f"defaults: periods end {entries[-1:]}, today is {after}")

    # Only the missing one of the two dates is filled in.
    rc, out, _ = run(["--input", "in.txt", "--output", "out.txt", "--days", "7", "--paragraph", "--select", "sel.txt",
                      "--end", "1900-01-10"])
    check(rc == 0 and out.startswith("Using default start date.\n\n"), f"start default only: {out!r}")
    check(read_bytes("sel.txt").decode().split("\r\n")[1::4] ==
          ["[1900-Jan-01/1900-Jan-07]", "[1900-Jan-08/1900-Jan-10]"],
          "start default only: periods")


def group_ranges():
    write_bytes("in.txt", blog_text())
    write_bytes("keep.txt", "keep me\n")
    # A month or year step that lands after the year 10000 is refused at once,
    # however large: nothing wraps, nothing loops, nothing is written.
    for option, value, start, end in (("--years", "65536", "1980-01-01", "1999-12-31"),
                                      ("--years", "9000", "1990-01-01", "1999-12-31"),
                                      ("--months", "2147483647", "1980-01-01", "1999-12-31"),
                                      ("--years", "11", "9990-01-01", "9999-12-31"),
                                      ("--months", "132", "9990-01-01", "9999-12-31")):
        rc, out, err = run(["--paragraph", "--input", "in.txt", "--output", "keep.txt", option, value,
                            "--start", start, "--end", end], timeout=60)
        check(rc == 1 and out == "\nERROR: Failed to process file.\n", f"{option} {value}: rc {rc}, {out!r}")
        check(RANGE_ERROR in err, f"{option} {value}: stderr {err!r}")
        check(read_bytes("keep.txt") == b"keep me\n", f"{option} {value}: the output changed")

    # Every other step that goes past the end date, also past the calendar's
    # last day or into the year 10000, ends the last period on the end date.
    by_days = {"--days": 1, "--weeks": 7}
    by_months = {"--months": 1, "--years": 12}
    accepted = [
        # (option, value, start, end, number of periods)
        ("--days", "1", "9999-12-30", "9999-12-31", 2),
        ("--days", "3000000", "2000-01-01", "2000-12-31", 1),
        ("--years", "1", "9990-01-01", "9999-12-31", 10),
        ("--years", "10", "9990-01-01", "9999-12-31", 1),
        ("--months", "120", "9990-01-01", "9999-12-31", 1),
        ("--months", "131", "9990-01-01", "9999-12-31", 1),
        ("--months", "1", "9999-11-15", "9999-12-31", 2),
        ("--weeks", "1", "9999-12-20", "9999-12-31", 2),
        ("--weeks", "306783378", "1980-01-01", "1999-12-31", 1),
        ("--weeks", "2147483647", "1980-01-01", "1999-12-31", 1),
        ("--days", "2147483647", "1980-01-01", "1999-12-31", 1),
        ("--days", "100000", "1900-01-01", "2000-01-01", 1),
    ]
    for option, value, start, end, count in accepted:
        first, last = datetime.date.fromisoformat(start), datetime.date.fromisoformat(end)
        if option in by_days:
            periods = periods_by_days(first, last, int(value) * by_days[option])
        else:
            periods = periods_by_months(first, last, int(value) * by_months[option])
        for name in ("out.txt", "sel.txt"):
            if os.path.exists(name):
                os.remove(name)
        rc, out, err = run(["--paragraph", "--input", "in.txt", "--output", "out.txt", "--select", "sel.txt",
                            option, value, "--start", start, "--end", end], timeout=60)
        case = f"{option} {value} from {start} to {end}"
        check(rc == 0 and err == "", f"{case}: rc {rc}, {out!r} {err!r}")
        if rc == 0:
            check(len(periods) == count and read_bytes("sel.txt") == select_list(periods),
                  f"{case}: select list {read_bytes('sel.txt')!r}")
            check(read_bytes("out.txt") == marked_blog(periods), f"{case}: marked text differs")


def word_counts(path):
    """The words of a Tessel word file with their frequencies."""
    lines = read_bytes(path).decode("utf-8-sig").split("\r\n")
    counts = {}
    for line in lines[1:]:
        if line.strip():
            word, frequency = line.split()
            counts[word] = int(frequency)
    return counts


def expected_body_counts(records, periods):
    """Per period, how often each body word occurs in the records of that
    period; a record without a found date belongs to the section before it."""
    per_period = [dict() for _ in periods]
    section = None
    for lines, day in records:
        if day is not None:
            section = next((i for i, (first, last) in enumerate(periods) if first <= day <= last), None)
        if section is None:
            continue
        for line in lines:
            for word in re.findall(r"[a-z]+", line.lower()):
                if word in BODY_WORDS:
                    per_period[section][word] = per_period[section].get(word, 0) + 1
    return per_period


def group_tessel():
    # Header mode: one result set per period, each with the words of its records.
    write_bytes("news.txt", news_text())
    start, end = datetime.date(1989, 1, 1), datetime.date(1994, 12, 31)
    rc, _, _ = run(["--header", "--input", "news.txt", "--output", "news.marked.txt", "--select", "news.sel",
                    "--years", "1", "--start", "1989-01-01", "--end", "1994-12-31"])
    check(rc == 0, f"header run: rc {rc}")
    periods = periods_by_months(start, end, 12)
    check_tessel("news.marked", "news.sel", periods, expected_body_counts(NEWS, periods))

    # Paragraph mode: undated paragraphs and dates outside the range are in no set.
    write_bytes("blog.txt", blog_text())
    rc, _, _ = run(["--paragraph", "--input", "blog.txt", "--output", "blog.marked.txt", "--select", "blog.sel",
                    "--months", "6", "--start", "2008-01-01", "--end", "2009-12-31"])
    check(rc == 0, f"paragraph run: rc {rc}")
    periods = periods_by_months(datetime.date(2008, 1, 1), datetime.date(2009, 12, 31), 6)
    expected = [dict() for _ in periods]
    for line, day in BLOG:
        for i, (first, last) in enumerate(periods):
            if day is not None and first <= day <= last:
                for word in re.findall(r"[a-z]+", line.lower()):
                    if word in ("river", "bridge", "mill", "flood", "storm", "both"):
                        expected[i][word] = expected[i].get(word, 0) + 1
    check_tessel("blog.marked", "blog.sel", periods, expected, words=("river", "bridge", "mill", "flood", "storm",
                                                                       "both"))


def check_tessel(base, select, periods, expected, words=BODY_WORDS):
    write_bytes(base + ".list", base + ".txt\n")
    done = subprocess.run([TESSEL, "-s", select, "-dw", "1", "-dp", "1", "-f", base + ".list"], capture_output=True,
                          timeout=300)
    check(done.returncode == 0, f"Tessel on {base}: rc {done.returncode}")
    sets = sorted(name for name in os.listdir(".") if re.fullmatch(re.escape(base) + r"_\d{5}\.wrd", name))
    check(sets == [f"{base}_{i + 1:05d}.wrd" for i in range(len(periods))], f"{base}: result sets {sets}")
    for i, name in enumerate(sets):
        counts = word_counts(name)
        found = {word: counts[word] for word in words if word in counts}
        check(found == expected[i], f"{name}: words {found}, expected {expected[i]}")


def label_warning(number):
    return (f'Input line {number} begins with "@@": Tessel will take it as a section label, which cuts it and '
            "the text after it out of their period.")


# Two records of 1989 and 1990; the first one's body holds a line that begins
# with "@@" (input line 6) and eight times "harbour", five of them after it.
PASTED = [
    (["Collected news records"], None),
    ([count_header(1), "", " " * 30 + "january 4, 1989 wednesday",
      "harbour harbour harbour ferry", "@@ Editor's note", "harbour harbour", "harbour harbour harbour"],
     datetime.date(1989, 1, 4)),
    ([count_header(2), "", " " * 30 + "march 5, 1990 monday", "ferry ferry"], datetime.date(1990, 3, 5)),
]


def group_labels():
    # A body line that begins with "@@" is copied as it stands, and named.
    write_bytes("news.txt", "".join(line + "\n" for lines, _ in PASTED for line in lines))
    rc, out, err = run(["--header", "--input", "news.txt", "--output", "news.marked.txt", "--select", "news.sel",
                        "--years", "1", "--start", "1989-01-01", "--end", "1990-12-31"])
    check(rc == 0 and err == "", f"pasted label: rc {rc}, {err!r}")
    check(out == "\nInput file: news.txt\nOutput file: news.marked.txt\n\n" + label_warning(6) +
          "\n\nSelect list output file: news.sel\n", f"pasted label: console {out!r}")
    periods = periods_by_months(datetime.date(1989, 1, 1), datetime.date(1990, 12, 31), 12)
    marked = [line for lines, day in PASTED for line in ([marker_for(day, periods)] if day else []) + lines]
    check(read_bytes("news.marked.txt") == BOM + crlf("".join(line + "\n" for line in marked) + "\n"),
          "pasted label: marked text differs")
    # What the warning is about: Tessel finds three of the record's eight
    # "harbour" in its period, the five after the line went to a section of
    # their own.
    check_tessel("news.marked", "news.sel", periods, [{"harbour": 3, "ferry": 1}, {"ferry": 2}])

    # Many such lines, in any encoding and line end: the first ten are named by
    # their line number, then all are counted. A line that only holds "@@"
    # is one; a line with a blank or one "@" before is not.
    lines = []
    for number in range(1, 31):
        lines.append({3: "@@", 4: " @@ indented", 5: "@ one at sign", 7: "x@@"}.get(number, "") or
                     (f"@@ pasted {number}" if number % 2 else f"Posted March {number}, 2009 text"))
    labelled = [number for number, line in enumerate(lines, 1) if line.startswith("@@")]
    text = "".join(line + "\n" for line in lines)
    expected = "".join(label_warning(number) + "\n" for number in labelled[:10])
    expected += f'{len(labelled)} input lines begin with "@@".\n'
    variants = {"lf.txt": text.encode(), "crlf.txt": text.replace("\n", "\r\n").encode(),
                "utf16.txt": b"\xff\xfe" + text.encode("utf-16-le"), "bom.txt": BOM + text.encode()}
    for name, data in variants.items():
        write_bytes(name, data)
        rc, out, _ = run(["--paragraph", "--input", name, "--output", name + ".out", "--years", "1",
                          "--start", "2009-01-01", "--end", "2009-12-31"])
        check(rc == 0 and out == f"\nInput file: {name}\nOutput file: {name}.out\n\n" + expected,
              f"{name}: rc {rc}, console {out!r}")
        check(os.path.exists(name + ".out"), f"{name}: no marked text")

    # Ten lines are named without a count; none, no warning.
    for count in (10, 0):
        write_bytes("few.txt", "".join("@@ pasted\nbody\n" for _ in range(count)) + "plain text\n")
        rc, out, _ = run(["--paragraph", "--input", "few.txt", "--output", "few.out", "--years", "1",
                          "--start", "2009-01-01", "--end", "2009-12-31"])
        named = "".join(label_warning(2 * i + 1) + "\n" for i in range(count))
        check(rc == 0 and out == "\nInput file: few.txt\nOutput file: few.out\n" + ("\n" + named if named else ""),
              f"{count} labels: rc {rc}, console {out!r}")


GROUPS = {
    "usage": group_usage,
    "options": group_options,
    "header": group_header,
    "paragraph": group_paragraph,
    "encodings": group_encodings,
    "overwrite": group_overwrite,
    "pipes": group_pipes,
    "failures": group_failures,
    "defaults": group_defaults,
    "ranges": group_ranges,
    "tessel": group_tessel,
    "labels": group_labels,
}


def main():
    GROUPS[GROUP]()
    return report(f"all {GROUP} checks passed")


if __name__ == "__main__":
    sys.exit(main())
