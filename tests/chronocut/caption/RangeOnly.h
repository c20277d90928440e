// A date marker with the period logic alone and no text format, for the
// checks of period cutting and of the select list.
#ifndef CORVANE_TESTS_CHRONOCUT_CAPTION_RANGEONLY_H
#define CORVANE_TESTS_CHRONOCUT_CAPTION_RANGEONLY_H

#include <istream>
#include <ostream>

#include "chronocut/markers/DateMarker.h"

class RangeOnly : public DateMarker {
 public:
  using DateMarker::DateMarker;
  void mark(std::istream&, std::ostream&) const override {}
};

#endif
