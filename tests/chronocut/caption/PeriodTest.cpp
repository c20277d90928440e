// Period cutting, period lookup and date building of the date markers.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/test/unit_test.hpp>

#include "chronocut/markers/DateMarker.h"
#include "RangeOnly.h"
#include "chronocut/markers/PeriodUnit.h"

namespace greg = boost::gregorian;

namespace {

// A case holds either the expected period texts or the message of a refusal. An empty error means
// that the range must be accepted.
struct FixtureCase {
  std::string header;
  greg::date start;
  greg::date end;
  int unit = 0;
  int length = 0;
  std::vector<std::string> periods;
  std::string error;
};

std::vector<FixtureCase> readFixture() {
  // The macro must expand to a string literal, because the message below is joined to it at
  // compile time.
  std::ifstream in(CHRONOCUT_PERIOD_FIXTURE);
  BOOST_REQUIRE_MESSAGE(in.good(), "cannot open " CHRONOCUT_PERIOD_FIXTURE);
  std::vector<FixtureCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can only match at the start of the line, which makes
    // this a prefix test. The five characters of "case " are then cut off before the fields are
    // read.
    if (line.rfind("case ", 0) == 0) {
      std::istringstream fields(line.substr(5));
      std::string start, end;
      FixtureCase c;
      fields >> start >> end >> c.unit >> c.length;
      c.header = line;
      c.start = greg::from_simple_string(start);
      c.end = greg::from_simple_string(end);
      cases.push_back(c);
    } else if (line.rfind("error ", 0) == 0) {
      cases.back().error = line.substr(6);
    } else if (line != "end") {
      // A line that is neither a case, an error nor "end" is taken as a period text of the latest
      // case, word for word. The case line must therefore come before its periods.
      cases.back().periods.push_back(line);
    }
  }
  return cases;
}

std::vector<std::string> periodTexts(const DateMarker& marker) {
  std::vector<std::string> texts;
  for (const greg::date_period& period : marker.getPeriods()) texts.push_back(DateMarker::periodText(period));
  return texts;
}

greg::date day(const char* text) { return greg::from_simple_string(text); }

}  // namespace

BOOST_AUTO_TEST_SUITE(period_cutting)

BOOST_AUTO_TEST_CASE(periods_match_the_calendar_fixture) {
  const std::vector<FixtureCase> cases = readFixture();
  // Guards against a fixture that is empty or cut short, with which the loop below would pass
  // while checking little or nothing.
  BOOST_REQUIRE_GT(cases.size(), 100u);
  int refused = 0;
  for (const FixtureCase& c : cases) {
    BOOST_TEST_CONTEXT(c.header) {
      if (!c.error.empty()) {
        ++refused;
        // The constructor itself must throw, so a refused case has no marker to examine and the
        // loop moves on.
        BOOST_CHECK_EXCEPTION(RangeOnly(c.start, c.end, c.unit, c.length), std::out_of_range,
                              [&c](const std::out_of_range& e) { return e.what() == c.error; });
        continue;
      }
      RangeOnly marker(c.start, c.end, c.unit, c.length);
      const std::vector<std::string> texts = periodTexts(marker);
      BOOST_CHECK_EQUAL_COLLECTIONS(texts.begin(), texts.end(), c.periods.begin(), c.periods.end());
      // The periods tile the range: first on the start, each after the
      // previous one's last day, the last one on the end.
      const auto& periods = marker.getPeriods();
      BOOST_CHECK(periods.front().begin() == c.start);
      BOOST_CHECK(periods.back().last() == c.end);
      for (std::size_t i = 1; i < periods.size(); ++i) {
        // last() is the final day inside a period, so the next one must begin exactly one day
        // later, which rules out both gaps and overlaps.
        BOOST_CHECK(periods[i].begin() == periods[i - 1].last() + greg::days(1));
      }
    }
  }
  // Makes sure that the fixture really exercised the refusals.
  BOOST_CHECK_GE(refused, 6);
}

BOOST_AUTO_TEST_CASE(construction_refusals_come_in_their_order) {
  struct Case {
    const char* start;
    const char* end;
    int unit;
    int length;
    const char* message;
  };
  // The dates are checked first, then the length, then the unit. Unit 9 with length 0 and reversed
  // dates reports the dates, unit 6 with length 0 reports the length, and only unit 6 with length
  // 1 reports the unit.
  const Case cases[] = {
      {"2000-01-02", "2000-01-01", YEAR, 1, "End date can't be before start date."},
      {"2000-01-02", "2000-01-01", 9, 0, "End date can't be before start date."},
      {"2000-01-01", "2000-12-31", YEAR, 0, "Period length must be at least 1."},
      {"2000-01-01", "2000-12-31", DAY, -1, "Period length must be at least 1."},
      {"2000-01-01", "2000-12-31", 6, 0, "Period length must be at least 1."},
      {"2000-01-01", "2000-12-31", 6, 1, "Invalid/unsuported period unit."},
      {"2000-01-01", "2000-12-31", -1, 1, "Invalid/unsuported period unit."},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.start << " " << c.end << " unit " << c.unit << " length " << c.length) {
      // One side has to become a std::string, since comparing two char pointers would compare
      // addresses instead of text.
      BOOST_CHECK_EXCEPTION(RangeOnly(day(c.start), day(c.end), c.unit, c.length), std::invalid_argument,
                            [&c](const std::invalid_argument& e) { return std::string(e.what()) == c.message; });
    }
  }
}

BOOST_AUTO_TEST_CASE(every_unit_is_accepted_through_the_class) {
  // Relies on the units being consecutive integers from DAY to CENTURY. The range of 200 years has
  // room for even the longest of them.
  for (int unit = DAY; unit <= CENTURY; ++unit) {
    RangeOnly marker(day("1900-01-01"), day("2099-12-31"), unit, 1);
    BOOST_CHECK(!marker.getPeriods().empty());
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(period_lookup)

BOOST_AUTO_TEST_CASE(every_day_finds_the_period_that_holds_it) {
  struct Range {
    const char* start;
    const char* end;
    int unit;
    int length;
  };
  // The ranges include uneven cuts: ten-day periods in March 2009 leave the 31st as a period of
  // its own, and a range of one day cuts its year down to that day.
  const Range ranges[] = {
      {"2001-01-31", "2001-05-31", MONTH, 1}, {"1980-01-01", "1999-12-31", YEAR, 1},
      {"2009-03-01", "2009-03-31", DAY, 10},  {"2000-02-29", "2004-12-31", WEEK, 3},
      {"1900-01-01", "1900-01-01", YEAR, 1},
  };
  for (const Range& r : ranges) {
    RangeOnly marker(day(r.start), day(r.end), r.unit, r.length);
    const auto& periods = marker.getPeriods();
    // Starts three days before the range and stops three days after it, so lookups that find
    // nothing are covered on both sides.
    for (greg::date d = day(r.start) - greg::days(3); d <= day(r.end) + greg::days(3); d += greg::days(1)) {
      const greg::date_period found = marker.getPeriod(d);
      if (d < day(r.start) || d > day(r.end)) {
        BOOST_CHECK(found.is_null());
        // The null period returned outside the range still begins on the day that was asked for.
        BOOST_CHECK(found.begin() == d);
        continue;
      }
      int holders = 0;
      for (const greg::date_period& p : periods) {
        if (p.contains(d)) {
          ++holders;
          BOOST_CHECK(p == found);
        }
      }
      // The plain scan over all periods checks the lookup independently. A count of 0 would mean a
      // gap and 2 an overlap.
      BOOST_CHECK_EQUAL(holders, 1);
    }
  }
}

BOOST_AUTO_TEST_CASE(marker_lines_name_the_period_or_the_date_outside_the_range) {
  RangeOnly marker(day("1980-01-01"), day("1999-12-31"), YEAR, 1);
  BOOST_CHECK_EQUAL(marker.markerLine(day("1979-12-31")), "@@1979-Dec-31");
  BOOST_CHECK_EQUAL(marker.markerLine(day("1980-01-01")), "@@[1980-Jan-01/1980-Dec-31]");
  BOOST_CHECK_EQUAL(marker.markerLine(day("1989-01-04")), "@@[1989-Jan-01/1989-Dec-31]");
  BOOST_CHECK_EQUAL(marker.markerLine(day("1999-12-31")), "@@[1999-Jan-01/1999-Dec-31]");
  BOOST_CHECK_EQUAL(marker.markerLine(day("2000-01-01")), "@@2000-Jan-01");
  BOOST_CHECK_EQUAL(marker.markerLine(day("2009-01-04")), "@@2009-Jan-04");
  // Two dates of 11 characters, a slash and two brackets make 25; the "@@" belongs to the marker
  // line, not to the period text.
  BOOST_CHECK_EQUAL(DateMarker::periodText(marker.getPeriods().front()).size(), 25u);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(date_building)

BOOST_AUTO_TEST_CASE(captured_texts_make_a_date_or_none) {
  struct Case {
    const char* year;
    const char* month;
    const char* day;
    const char* expected;  // empty: not a date
  };
  // Years need two or four digits and must lie between 1400 and 9999: 19 becomes 2019, 20 becomes
  // 1920, and 989 is refused. Months may be numbers, full names or three letters in any case, but
  // not "Sept". February 29 passes in 2008, a leap year, and fails in 2009.
  const Case cases[] = {
      {"89", "january", "4", "1989-01-04"},   {"09", "Mar", "30", "2009-03-30"},
      {"19", "1", "1", "2019-01-01"},         {"20", "1", "1", "1920-01-01"},
      {"00", "DECEMBER", "31", "2000-12-31"}, {"2009", "03", "07", "2009-03-07"},
      {"2008", "FEB", "29", "2008-02-29"},    {"2009", "sep", "9", "2009-09-09"},
      {"1400", "1", "1", "1400-01-01"},       {"9999", "Dec", "31", "9999-12-31"},
      {"2009", "Feb", "29", ""},              {"2009", "13", "1", ""},
      {"2009", "Sept", "1", ""},              {"989", "1", "1", ""},
      {"1399", "12", "31", ""},               {"10000", "1", "1", ""},
      {"99999999", "1", "1", ""},             {"2009", "Tuesday", "3", ""},
      {"2009", "4", "31", ""},                {"2009", "5", "0", ""},
      {"2009", "0", "5", ""},                 {"", "", "", ""},
      {"2009", "Mar", "", ""},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.year << "|" << c.month << "|" << c.day) {
      const greg::date built = DateMarker::makeDate(c.year, c.month, c.day);
      if (*c.expected == '\0') {
        // Unusable text must come back as a date that is not a date; an exception from makeDate
        // would fail the test.
        BOOST_CHECK(built.is_not_a_date());
      } else {
        BOOST_CHECK(built == greg::from_simple_string(c.expected));
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
