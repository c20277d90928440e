#include "tessel/engine/WordFilter.h"

#include <string>

#include "tessel/engine/WordCycle.h"
#include "utils/StringFunc.h"

WordFilter::WordFilter() {}

WordFilter::~WordFilter() {}

void WordFilter::filter(std::istream& in, std::ostream& out) {
  WordCycle cycle(in, out);
  cycle.skipByteOrderMark();
  std::string word;
  while (cycle.next(word)) {
    if (word == SENTENCE_MARK) {
      cycle.write(word);
      cycle.write(' ');
      continue;
    }
    // Only ASCII bytes change: multi-byte characters pass untouched.
    removeUnprintableRef(word);
    toLowerCaseRef(word);
    trimPunctRef(word);
    if (!word.empty()) {
      cycle.write(word);
      cycle.write(' ');
    }
  }
  cycle.finish();
}
