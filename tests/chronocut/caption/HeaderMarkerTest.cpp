// The header marker: its two header formats, the date-line window and the
// way lines are copied.
#include <string>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/test/unit_test.hpp>

#include "chronocut/markers/HeaderMarker.h"
#include "chronocut/markers/PeriodUnit.h"

namespace greg = boost::gregorian;

namespace {

std::string spaces(std::size_t n) { return std::string(n, ' '); }

const std::string kCountHeader = spaces(32) + "36 of 1164 documents" + spaces(3) + "\n";
// Fifty signs lie within the accepted length of a rule; lines of 39 and of 81 are refused further
// down.
const std::string kRule = std::string(50, '=') + "\n";

// A count-header document whose date line is the given text.
std::string countDocument(const std::string& dateLine) {
  // The date line comes five lines below the count header, inside its window of eight. The text
  // ends without a line feed.
  return kCountHeader + "\n\n" + spaces(18) + "The Evening Courier\n\n" + spaces(30) + dateLine + "\n" + spaces(18) +
         "LATE EDITION\nThe council met on Tuesday.";
}

// The date line is five lines below the first rule and one below the second. The marker is
// expected before the first rule, so the whole header stays in its section, and the line with only
// a hyphen must not pass for a date line.
std::string ruleDocument(const std::string& dateLine) {
  return kRule + "   Jane Roe\n" + spaces(3) + "-\n   Harbour Plans Approved\n" + kRule + dateLine + "\n" +
         "   By John Doe\n\nThe harbour will grow.\n";
}

// Builds a new marker for each call, with one-year periods over 1980 to 1999 unless told
// otherwise, so nothing carries over between texts.
std::string marked(const std::string& text, const char* start = "1980-01-01", const char* end = "1999-12-31") {
  HeaderMarker marker(greg::from_simple_string(start), greg::from_simple_string(end), YEAR, 1);
  return marker.markText(text);
}

}  // namespace

BOOST_AUTO_TEST_SUITE(header_marker)

BOOST_AUTO_TEST_CASE(dated_documents_of_both_formats) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::string count = countDocument("january 4, 1989 wednesday");
  const std::string countNoComma = countDocument("january 4 1989 wednesday");
  const std::string countNumericMonth = countDocument("1 4, 1989");
  const std::string rule = ruleDocument("    Morning Herald -February 27, 1994");
  const std::string ruleSpaced = ruleDocument("    Morning Herald - February 27 1994  ");
  const std::string outside = countDocument("january 4, 2009 wednesday");
  // Each expected text is the marker line, the document unchanged and one more line feed. The last
  // date, in 2009, lies after the range and is shown as a date instead of a period.
  const Case cases[] = {
      {"count header", count, "@@[1989-Jan-01/1989-Dec-31]\n" + count + "\n"},
      {"count header, no comma", countNoComma, "@@[1989-Jan-01/1989-Dec-31]\n" + countNoComma + "\n"},
      {"count header, month as a number", countNumericMonth,
       "@@[1989-Jan-01/1989-Dec-31]\n" + countNumericMonth + "\n"},
      {"rule header", rule, "@@[1994-Jan-01/1994-Dec-31]\n" + rule + "\n"},
      {"rule header, spaced hyphen", ruleSpaced, "@@[1994-Jan-01/1994-Dec-31]\n" + ruleSpaced + "\n"},
      {"date outside the range", outside, "@@2009-Jan-04\n" + outside + "\n"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) { BOOST_CHECK_EQUAL(marked(c.text), c.expected); }
  }
}

BOOST_AUTO_TEST_CASE(headers_without_a_date_are_copied_as_they_are) {
  std::string nineBelow = kCountHeader;
  // Eight fillers put the date on the ninth line below the header, one line past the window.
  for (int i = 0; i < 8; ++i) nineBelow += "filler line\n";
  nineBelow += spaces(30) + "january 4, 1989 wednesday\nbody\n";
  // Here and in the next text the input ends before the window of eight lines is full, so the
  // search has to stop at the end of the text.
  const std::string nearEnd = "intro\n" + kCountHeader + "\nsource line\n";
  const std::string lastLine = "intro\n" + spaces(4) + "3 of 12 documents";
  const std::string plain = "no header here\nnor here\n";
  const std::string plainNoEnd = "no header here\nnor here";
  // The date lines under these two rules are well formed, so only the length of the rule, 39 or 81
  // signs, keeps the marker away.
  const std::string tooShortRule = std::string(39, '=') + "\n    Herald - March 3, 1995\n";
  const std::string tooLongRule = std::string(81, '=') + "\n    Herald - March 3, 1995\n";
  const std::string loneHyphen = kRule + "   -\n   - \n";
  const std::string cases[] = {nineBelow, nearEnd, lastLine, plain, plainNoEnd, tooShortRule, tooLongRule,
                               loneHyphen};
  for (const std::string& text : cases) {
    // One line feed is added even when the text already ends with one, and so the empty text below
    // gives a single line feed.
    BOOST_TEST_CONTEXT(text) { BOOST_CHECK_EQUAL(marked(text), text + "\n"); }
  }
  BOOST_CHECK_EQUAL(marked(""), "\n");
}

BOOST_AUTO_TEST_CASE(the_date_line_must_be_within_the_window) {
  // Count headers look 8 lines ahead, rules 6.
  std::string eightBelow = kCountHeader;
  // Seven fillers put the date on the eighth line below the header, the last one looked at.
  for (int i = 0; i < 7; ++i) eightBelow += "filler\n";
  eightBelow += spaces(4) + "May 2, 1990\n";
  BOOST_CHECK_EQUAL(marked(eightBelow), "@@[1990-Jan-01/1990-Dec-31]\n" + eightBelow + "\n");

  std::string sixBelow = kRule;
  for (int i = 0; i < 5; ++i) sixBelow += "filler\n";
  // Copied before the date line is appended to sixBelow, so both texts share the same five fillers
  // and differ only in the one added here.
  std::string sevenBelow = sixBelow + "filler\n";
  sixBelow += "Herald - May 2, 1990\n";
  sevenBelow += "Herald - May 2, 1990\n";
  BOOST_CHECK_EQUAL(marked(sixBelow), "@@[1990-Jan-01/1990-Dec-31]\n" + sixBelow + "\n");
  BOOST_CHECK_EQUAL(marked(sevenBelow), sevenBelow + "\n");
}

BOOST_AUTO_TEST_CASE(an_impossible_date_line_is_skipped_for_a_later_one) {
  // February 30 has the form of a date but is no day of the calendar. The search moves on to the
  // next line of the window, and the marker still goes before the rule.
  const std::string text = kRule + "Herald - february 30, 1994\nHerald - March 1, 1994\nbody\n";
  BOOST_CHECK_EQUAL(marked(text), "@@[1994-Jan-01/1994-Dec-31]\n" + text + "\n");
}

BOOST_AUTO_TEST_CASE(each_dated_document_opens_a_section) {
  // The added line feed keeps the undated header on a line of its own, because countDocument ends
  // in the middle of a line.
  const std::string first = countDocument("march 3, 1985 sunday") + "\n";
  const std::string second = ruleDocument("    Herald - June 9, 1991");
  const std::string undated = "   7 of 9 documents\nno date here\n";
  // The date of the second document is seven lines below the undated count header, inside that
  // header's window. It still belongs to the rule header, since a date behind a name and a hyphen
  // is no date line for a count header.
  const std::string text = "preamble\n" + first + undated + second;
  const std::string expected = "preamble\n@@[1985-Jan-01/1985-Dec-31]\n" + first + undated +
                               "@@[1991-Jan-01/1991-Dec-31]\n" + second + "\n";
  BOOST_CHECK_EQUAL(marked(text), expected);
}

BOOST_AUTO_TEST_CASE(a_second_header_inside_the_window_shares_the_first_ones_section) {
  // The first header has no date of its own; the date line found in its
  // window belongs to the second document, so the marker goes before the first.
  const std::string text = kCountHeader + "no date\n" + spaces(2) + "2 of 9 documents\n" + spaces(10) +
                           "august 8, 1988\nbody\n";
  // The date is three lines below the first header and one below the second, yet only one marker
  // line is written.
  BOOST_CHECK_EQUAL(marked(text), "@@[1988-Jan-01/1988-Dec-31]\n" + text + "\n");
}

BOOST_AUTO_TEST_CASE(long_candidate_lines_are_matched_in_linear_time) {
  // Blank runs on both sides of a hyphen, and long runs between the parts of
  // a date line: each must be decided without running into the regex
  // library's complexity limit.
  const std::string hyphen = kRule + "a" + spaces(50000) + "-" + spaces(50000) + "x\n";
  const std::string dated = kRule + "a" + spaces(50000) + "-" + spaces(50000) + "May 2, 1990\n";
  const std::string count = kCountHeader + "   a" + spaces(50000) + "1" + spaces(50000) + "x\n";
  // No time is measured. Matching that ran into the limit would surface as an exception from
  // marked, which fails the test.
  BOOST_CHECK_EQUAL(marked(hyphen), hyphen + "\n");
  BOOST_CHECK_EQUAL(marked(dated), "@@[1990-Jan-01/1990-Dec-31]\n" + dated + "\n");
  BOOST_CHECK_EQUAL(marked(count), count + "\n");
}

BOOST_AUTO_TEST_CASE(months_cut_the_range_for_header_documents) {
  const std::string text = countDocument("february 14, 2001 wednesday");
  // A month after January 31 is February 28, where the second period begins, so the first one ends
  // on February 27 and holds February 14.
  HeaderMarker marker(greg::date(2001, 1, 31), greg::date(2001, 5, 31), MONTH, 1);
  BOOST_CHECK_EQUAL(marker.markText(text), "@@[2001-Jan-31/2001-Feb-27]\n" + text + "\n");
}

BOOST_AUTO_TEST_SUITE_END()
