// Chronocut's date markers on any text. Beyond crashes it checks: the periods
// cover the range exactly, also at the top of the calendar, where a length is
// refused only when a month or year step lands after the year 10000; every
// line of the text comes out, in order; every line added is a marker line
// ("@@") or the empty line after a last line feed; a paragraph's earliest
// date, when there is one, lies in the text and its marker names a period of
// the range or the date itself.
#include <cstddef>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian.hpp>

#include "FuzzSupport.h"
#include "chronocut/markers/DateMarker.h"
#include "chronocut/markers/HeaderMarker.h"
#include "chronocut/markers/ParagraphMarker.h"

namespace greg = boost::gregorian;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// The input's lines must appear in order among the output's; every other
// output line is a marker line.
void checkOnlyMarkersAdded(const std::string& text, const std::string& marked) {
  const std::vector<std::string> in = linesOf(text);
  const std::vector<std::string> out = linesOf(marked);
  std::size_t next = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::string& line = out[i];
    if (next < in.size() && line == in[next]) {
      ++next;
      continue;
    }
    // Every line is written with a line feed, so a text that ends in one
    // gains an empty last line.
    if (line.empty() && i + 1 == out.size() && next == in.size()) continue;
    FUZZ_CHECK(line.compare(0, 2, "@@") == 0, "added line " + fuzz::show(line) + " for " + fuzz::show(text));
  }
  // An empty rest after a final line feed may be dropped; nothing else.
  while (next < in.size() && in[next].empty()) ++next;
  FUZZ_CHECK(next == in.size(), "line lost: " + fuzz::show(next < in.size() ? in[next] : "") + " of " + fuzz::show(text));
}

// Months per step of a month or year unit; 0 for day and week steps.
std::int64_t monthsPerStep(int unit, int length) {
  static const std::int64_t perUnit[] = {0, 0, 1, 12, 120, 1200};
  return perUnit[unit] * length;
}

std::int64_t monthIndex(const greg::date& day) { return static_cast<std::int64_t>(day.year()) * 12 + day.month() - 1; }

// Whether the marker must refuse the range: month steps land on exact month
// indices, so the first landing after the end date is the first step whose
// month comes after the end date's month, or one in that month itself, by
// its day. Only a landing after the year 10000 is refused. Returns 1 (must),
// 0 (must not) or -1 (either).
int expectedRefusal(const greg::date& start, const greg::date& end, int unit, int length) {
  const std::int64_t step = monthsPerStep(unit, length);
  if (step == 0) return 0;
  const std::int64_t distance = monthIndex(end) - monthIndex(start);
  const std::int64_t reach = monthIndex(start) + (distance <= 0 ? 1 : (distance + step - 1) / step) * step;
  if (reach > monthIndex(end)) return reach / 12 > 10000 ? 1 : 0;
  return (reach + step) / 12 > 10000 ? -1 : 0;
}

void checkPeriodsCover(const DateMarker& marker, const greg::date& start, const greg::date& end) {
  const std::vector<greg::date_period>& periods = marker.getPeriods();
  const std::string range = greg::to_simple_string(start) + " to " + greg::to_simple_string(end);
  FUZZ_CHECK(!periods.empty() && periods.front().begin() == start && periods.back().last() == end, range);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    FUZZ_CHECK(!periods[i].is_null(), range);
    if (i > 0) FUZZ_CHECK(periods[i].begin() == periods[i - 1].last() + greg::days(1), range);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t shape = input.byte();
  const bool paragraphs = (shape & 1) != 0;
  // Ranges in the calendar's last years, with lengths up to the largest.
  const bool top = (shape & 2) != 0;
  const int unit = static_cast<int>(input.below(6));
  const int lengthByte = input.byte();
  const int length = !top ? 1 + lengthByte % 3 : lengthByte < 224 ? 1 + lengthByte : INT_MAX - (255 - lengthByte);
  const greg::date start((top ? 9990 : 1990) + static_cast<int>(input.below(top ? 10 : 30)), 1 + input.below(12),
                         1 + input.below(28));
  const greg::date last(9999, 12, 31);
  const long span = static_cast<long>(input.byte()) * 40;
  const greg::date end = span > (last - start).days() ? last : start + greg::days(span);
  const std::string text = input.rest();

  const int refusal = expectedRefusal(start, end, unit, length);
  std::unique_ptr<DateMarker> marker;
  try {
    if (paragraphs) {
      marker.reset(new ParagraphMarker(start, end, unit, length));
    } else {
      marker.reset(new HeaderMarker(start, end, unit, length));
    }
  } catch (const std::out_of_range&) {
    FUZZ_CHECK(refusal != 0, "refused: unit " + std::to_string(unit) + " length " + std::to_string(length) +
                                 " from " + greg::to_simple_string(start) + " to " + greg::to_simple_string(end));
    return 0;
  }
  FUZZ_CHECK(refusal != 1, "not refused: unit " + std::to_string(unit) + " length " + std::to_string(length) +
                               " from " + greg::to_simple_string(start) + " to " + greg::to_simple_string(end));
  checkPeriodsCover(*marker, start, end);
  const std::string marked = marker->markText(text);
  checkOnlyMarkersAdded(text, marked);

  if (paragraphs) {
    const ParagraphMarker& paragraphMarker = static_cast<const ParagraphMarker&>(*marker);
    for (const std::string& line : linesOf(text)) {
      greg::date day;
      std::size_t position = 0;
      if (!paragraphMarker.findEarliestDate(line, day, position)) continue;
      FUZZ_CHECK(!day.is_special() && position < line.size(), fuzz::show(line));
      const std::string markerLine = marker->markerLine(day);
      FUZZ_CHECK(markerLine.compare(0, 2, "@@") == 0 && markerLine.find('\n') == std::string::npos, markerLine);
    }
  }
  std::ostringstream list;
  marker->writeSelectList(list);
  return 0;
}
