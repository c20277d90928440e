/*
 * Stems a text word by word, passing each result on through the cycle that read it.
 */
#include "tessel/engine/PorterFilter.h"

#include <string>

#include "tessel/engine/WordCycle.h"
#include "utils/StringFunc.h"

PorterFilter::PorterFilter() {}

PorterFilter::~PorterFilter() {}

void PorterFilter::filter(std::istream& in, std::ostream& out) {
  WordCycle cycle(in, out);
  std::string word;
  while (cycle.next(word)) {
    // An empty word writes nothing itself, yet the space below still follows.
    if (!word.empty()) {
      if (word == SENTENCE_MARK) {
        cycle.write(word);
      } else {
        cycle.write(stemmer.stem(word));
      }
    }
    cycle.write(' ');
  }
  cycle.finish();
}
