// Marks sentence ends: copies its input byte for byte and writes a space and
// a separator after every byte that ends a sentence and at every blank line.
// Works on single bytes; bytes from 0x80 up are ordinary text.
#ifndef CORVANE_STREAMFILTERS_SENTENCEFILTER_H
#define CORVANE_STREAMFILTERS_SENTENCEFILTER_H

#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/StreamFilter.h"

class SentenceFilter : public StreamFilter {
 public:
  // The separator may be empty: a sentence end then gets a space only.
  explicit SentenceFilter(std::string separator);

  // in and out must be good. A sentence end depends on the bytes before it,
  // back to the beginning of the stream, so an input that does not stand at
  // its start must be seekable.
  void filter(std::istream& in, std::ostream& out) override;

 private:
  std::string separator;
};

#endif
