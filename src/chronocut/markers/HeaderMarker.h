// The date marker for collections of documents that each open with a header
// line and carry their date on a line a few lines below it: a count header
// ("36 of 1164 documents") with an indented date line, or a rule of equals
// signs with a line that ends in a source, a hyphen and the date. Each header
// whose date line is found gets a marker line before it.
#ifndef CORVANE_CHRONOCUT_MARKERS_HEADERMARKER_H
#define CORVANE_CHRONOCUT_MARKERS_HEADERMARKER_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <vector>

#include <boost/regex.hpp>

#include "chronocut/markers/DateMarker.h"

class TextLines;

// One way of recognising a document start. Both patterns must match a whole
// line; the date line's groups hold the day, month and year.
struct HeaderFormat {
  boost::regex headerLine;
  boost::regex dateLine;
  int maxLines;  // lines after the header searched for the date line
  int dayGroup;
  int monthGroup;
  int yearGroup;
};

class HeaderMarker : public DateMarker {
 public:
  // The range checks of DateMarker, then the two formats in try order.
  HeaderMarker(boost::gregorian::date startDate, boost::gregorian::date endDate, int periodUnit,
               int periodLength);
  ~HeaderMarker() override;

  // Copies every line, each ended by a line feed; a header whose date line
  // is found is preceded by the date's marker line. A text that ends with a
  // line feed thus gains one more, as does one whose last line has none.
  void mark(std::istream& input, std::ostream& output) const override;

  const std::vector<HeaderFormat>& getFormats() const { return formats_; }

 private:
  // When line `header` opens a dated document of this format, writes the
  // marker line, the header and every line up to the date line, and returns
  // how many lines it wrote; else writes nothing and returns 0.
  std::size_t tryFormat(const HeaderFormat& format, const TextLines& lines, std::size_t header,
                        std::ostream& output) const;

  std::vector<HeaderFormat> formats_;
};

#endif
