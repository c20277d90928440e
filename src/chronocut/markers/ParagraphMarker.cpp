/*
 * Dates a text paragraph by paragraph, trying a table of regular expressions on each non-empty
 * line. The constructor compiles the table once and the const methods only read it. From mark, a
 * line goes to markDated, which asks findEarliestDate for the leftmost date; that calls findDate
 * once per format, and makeDate decides whether a regex match is a real day. A line without such a
 * date falls through to markUnknown.
 */
#include "chronocut/markers/ParagraphMarker.h"

#include "chronocut/markers/AsciiRegex.h"
#include "chronocut/markers/TextLines.h"
#include "exceptions/Assert.h"

namespace greg = boost::gregorian;

namespace {

// The group numbers count the opening brackets of the pattern from 1, unused groups included. In
// "February 24th, 2009" the first format captures February as 1, 24 as 2, th as 3 and 2009 as 4,
// hence 2, 1, 4. A bracket added to a pattern shifts the numbers after it.
struct FormatSpec {
  const char* pattern;
  int dayGroup;
  int monthGroup;
  int yearGroup;
};

// Numeric dates are read month first; the ordinal suffixes are groups of
// their own that no date part uses.
const FormatSpec kFormats[] = {
    // March 30, 2009; Mar. 30 2009; February 24th, 2009
    {R"(\<([[:upper:]][[:word:]]{2,8})[.]?[[:space:]]+([[:digit:]]{1,2})([stndrdth]{2})?[,]?[[:space:]]+([[:digit:]]{4})\>)",
     2, 1, 4},
    // Mar 30, 09 followed by white space
    {R"(\<([[:upper:]][[:word:]]{2})[.]?[[:space:]]+([[:digit:]]{1,2})[,]?[[:space:]]+([[:digit:]]{2})[[:space:]])",
     2, 1, 3},
    // 3/27/2009
    {R"([^[:word:]/]([[:digit:]]{1,2})[/]([[:digit:]]{2})[/]([[:digit:]]{4})[^[:word:]/])", 2, 1, 3},
    // 3-27-2009
    {R"([^[:word:]-]([[:digit:]]{1,2})[-]([[:digit:]]{2})[-]([[:digit:]]{4})[^[:word:]-])", 2, 1, 3},
    // 3-27-09 between white space
    {R"([[:space:]]([[:digit:]]{1,2})[-]([[:digit:]]{2})[-]([[:digit:]]{2})[[:space:]])", 2, 1, 3},
    // 03/27/09 between white space
    {R"([[:space:]]([[:digit:]]{2})[/]([[:digit:]]{2})[/]([[:digit:]]{2})[[:space:]])", 2, 1, 3},
    // 16 November 2007; 16th Nov, 2007
    {R"(\<([[:digit:]]{1,2})([stndrdth]{2})?[[:space:]]+([[:upper:]][[:word:]]{2,8})[,.]?[[:space:]]+([[:digit:]]{4})\>)",
     1, 3, 4},
    // 16-Nov-2007, 16.Nov.2007
    {R"(\<([[:digit:]]{1,2})[-.]([[:upper:]][[:word:]]{2,8})[-.]([[:digit:]]{4})\>)", 1, 2, 3},
    // 16-Nov-07
    {R"(\<([[:digit:]]{1,2})-([[:upper:]][[:word:]]{2,8})-([[:digit:]]{2})\>)", 1, 2, 3},
    // 2009/03/27
    {R"([^[:word:]/]([[:digit:]]{4})[/]([[:digit:]]{2})[/]([[:digit:]]{2})[^[:word:]/])", 3, 2, 1},
    // 2009-03-27
    {R"([^[:word:]-]([[:digit:]]{4})[-]([[:digit:]]{2})[-]([[:digit:]]{2})[^[:word:]-])", 3, 2, 1},
};

}  // namespace

ParagraphMarker::ParagraphMarker(greg::date startDate, greg::date endDate, int periodUnit, int periodLength)
    : DateMarker(startDate, endDate, periodUnit, periodLength) {
  // The table order must survive here, because findEarliestDate settles equal positions by it.
  for (const FormatSpec& spec : kFormats) {
    formats_.push_back(DateFormat{makeAsciiRegex(spec.pattern), spec.dayGroup, spec.monthGroup, spec.yearGroup});
  }
}

ParagraphMarker::~ParagraphMarker() {}

void ParagraphMarker::mark(std::istream& input, std::ostream& output) const {
  CORVANE_ASSERT(!input.fail() && !output.fail());
  const TextLines lines(input);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (lines.isEmpty(line)) {
      // The empty rest after the last line feed (or of an empty text) is no line.
      if (!lines.isLast(line)) output.put('\n');
      continue;
    }
    // The match results hold iterators into this string, so it has to stay alive and unchanged
    // while its date is sought.
    const std::string paragraph(lines.begin(line), lines.end(line));
    // markDated writes nothing before it has a date, so the fallback never follows a half-written
    // paragraph.
    if (!markDated(paragraph, output)) markUnknown(paragraph, output);
  }
}

bool ParagraphMarker::findEarliestDate(const std::string& paragraph, greg::date& day,
                                       std::size_t& position) const {
  bool found = false;
  boost::smatch match;
  greg::date candidate;
  for (const DateFormat& format : formats_) {
    if (!findDate(paragraph, format, candidate, match)) continue;
    const std::size_t at = static_cast<std::size_t>(match[0].first - paragraph.begin());
    // In "Paid 3/27/2009, sent March 30, 2009" the first format reports 21, then the slash format
    // reports 4 and replaces it. That is the space before the 3, since the pattern consumes the
    // character in front of the date. Until something is found, the caller's position is not read.
    if (!found || at < position) {
      found = true;
      position = at;
      day = candidate;
    }
  }
  return found;
}

bool ParagraphMarker::markDated(const std::string& line, std::ostream& output) const {
  greg::date day;
  std::size_t position = 0;
  if (!findEarliestDate(line, day, position)) return false;
  CORVANE_ASSERT(!day.is_special());
  writeMarkerLine(day, output);
  output << line << '\n';
  return true;
}

bool ParagraphMarker::markUnknown(const std::string& line, std::ostream& output) const {
  output << "@@UNKNOWN\n" << line << '\n';
  return true;
}

// A pattern checks only the shape: "Room 12, 2009" fits the first one, with Room as the month, and
// makeDate has to judge it. The results go to day and match only on success, so a rejected
// candidate leaves the caller's values alone.
bool ParagraphMarker::findDate(const std::string& line, const DateFormat& format, greg::date& day,
                               boost::smatch& match) const {
  std::string::const_iterator start = line.begin();
  boost::smatch candidate;
  while (boost::regex_search(start, line.end(), candidate, format.pattern)) {
    // Every format needs at least one character, so the search always moves on.
    CORVANE_ASSERT(candidate[0].second > candidate[0].first);
    const greg::date built = makeDate(candidate.str(format.yearGroup), candidate.str(format.monthGroup),
                                      candidate.str(format.dayGroup));
    if (!built.is_not_a_date()) {
      day = built;
      match = candidate;
      return true;
    }
    start = candidate[0].second;
  }
  return false;
}
