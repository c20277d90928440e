// The one UTF-8 decoder of the suite, and the pieces of it that the readers
// which scan whole blocks of bytes need: what a lead byte opens, where a unit
// (a lead byte and the continuation bytes after it) ends, and where the
// complete units of a block end.
#ifndef CORVANE_UTILS_UTF8UNIT_H
#define CORVANE_UTILS_UTF8UNIT_H

#include <cstddef>

#include "utils/ByteClass.h"

namespace corvane {

// What a lead byte opens: a character of `length` bytes (0 when the byte
// cannot open one: a continuation byte, C0, C1 or F5 and up) whose second
// byte lies in [low, high]. The narrowed bounds after E0, ED, F0 and F4 rule
// out overlong forms, surrogates and values above U+10FFFF, so a sequence
// that keeps to them is well-formed.
struct Utf8Lead {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

inline Utf8Lead utf8Lead(unsigned char lead) {
  if (lead < 0x80) return {1, 0x80, 0xBF};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Whether the byte at position `index` (1 or more) of a character opened by
// `lead` may stand there.
inline bool fitsUtf8Lead(const Utf8Lead& lead, std::size_t index, unsigned char byte) {
  return index == 1 ? byte >= lead.low && byte <= lead.high : isContinuationByte(static_cast<char>(byte));
}

// The code point of exactly one character given as `size` bytes; false (and
// codePoint untouched) when they are not one well-formed UTF-8 character: a
// wrong length for the lead byte, a byte out of place, an overlong form, a
// surrogate or a value beyond U+10FFFF.
inline bool decodeUtf8Unit(const unsigned char* unit, std::size_t size, unsigned int& codePoint) {
  if (size == 0) return false;
  const Utf8Lead lead = utf8Lead(unit[0]);
  if (lead.length != size) return false;
  if (size == 1) {
    codePoint = unit[0];
    return true;
  }
  unsigned int result = unit[0] & (0x7Fu >> size);
  for (std::size_t i = 1; i < size; ++i) {
    if (!fitsUtf8Lead(lead, i, unit[i])) return false;
    result = result * 64 + (unit[i] - 0x80u);
  }
  codePoint = result;
  return true;
}

// The end of the unit that starts at p (p < end): the lead byte and every
// continuation byte after it, however many, as the character readers take a
// character.
inline const unsigned char* utf8UnitEnd(const unsigned char* p, const unsigned char* end) {
  ++p;
  while (p < end && isContinuationByte(static_cast<char>(*p))) ++p;
  return p;
}

// Where the complete units of [begin, end) end: at the start of the last
// unit, which may go on in the next block, unless the input has ended.
inline const char* completeUtf8Units(const char* begin, const char* end, bool ended) {
  if (ended) return end;
  const char* p = end;
  while (p > begin && isContinuationByte(p[-1])) --p;
  return p > begin ? p - 1 : begin;
}

// The end of the run of bytes from p up to limit that `plain` marks as
// standing for themselves, short of a last byte that continuation bytes
// follow (within end): that byte opens a unit of its own.
template <class PlainTable>
inline const unsigned char* plainRunEnd(const unsigned char* p, const unsigned char* limit,
                                        const unsigned char* end, const PlainTable& plain) {
  const unsigned char* run = p;
  while (run < limit && plain[*run]) ++run;
  if (run < end && run > p && isContinuationByte(static_cast<char>(*run))) --run;
  return run;
}

}  // namespace corvane

#endif
