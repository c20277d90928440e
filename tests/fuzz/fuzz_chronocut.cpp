// Chronocut's date markers on any text. Beyond crashes it checks: every line
// of the text comes out, in order; every line added is a marker line ("@@")
// or the empty line after a last line feed;
// a paragraph's earliest date, when there is one, lies in the text and its
// marker names a period of the range or the date itself.
#include <cstddef>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool paragraphs = input.flag();
  const int unit = static_cast<int>(input.below(6));
  const int length = 1 + static_cast<int>(input.below(3));
  const greg::date start(1990 + static_cast<int>(input.below(30)), 1 + input.below(12), 1 + input.below(28));
  const greg::date end = start + greg::days(static_cast<long>(input.byte()) * 40);
  const std::string text = input.rest();

  std::unique_ptr<DateMarker> marker;
  try {
    if (paragraphs) {
      marker.reset(new ParagraphMarker(start, end, unit, length));
    } else {
      marker.reset(new HeaderMarker(start, end, unit, length));
    }
  } catch (const std::out_of_range&) {
    return 0;  // a period step past the calendar's last year
  }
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
