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

// The same classes for the run loop, which also sees the whitespace that
// separates the words.
const unsigned kRunSpace = 1;
const unsigned kRunTrim = 2;
const unsigned kRunDrop = 4;

const std::array<std::uint8_t, 256> kRunClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    char byte = static_cast<char>(c);
    std::uint8_t cls = 0;
    if (corvane::isSpaceByte(byte)) {
      cls |= kRunSpace;
    }
    if ((kClass[static_cast<std::size_t>(c)] & kTrim) != 0) {
      cls |= kRunTrim;
    }
    if ((kClass[static_cast<std::size_t>(c)] & kDrop) != 0) {
      cls |= kRunDrop;
    }
    table[static_cast<std::size_t>(c)] = cls;
  }
  return table;
}();

// The most input bytes one run loop treats: each may give two output bytes
// (a word's closing space and the whitespace byte itself).
const std::size_t kRunSize = corvane::ByteSink::kMaxRoom / 2;

// Treats [p, stop), which starts at a word's start or in whitespace and ends
// with a whitespace byte, without a branch per byte or per word: every byte
// is written, and the write position then moves on or stays. A word's
// trailing punctuation is taken back when the whitespace after it comes, as
// the position falls back to the end of its last kept letter.
char* filterRun(const char* p, const char* stop, char* out) {
  char* coreEnd = out;
  unsigned seen = 0;  // a byte that is not trimmed was met in this word
  for (; p < stop; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    unsigned cls = kRunClass[c];
    unsigned space = cls & kRunSpace;
    unsigned trim = (cls >> 1) & 1;
    unsigned drop = (cls >> 2) & 1;
    char* base = space != 0 ? coreEnd : out;
    unsigned closing = space & seen;
    base[0] = ' ';
    base[closing] = kLower[c];
    unsigned advance = space | ((drop ^ 1) & (seen | (trim ^ 1)));
    out = base + closing + advance;
    seen = (seen | (trim ^ 1)) & (space ^ 1);
    coreEnd = (space | (trim ^ 1)) != 0 ? out : coreEnd;
  }
  return out;
}

}  // namespace

WordFilter::WordFilter() {}

WordFilter::~WordFilter() {}

void WordFilter::filter(std::istream& in, std::ostream& out) {
  WordCycle cycle(in, out);
  cycle.skipByteOrderMark();
  const char* begin;
  const char* end;
  for (;;) {
    // Whole runs of words in the block, up to the last whitespace byte in
    // reach, go through the run loop; the word after them, which may go on
    // in the next block, takes the word-wise way.
    const char* run;
    const char* stop;
    cycle.unread(run, stop);
    const char* last = stop - run > static_cast<std::ptrdiff_t>(kRunSize) ? run + kRunSize : stop;
    while (last > run && !corvane::isSpaceByte(last[-1])) {
      --last;
    }
    if (last > run) {
      char* target = cycle.room(2 * static_cast<std::size_t>(last - run));
      cycle.commit(filterRun(run, last, target));
      cycle.consume(last);
      continue;
    }
    if (!cycle.next(begin, end)) {
      break;
    }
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
