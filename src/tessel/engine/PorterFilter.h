// Word-level filter of Tessel's chain that replaces every word by its Porter
// stem; the sentence mark passes unchanged.
#ifndef CORVANE_TESSEL_ENGINE_PORTERFILTER_H
#define CORVANE_TESSEL_ENGINE_PORTERFILTER_H

#include <istream>
#include <ostream>

#include "streamfilters/StreamFilter.h"
#include "tessel/engine/PorterStemmer.h"

class PorterFilter : public StreamFilter {
 public:
  PorterFilter();
  ~PorterFilter() override;

  void filter(std::istream& in, std::ostream& out) override;

 private:
  // One stemmer for every word of every text: its buffer is reused.
  PorterStemmer stemmer;
};

#endif
