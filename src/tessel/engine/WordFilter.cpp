#include "tessel/engine/WordFilter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "tessel/engine/WordCycle.h"
#include "utils/ByteClass.h"

namespace {

// What happens to a byte of a word: dropped control bytes, punctuation cut
// from either end, and the byte written in its place (ASCII letters
// lower-cased). Multi-byte characters pass untouched.
const std::uint8_t kDrop = 1;
const std::uint8_t kTrim = 2;

const std::array<std::uint8_t, 256> kClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    char byte = static_cast<char>(c);
    std::uint8_t cls = 0;
    if (corvane::isUnprintableByte(byte)) {
      cls |= kDrop | kTrim;
    }
    if (corvane::isPunctByte(byte) || corvane::isSpaceByte(byte)) {
      cls |= kTrim;
    }
    table[static_cast<std::size_t>(c)] = cls;
  }
  return table;
}();

const std::array<char, 256> kLower = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    char byte = static_cast<char>(c);
    table[static_cast<std::size_t>(c)] = corvane::isUpperByte(byte) ? static_cast<char>(c + 0x20) : byte;
  }
  return table;
}();

inline std::uint8_t classOf(char c) { return kClass[static_cast<unsigned char>(c)]; }

}  // namespace

WordFilter::WordFilter() {}

WordFilter::~WordFilter() {}

void WordFilter::filter(std::istream& in, std::ostream& out) {
  WordCycle cycle(in, out);
  cycle.skipByteOrderMark();
  const char* begin;
  const char* end;
  while (cycle.next(begin, end)) {
    // Control bytes vanish and punctuation is trimmed from the ends of what
    // remains: together, every control or punctuation byte at either end
    // goes, and control bytes inside. The sentence mark, all bytes from 0x80
    // up, passes unchanged.
    while (begin < end && (classOf(*begin) & kTrim) != 0) {
      ++begin;
    }
    while (end > begin && (classOf(end[-1]) & kTrim) != 0) {
      --end;
    }
    if (begin == end) {
      continue;
    }
    while (begin < end) {
      std::size_t piece = std::min(static_cast<std::size_t>(end - begin), corvane::ByteSink::kMaxRoom - 1);
      char* target = cycle.room(piece + 1);
      for (const char* stop = begin + piece; begin < stop; ++begin) {
        char c = *begin;
        *target = kLower[static_cast<unsigned char>(c)];
        target += (classOf(c) & kDrop) == 0 ? 1 : 0;
      }
      if (begin == end) {
        *target++ = ' ';
      }
      cycle.commit(target);
    }
  }
  cycle.finish();
}
