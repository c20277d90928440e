// The paragraph marker: every date format, rejected candidates, the
// earliest-date rule and the way paragraphs and empty lines are copied.
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/test/unit_test.hpp>

#include "chronocut/markers/ParagraphMarker.h"
#include "chronocut/markers/PeriodUnit.h"

namespace greg = boost::gregorian;

namespace {

// A one-day range in 1900: every date found lies outside it, so its marker
// line shows the date itself.
const ParagraphMarker& outsideMarker() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the cases share one const marker.
  static const ParagraphMarker marker(greg::date(1900, 1, 1), greg::date(1900, 1, 1), YEAR, 1);
  return marker;
}

// The range splits into two periods, the calendar years 2000 and 2001. A date inside it is
// therefore marked with a bracketed period, and a date outside it with the date itself.
const ParagraphMarker& yearsMarker() {
  static const ParagraphMarker marker(greg::date(2000, 1, 1), greg::date(2001, 12, 31), YEAR, 1);
  return marker;
}

struct Case {
  std::string line;    // one paragraph, given without its line feed
  std::string marker;  // its expected marker line
};

// Each case goes through markText on its own, with the line feed added here, so no case can
// influence the next. The expected output is the marker line followed by the paragraph unchanged.
// A failed check does not stop the loop, and the context names the line that failed.
void checkParagraphs(const ParagraphMarker& marker, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.line) {
      BOOST_CHECK_EQUAL(marker.markText(c.line + "\n"), c.marker + "\n" + c.line + "\n");
    }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(paragraph_formats)

BOOST_AUTO_TEST_CASE(month_name_first) {
  // Two-digit years from 00 to 19 belong to the 2000s and those from 20 on to the 1900s, so "30
  // 09" gives 2009 while "1, 89" gives 1989.
  checkParagraphs(outsideMarker(), {
      // format 1: month name, day with an optional ordinal, four-digit year
      {"Posted on March 30, 2009 @ 12:04 pm by the editor", "@@2009-Mar-30"},
      {"Posted on Mar 30, 2009 @ 12:04 pm by the editor", "@@2009-Mar-30"},
      {"Posted on Mar. 30, 2009 @ 12:04 pm by the editor", "@@2009-Mar-30"},
      {"Posted on March 30 2009 @ 12:04 pm by the editor", "@@2009-Mar-30"},
      {"Tuesday, February 24th, 2009 by admin in News", "@@2009-Feb-24"},
      {"Written SEPTEMBER 3rd 1998 at noon", "@@1998-Sep-03"},
      // format 2: three-letter month, two-digit year followed by white space
      {"Posted on Mar 30 09 @ 12:04 pm", "@@2009-Mar-30"},
      {"Posted on Mar. 30 09 @ 12:04 pm", "@@2009-Mar-30"},
      {"Posted on Mar 30, 09 @ 12:04 pm", "@@2009-Mar-30"},
      {"Seen Dec 1, 89\tand logged", "@@1989-Dec-01"},
  });
}

BOOST_AUTO_TEST_CASE(numbers_month_first) {
  // The separator and the number of year digits tell these formats apart. The first number is the
  // month in each of them: 3/27 is March 27.
  checkParagraphs(outsideMarker(), {
      {"Published: 3/27/2009 in the morning", "@@2009-Mar-27"},   // format 3
      {"Published: 03/27/2009 in the morning", "@@2009-Mar-27"},  // format 3
      {"Published: 3-27-2009 in the morning", "@@2009-Mar-27"},   // format 4
      {"Published: 3-27-09 in the morning", "@@2009-Mar-27"},     // format 5
      {"Published: 03/27/09 in the morning", "@@2009-Mar-27"},    // format 6
      {"(12/01/1999)", "@@1999-Dec-01"},                          // format 3 between brackets
  });
}

BOOST_AUTO_TEST_CASE(day_first_and_year_first) {
  const std::string dash = "\xE2\x80\x93";  // an en dash before the date changes nothing
  // The last case splits its literal because a hex escape takes in every hex digit that follows:
  // written in one piece, \xBC would swallow the 2009 behind it. The letter's second byte serves
  // as the character needed before the date.
  checkParagraphs(outsideMarker(), {
      {"Filed " + dash + " 16 November 2007 by staff", "@@2007-Nov-16"},   // format 7
      {"Filed " + dash + " 16th Nov, 2007 by staff", "@@2007-Nov-16"},     // format 7
      {"Filed " + dash + " 16-November-2007 by staff", "@@2007-Nov-16"},   // format 8
      {"Filed " + dash + " 16-Nov-2007 by staff", "@@2007-Nov-16"},        // format 8
      {"Filed " + dash + " 16.Nov.2007 by staff", "@@2007-Nov-16"},        // format 8
      {"Filed " + dash + " 16-Nov-07 by staff", "@@2007-Nov-16"},          // format 9
      {"Filed on 2009/03/27 by staff", "@@2009-Mar-27"},                   // format 10
      {"Filed on 2009-03-27 by staff", "@@2009-Mar-27"},                   // format 11
      {"\xC3\xBC" "2009-03-27 after a letter of two bytes", "@@2009-Mar-27"},
  });
}

BOOST_AUTO_TEST_CASE(forms_no_format_reads) {
  // Near misses of the accepted forms: 16.Nov.2007 and 16-Nov-07 are both read, but 16.Nov.07 is
  // not. The line feed does not count as the character after a numeric date, so one at the very
  // end of a line stays unread. The line is still copied below its @@UNKNOWN.
  checkParagraphs(outsideMarker(), {
      {"Filed 16.Nov.07 by staff", "@@UNKNOWN"},
      {"Filed 16/11/2007 by staff", "@@UNKNOWN"},     // read month first: month 16
      {"3/27/2009 opens the line", "@@UNKNOWN"},      // no character before
      {"the line ends with 3/27/2009", "@@UNKNOWN"},  // none after
      {"2009-03-27 opens the line", "@@UNKNOWN"},
      {"the line ends with 2009/03/27", "@@UNKNOWN"},
      {"ends with 3-27-09", "@@UNKNOWN"},
      {"march 30, 2009 in lower case", "@@UNKNOWN"},  // month names are capitalised
      {"Sept 30, 2009", "@@UNKNOWN"},
      {"Posted on some day, a holding company said", "@@UNKNOWN"},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(rejected_candidates_and_the_earliest_date)

BOOST_AUTO_TEST_CASE(a_rejected_candidate_gives_way_to_a_later_one) {
  // A candidate can look like a date and still name no real day, such as May 35 or month 13. The
  // search then goes on behind it instead of giving the paragraph up. In the last pair, one blank
  // between the two dates is used up by the rejected match, while two blanks leave one for the
  // date that follows.
  checkParagraphs(outsideMarker(), {
      {"From May 35, 2009 to May 5, 2009 we wait", "@@2009-May-05"},
      {"Tuesday 3, 2009 was wrong; June 4, 2009 is right", "@@2009-Jun-04"},
      {"see 13/27/2009  then 3/27/2009 there", "@@2009-Mar-27"},
      // The rejected match took the blank after it, so a date right behind
      // it has no character before it for this format.
      {"see 13/27/2009 3/27/2009 there", "@@UNKNOWN"},
      {"see 2009-13-01 2009-03-27 there", "@@UNKNOWN"},
      {"see 2009-13-01  2009-03-27 there", "@@2009-Mar-27"},
  });
}

BOOST_AUTO_TEST_CASE(the_earliest_match_wins_across_formats) {
  // Position in the line decides, not the order of the formats or of the calendar: 3/27/2009 wins
  // over 16 November 2007 when it is written first. In the last case 5-06-07 is month 5, day 6,
  // year 2007.
  checkParagraphs(outsideMarker(), {
      {"Report 2009-03-27 about March 30, 2009 events", "@@2009-Mar-27"},
      {"Report March 30, 2009 about 2009-03-27 events", "@@2009-Mar-30"},
      {"On 16 November 2007 and on 3/27/2009 too", "@@2007-Nov-16"},
      {"On 3/27/2009 and on 16 November 2007 too", "@@2009-Mar-27"},
      {"Dated 5-06-07 but filed 1/02/2003 later", "@@2007-May-06"},
  });
}

BOOST_AUTO_TEST_CASE(match_positions_count_the_delimiter_before_a_numeric_date) {
  greg::date day;
  std::size_t position = 0;
  // BOOST_REQUIRE ends the test when no date is found, so day and position are compared only after
  // a successful search.
  BOOST_REQUIRE(outsideMarker().findEarliestDate("On 3/27/2009 x", day, position));
  // The digit 3 stands at index 3, but the match begins with the blank at index 2.
  BOOST_CHECK_EQUAL(position, 2u);
  BOOST_CHECK(day == greg::date(2009, 3, 27));
  BOOST_REQUIRE(outsideMarker().findEarliestDate("On March 30, 2009", day, position));
  // A match that starts with a month name takes no character before it, so index 3 is the M
  // itself.
  BOOST_CHECK_EQUAL(position, 3u);
  BOOST_CHECK(!outsideMarker().findEarliestDate("no date", day, position));
}

BOOST_AUTO_TEST_CASE(dates_in_the_range_name_their_period) {
  // The cases sit on the edges of the range: January 1, 2000 is its first day and gets a period,
  // while December 31, 1999 and January 1, 2002 lie one day outside and show as dates.
  checkParagraphs(yearsMarker(), {
      {"Posted on some day, a holding company said", "@@UNKNOWN"},
      {"Posted on March 30, 2001 by the editor", "@@[2001-Jan-01/2001-Dec-31]"},
      {"Posted on 1/01/2000 by the editor", "@@[2000-Jan-01/2000-Dec-31]"},
      {"Posted on Dec 31, 1999 by the editor", "@@1999-Dec-31"},
      {"Posted on Jan 1, 2002 by the editor", "@@2002-Jan-01"},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(paragraph_lines)

BOOST_AUTO_TEST_CASE(paragraphs_and_empty_lines) {
  const ParagraphMarker& marker = outsideMarker();
  struct Text {
    std::string input;
    std::string expected;
  };
  // Each line that is not empty is a paragraph with its own marker, even if it holds only blanks
  // or a carriage return. Empty lines are copied without one. A missing last line feed is added,
  // but an empty text stays empty.
  const Text texts[] = {
      {"One March 30, 2009 x\n\nTwo\n", "@@2009-Mar-30\nOne March 30, 2009 x\n\n@@UNKNOWN\nTwo\n"},
      {"One\n\n", "@@UNKNOWN\nOne\n\n"},
      {"\n\nOne", "\n\n@@UNKNOWN\nOne\n"},
      {"One", "@@UNKNOWN\nOne\n"},
      {"", ""},
      {"\n", "\n"},
      {"   \n", "@@UNKNOWN\n   \n"},
      {"\r\n", "@@UNKNOWN\n\r\n"},
      {"a\r\nb\r\n", "@@UNKNOWN\na\r\n@@UNKNOWN\nb\r\n"},
  };
  for (const Text& t : texts) {
    BOOST_TEST_CONTEXT(t.input) { BOOST_CHECK_EQUAL(marker.markText(t.input), t.expected); }
  }
}

BOOST_AUTO_TEST_CASE(a_long_paragraph_of_failed_candidates_still_finds_its_date) {
  std::string line;
  for (int i = 0; i < 5000; ++i) line += "Mar 32, 2009 13/40/2009 ";
  // Each round adds two candidates that must be rejected, day 32 and month 13, which makes 10,000
  // of them before the real date. The extra blank before June follows the one that ends the last
  // round.
  line += " June 1, 2010 end";
  BOOST_CHECK_EQUAL(outsideMarker().markText(line), "@@2010-Jun-01\n" + line + "\n");
}

BOOST_AUTO_TEST_SUITE_END()
