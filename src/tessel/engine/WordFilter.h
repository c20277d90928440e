// First word-level filter of Tessel's chain: lower-cases the ASCII letters of
// every word, removes its control bytes and trims punctuation from both ends;
// words that become empty vanish, the sentence mark passes unchanged.
#ifndef CORVANE_TESSEL_ENGINE_WORDFILTER_H
#define CORVANE_TESSEL_ENGINE_WORDFILTER_H

#include <istream>
#include <ostream>

#include "streamfilters/StreamFilter.h"

class WordFilter : public StreamFilter {
 public:
  WordFilter();
  ~WordFilter() override;

  void filter(std::istream& in, std::ostream& out) override;
};

#endif
