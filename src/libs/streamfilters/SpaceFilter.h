// Normalises the blanks of a UTF-8 text after the other filters: one space
// for each run of spaces and tabs, no blanks at the start of the text or of a
// line, at most one blank line, and the sentence mark as a token of its own.
#ifndef CORVANE_STREAMFILTERS_SPACEFILTER_H
#define CORVANE_STREAMFILTERS_SPACEFILTER_H

#include <istream>
#include <ostream>

#include "streamfilters/StreamFilter.h"

class SpaceFilter : public StreamFilter {
 public:
  SpaceFilter() {}

  void filter(std::istream& in, std::ostream& out) override;
};

#endif
