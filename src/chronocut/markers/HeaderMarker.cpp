#include "chronocut/markers/HeaderMarker.h"

#include <algorithm>

#include "chronocut/markers/AsciiRegex.h"
#include "chronocut/markers/TextLines.h"
#include "exceptions/Assert.h"

namespace greg = boost::gregorian;

HeaderMarker::HeaderMarker(greg::date startDate, greg::date endDate, int periodUnit, int periodLength)
    : DateMarker(startDate, endDate, periodUnit, periodLength) {
  // "   36 of 1164 documents   " above "        january 4, 1989 wednesday"
  formats_.push_back(HeaderFormat{
      makeAsciiRegex("^.{0,3}?[[:space:]]+[[:digit:]]+[[:space:]]+[[:word:]]+[[:space:]]+[[:digit:]]+"
                     "[[:space:]]+[[:word:]]+[[:space:]]*$"),
      makeAsciiRegex("^.{0,3}?[[:space:]]+([[:word:]]+)[[:space:]]+([[:digit:]]+),?[[:space:]]+([[:digit:]]+).*"),
      8, 2, 1, 3});
  // A rule of equals signs above "    Daily News -February 27, 1994". The
  // blanks before the hyphen are left to the leading ".+": the same lines
  // match with the same groups (only the last hyphen can be followed by the
  // rest), but a second run of blanks there made long lines backtrack
  // quadratically, past what the regex library allows.
  formats_.push_back(HeaderFormat{
      makeAsciiRegex("^[=]{40,80}[[:space:]]*$"),
      makeAsciiRegex("^.+[-][[:space:]]*([[:word:]]+)[[:space:]]+([[:digit:]]+),?[[:space:]]+"
                     "([[:digit:]]+)[[:space:]]*$"),
      6, 2, 1, 3});
}

HeaderMarker::~HeaderMarker() {}

void HeaderMarker::mark(std::istream& input, std::ostream& output) const {
  CORVANE_ASSERT(!input.fail() && !output.fail());
  const TextLines lines(input);
  std::size_t line = 0;
  while (line < lines.size()) {
    std::size_t taken = 0;
    for (const HeaderFormat& format : formats_) {
      taken = tryFormat(format, lines, line, output);
      if (taken > 0) break;
    }
    if (taken == 0) {
      lines.write(line, output);
      taken = 1;
    }
    line += taken;
  }
}

std::size_t HeaderMarker::tryFormat(const HeaderFormat& format, const TextLines& lines, std::size_t header,
                                    std::ostream& output) const {
  if (!boost::regex_match(lines.begin(header), lines.end(header), format.headerLine)) return 0;
  // The window does not stop at another header: a second header inside it
  // is just another candidate line, so two documents can share one section.
  const std::size_t last = std::min(lines.size() - 1, header + static_cast<std::size_t>(format.maxLines));
  boost::smatch groups;
  for (std::size_t line = header + 1; line <= last; ++line) {
    if (!boost::regex_match(lines.begin(line), lines.end(line), groups, format.dateLine)) continue;
    const greg::date day =
        makeDate(groups.str(format.yearGroup), groups.str(format.monthGroup), groups.str(format.dayGroup));
    if (day.is_not_a_date()) continue;
    writeMarkerLine(day, output);
    for (std::size_t copied = header; copied <= line; ++copied) lines.write(copied, output);
    return line - header + 1;
  }
  return 0;
}
