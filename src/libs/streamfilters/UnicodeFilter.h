// First clean-up of UTF-8 text: drops a leading byte-order mark, turns every
// line end into LF, Unicode spaces into ASCII spaces and full-width ASCII into
// ASCII, removes C1 controls and the soft hyphen, and replaces the specials
// block and ill-formed sequences, counting the ill-formed ones.
#ifndef CORVANE_STREAMFILTERS_UNICODEFILTER_H
#define CORVANE_STREAMFILTERS_UNICODEFILTER_H

#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/StreamFilter.h"

class UnicodeFilter : public StreamFilter {
 public:
  // replacement stands in for U+FFF0-U+FFFF and for every ill-formed unit;
  // it may be empty.
  explicit UnicodeFilter(std::string replacement);

  void filter(std::istream& in, std::ostream& out) override;

  // Ill-formed units replaced since construction or the last reset.
  int getErrorCount() const;
  void resetErrorCount();

 private:
  int errorCount;
  std::string replacement;
};

#endif
