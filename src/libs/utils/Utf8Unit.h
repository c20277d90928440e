// UTF-8 characters inside a block of bytes, for the filters that scan whole
// blocks: where the last complete character of a block ends, and the code
// point of one character that has already been cut out.
#ifndef CORVANE_UTILS_UTF8UNIT_H
#define CORVANE_UTILS_UTF8UNIT_H

#include <cstddef>

#include "utils/ByteClass.h"

namespace corvane {

// Where the complete characters of [begin, end) end: at the start of the last
// character, which may go on in the next block, unless the input has ended.
inline const char* completeUtf8Units(const char* begin, const char* end, bool ended) {
  if (ended) return end;
  const char* p = end;
  while (p > begin && isContinuationByte(p[-1])) --p;
  return p > begin ? p - 1 : begin;
}

// The code point of a character given as a lead byte followed only by
// continuation bytes; false when it is not well-formed UTF-8 (wrong length for
// its lead byte, overlong, a surrogate or beyond U+10FFFF).
inline bool decodeUtf8Unit(const unsigned char* unit, std::size_t size, unsigned int& codePoint) {
  const unsigned char lead = unit[0];
  std::size_t expected;
  unsigned int result;
  if (lead < 0x80) {
    expected = 1;
    result = lead;
  } else if (lead < 0xC0) {
    return false;
  } else if (lead < 0xE0) {
    expected = 2;
    result = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    expected = 3;
    result = lead & 0x0Fu;
  } else if (lead < 0xF8) {
    expected = 4;
    result = lead & 0x07u;
  } else {
    return false;
  }
  if (size != expected) return false;
  for (std::size_t i = 1; i < size; ++i) result = result * 64 + (unit[i] - 0x80u);
  if ((size == 2 && result < 0x80) || (size == 3 && (result < 0x800 || (result >= 0xD800 && result <= 0xDFFF))) ||
      (size == 4 && (result < 0x10000 || result > 0x10FFFF))) {
    return false;
  }
  codePoint = result;
  return true;
}

}  // namespace corvane

#endif
