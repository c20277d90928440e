// Character-level filter of Tessel's chain that removes punctuation: ASCII
// punctuation but '_', a few Latin-1 marks and the general punctuation block
// U+2000 to U+206F. '-' and '/' either stay or become a replacement text,
// which decides whether compound words stay, split or join.
#ifndef CORVANE_TESSEL_ENGINE_PUNCTUATIONFILTER_H
#define CORVANE_TESSEL_ENGINE_PUNCTUATIONFILTER_H

#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/StreamFilter.h"

class PunctuationFilter : public StreamFilter {
 public:
  // What becomes of compound words, whose parts '-' and '/' hold together:
  // they stay as they are, split into their parts, or join into one word.
  enum class Compounds { Keep, Separate, Combine };

  explicit PunctuationFilter(Compounds compounds);
  // Keep mode: '-' and '/' stay in the text.
  PunctuationFilter();
  // '-' and '/' become the replacement ("" joins compounds, " " splits them).
  explicit PunctuationFilter(std::string replacement);
  ~PunctuationFilter() override;

  void filter(std::istream& in, std::ostream& out) override;

 private:
  bool keep;
  std::string replacement;
};

#endif
