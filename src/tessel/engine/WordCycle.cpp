/*
 * Splits the input into whitespace runs, copied to the output as they stand, and words, left to
 * the caller to treat and write. The inline next serves words that end inside the current block;
 * nextAcrossBlocks takes the rest. All turns share the flag over; skipByteOrderMark belongs before
 * the first turn and finish after the last.
 */
#include "tessel/engine/WordCycle.h"

#include <array>

namespace {

// C-locale whitespace: space, tab, line feed, vertical tab, form feed and
// carriage return; no byte from 0x80 up.
const std::array<bool, 256> kSpace = [] {
  std::array<bool, 256> table{};
  for (int c = 0x09; c <= 0x0D; ++c) {
    table[static_cast<std::size_t>(c)] = true;
  }
  table[0x20] = true;
  return table;
}();

inline bool isSpace(char c) { return kSpace[static_cast<unsigned char>(c)]; }

}  // namespace

WordCycle::WordCycle(std::istream& in, std::ostream& out) : in(in), source(in), sink(out), over(!in.good()) {}

void WordCycle::skipByteOrderMark() {
  if (over) {
    return;
  }
  // One read may bring fewer than three bytes. An input of one or two bytes in all stays as text.
  while (source.end() - source.begin() < 3 && source.readMore()) {
  }
  if (source.begin() == source.end()) {
    over = true;
    return;
  }
  if (source.end() - source.begin() >= 3 && std::string(source.begin(), 3) == "\xEF\xBB\xBF") {
    source.consume(source.begin() + 3);
  }
}

bool WordCycle::next(std::string& word) {
  const char* begin = nullptr;
  const char* end = nullptr;
  bool more = next(begin, end);
  word.assign(begin, end);
  return more;
}

bool WordCycle::nextAcrossBlocks(const char*& begin, const char*& end) {
  begin = end = nullptr;
  if (over) {
    return false;
  }
  for (;;) {
    const char* p = source.begin();
    const char* stop = source.end();
    const char* run = p;
    while (run < stop && isSpace(*run)) {
      ++run;
    }
    if (run > p) {
      sink.write(p, static_cast<std::size_t>(run - p));
      source.consume(run);
    }
    if (run < stop) {
      break;
    }
    if (!source.readMore()) {
      // The input ended after the whitespace: the word read there is empty.
      over = true;
      return true;
    }
  }
  // An offset, not a pointer, because begin() is asked anew after each readMore: with "ab" ending
  // one block and "c " following, the scan resumes at 2 and stops at 3.
  std::size_t scanned = 0;
  for (;;) {
    const char* p = source.begin() + scanned;
    const char* stop = source.end();
    while (p < stop && !isSpace(*p)) {
      ++p;
    }
    scanned = static_cast<std::size_t>(p - source.begin());
    if (p < stop) {
      break;
    }
    if (!source.readMore()) {
      // The input's end closes this word too; the next turn returns false.
      over = true;
      break;
    }
  }
  begin = source.begin();
  end = begin + scanned;
  source.consume(end);
  return true;
}

void WordCycle::finish() {
  sink.flush();
  over = true;
  in.setstate(std::ios::eofbit);
}
