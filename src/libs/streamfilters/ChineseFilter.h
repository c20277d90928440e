// Prepares text written without spaces between words for a counter that
// splits at spaces: every character from U+0080 up becomes a token of its
// own, U+3002 becomes an ASCII full stop and U+FF0C disappears.
#ifndef CORVANE_STREAMFILTERS_CHINESEFILTER_H
#define CORVANE_STREAMFILTERS_CHINESEFILTER_H

#include <istream>
#include <ostream>

#include "streamfilters/StreamFilter.h"

class ChineseFilter : public StreamFilter {
 public:
  ChineseFilter() {}

  void filter(std::istream& in, std::ostream& out) override;
};

#endif
