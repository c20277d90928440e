#!/usr/bin/env python3
"""Writes the period fixture that CaptionProbe checks the period cutting
against, from Python's own calendar (datetime and calendar), independently of
the C++ code.

    make_periods.py periods.txt           write the fixture
    make_periods.py --check periods.txt   exit 1 when the file differs from
                                          what this script writes now

Rules the fixture follows (how a period length steps through the calendar):
- A range [start, end] is cut into consecutive periods; the first begins on
  the start day, each later one on the day its step lands on, and the last
  one is cut short at the end day.
- Day and week steps add 1 or 7 days times the length.
- Month steps (month 1, year 12, decade 120, century 1200 months times the
  length) land on the start day's day of the month, or on the target month's
  last day when that month is shorter; when the start day is the last day of
  its month every step lands on a month's last day.
- The calendar ends with the year 9999, so a step that lands after it lies
  after every end date and ends the last period: any day or week step, and a
  month step into the year 10000. A month step that lands after the year
  10000 is refused: the case holds the line
  "error Year is out of valid range: 1400..9999" instead of periods.

Format: "case START END UNIT LENGTH", then one period text a line
("[2000-Jan-15/2000-Feb-14]") or the error line, then "end".
"""

import calendar
import datetime
import random
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
MONTHS_PER_STEP = {2: 1, 3: 12, 4: 120, 5: 1200}
RANGE_ERROR = "Year is out of valid range: 1400..9999"


class OutOfCalendar(Exception):
    pass


def text(day):
    return f"{day.year}-{MONTHS[day.month - 1]}-{day.day:02d}"


def landing(start, unit, length, count):
    """The day `count` steps after `start`, or None after the calendar's last day."""
    if unit in (0, 1):
        days = count * length * (7 if unit == 1 else 1)
        if days > (datetime.date.max - start).days:
            return None
        return start + datetime.timedelta(days=days)
    months = start.year * 12 + (start.month - 1) + count * length * MONTHS_PER_STEP[unit]
    year, month = divmod(months, 12)
    month += 1
    if year > 10000:
        raise OutOfCalendar()
    if year > 9999:
        return None
    last = calendar.monthrange(year, month)[1]
    keeps_end = start.day == calendar.monthrange(start.year, start.month)[1]
    return datetime.date(year, month, last if keeps_end else min(start.day, last))


def periods(start, end, unit, length):
    result = []
    first, count = start, 1
    while first <= end:
        following = landing(start, unit, length, count)
        if following is None or following > end:
            result.append(f"[{text(first)}/{text(end)}]")
            break
        last = following - datetime.timedelta(days=1)
        result.append(f"[{text(first)}/{text(last)}]")
        first, count = following, count + 1
    return result


# The worked table, then every unit at month ends, 29 February and a last
# period cut short, then steps that leave the calendar.
FIXED = [
    ("1980-01-01", "1999-12-31", 3, 1),
    ("2000-01-15", "2000-03-10", 2, 1),
    ("2001-01-31", "2001-05-31", 2, 1),
    ("2001-01-30", "2001-05-31", 2, 1),
    ("2001-03-31", "2001-09-30", 2, 2),
    ("2000-02-29", "2004-12-31", 3, 1),
    ("2009-03-01", "2009-03-31", 1, 1),
    ("2009-03-01", "2009-03-31", 0, 10),
    ("1900-01-01", "1999-12-31", 4, 1),
    ("1900-01-01", "1900-01-01", 3, 1),
    ("2009-03-01", "2009-03-31", 0, 1000),
    ("2004-02-29", "2013-03-01", 3, 4),
    ("2004-02-28", "2005-03-31", 2, 1),
    ("2003-12-31", "2005-01-15", 2, 3),
    ("2000-02-29", "2000-03-06", 0, 1),
    ("1999-12-27", "2000-03-05", 1, 2),
    ("1400-01-01", "1400-12-31", 2, 1),
    ("1800-02-28", "2200-03-01", 5, 1),
    ("1996-02-29", "2026-02-28", 4, 1),
    ("9999-01-15", "9999-12-31", 2, 1),
    ("9999-12-25", "9999-12-31", 0, 3),
    ("1900-01-01", "1900-01-01", 5, 100),
    ("1980-01-01", "1999-12-31", 3, 65536),
    ("1980-01-01", "1999-12-31", 2, 2147483647),
    ("1980-01-01", "1999-12-31", 1, 306783379),
    ("1980-01-01", "1999-12-31", 0, 2147483647),
    ("9999-12-01", "9999-12-31", 2, 1),
    # The top of the calendar: steps past its last day end the last period;
    # month steps are refused only beyond the year 10000.
    ("9999-12-30", "9999-12-31", 0, 1),
    ("2000-01-01", "2000-12-31", 0, 3000000),
    ("9990-01-01", "9999-12-31", 3, 1),
    ("9990-01-01", "9999-12-31", 3, 10),
    ("9990-01-01", "9999-12-31", 3, 11),
    ("9000-06-30", "9999-12-31", 5, 10),
    ("9901-01-01", "9999-12-31", 4, 10),
    ("9999-12-31", "9999-12-31", 1, 1),
    ("9999-12-31", "9999-12-31", 2, 1),
    ("9999-02-28", "9999-12-31", 2, 3),
]


def random_cases(count, seed=13):
    rng = random.Random(seed)
    first = datetime.date(1400, 1, 1).toordinal()
    last = datetime.date(9999, 12, 31).toordinal()
    spans = {0: 120, 1: 700, 2: 3000, 3: 20000, 4: 100000, 5: 400000}
    cases = []
    while len(cases) < count:
        unit = rng.randrange(6)
        length = rng.choice([1, 1, 2, 3, 5, 7, 12, 31])
        start = datetime.date.fromordinal(rng.randrange(first, last + 1))
        # Month ends and 29 February as start days, more often than chance.
        if rng.random() < 0.3:
            day = calendar.monthrange(start.year, start.month)[1]
            start = start.replace(day=day)
        elif rng.random() < 0.1 and calendar.isleap(start.year):
            start = start.replace(month=2, day=29)
        end_ordinal = min(last, start.toordinal() + rng.randrange(spans[unit] * length // 3 + 2))
        end = datetime.date.fromordinal(end_ordinal)
        cases.append((start.isoformat(), end.isoformat(), unit, length))
    return cases


def render():
    lines = []
    for start, end, unit, length in FIXED + random_cases(120):
        lines.append(f"case {start} {end} {unit} {length}")
        try:
            lines.extend(periods(datetime.date.fromisoformat(start), datetime.date.fromisoformat(end),
                                 unit, length))
        except OutOfCalendar:
            lines.append("error " + RANGE_ERROR)
        lines.append("end")
    return "\n".join(lines) + "\n"


def main():
    check = sys.argv[1] == "--check"
    path = sys.argv[2] if check else sys.argv[1]
    content = render()
    if check:
        with open(path, encoding="ascii") as f:
            if f.read() != content:
                print(f"{path} differs from what make_periods.py writes")
                return 1
        print("period fixture is up to date")
        return 0
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
