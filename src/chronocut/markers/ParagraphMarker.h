// The date marker for texts whose paragraphs (non-empty lines) each name
// their own date somewhere in their words. Every paragraph gets a marker
// line: the period of the earliest readable date in it, or "@@UNKNOWN".
#ifndef CORVANE_CHRONOCUT_MARKERS_PARAGRAPHMARKER_H
#define CORVANE_CHRONOCUT_MARKERS_PARAGRAPHMARKER_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <boost/regex.hpp>

#include "chronocut/markers/DateMarker.h"

// One written form of a date, searched anywhere in a paragraph.
struct DateFormat {
  boost::regex pattern;
  int dayGroup;
  int monthGroup;
  int yearGroup;
};

class ParagraphMarker : public DateMarker {
 public:
  // The range checks of DateMarker, then the eleven formats in try order.
  ParagraphMarker(boost::gregorian::date startDate, boost::gregorian::date endDate, int periodUnit,
                  int periodLength);
  ~ParagraphMarker() override;

  // Copies every paragraph after its marker line; empty lines between and
  // after paragraphs are kept, the empty rest after a final line feed is not.
  void mark(std::istream& input, std::ostream& output) const override;

  // The earliest readable date of the paragraph over all formats (each
  // format giving its first readable date) and where its match starts; on
  // equal positions the earlier format wins. False when there is none.
  bool findEarliestDate(const std::string& paragraph, boost::gregorian::date& day,
                        std::size_t& position) const;

  const std::vector<DateFormat>& getFormats() const { return formats_; }

 private:
  bool markDated(const std::string& line, std::ostream& output) const;
  bool markUnknown(const std::string& line, std::ostream& output) const;
  // The first match of the format that makes a real date. A rejected match
  // is skipped whole: the search goes on from its end, which then counts as
  // the start of the text.
  bool findDate(const std::string& line, const DateFormat& format, boost::gregorian::date& day,
                boost::smatch& match) const;

  std::vector<DateFormat> formats_;
};

#endif
