// Byte classes of plain ASCII text, looked up in one fixed 256-entry table.
// Every string function and filter classifies bytes through here, never through
// <cctype>: the process locale (a Java host may set one) must not change a result.
#ifndef CORVANE_UTILS_BYTECLASS_H
#define CORVANE_UTILS_BYTECLASS_H

#include <cstdint>

namespace corvane {
namespace byteclass {

enum : std::uint8_t {
  kSpace = 0x01,        // 09-0D and 20
  kPunct = 0x02,        // printable ASCII that is neither letter, digit nor space
  kDigit = 0x04,        // 0-9
  kUpper = 0x08,        // A-Z
  kLower = 0x10,        // a-z
  kTrim = 0x20,         // 00-20: what trimming cuts from both ends
  kUnprintable = 0x40,  // 00-1F: control bytes (DEL is kept)
  kNewline = 0x80,      // 0A, 0C, 0D (not the vertical tab)
};

// Shorthands for the combined entries of the control rows.
enum : std::uint8_t {
  Ctl = kTrim | kUnprintable,
  Wsc = kSpace | kTrim | kUnprintable,
  Nlc = kSpace | kTrim | kUnprintable | kNewline,
  Sp = kSpace | kTrim,
  P = kPunct,
  D = kDigit,
  U = kUpper,
  L = kLower,
};

// Bytes from 80 up belong to no class, so no byte of a multi-byte UTF-8
// character is ever changed or removed by a class test.
inline constexpr std::uint8_t kTable[256] = {
    /* 00 */ Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Wsc, Nlc, Wsc, Nlc, Nlc, Ctl, Ctl,
    /* 10 */ Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl, Ctl,
    /* 20 */ Sp,  P,   P,   P,   P,   P,   P,   P,   P,   P,   P,   P,   P,   P,   P,   P,
    /* 30 */ D,   D,   D,   D,   D,   D,   D,   D,   D,   D,   P,   P,   P,   P,   P,   P,
    /* 40 */ P,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,
    /* 50 */ U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   U,   P,   P,   P,   P,   P,
    /* 60 */ P,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,
    /* 70 */ L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   L,   P,   P,   P,   P,   0,
    /* 80 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 90 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* A0 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* B0 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* C0 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* D0 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* E0 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* F0 */ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};

// True when byte c (taken unsigned) is in any of the classes in mask.
constexpr bool is(char c, std::uint8_t mask) {
  return (kTable[static_cast<unsigned char>(c)] & mask) != 0;
}

}  // namespace byteclass

constexpr bool isSpaceByte(char c) { return byteclass::is(c, byteclass::kSpace); }
constexpr bool isPunctByte(char c) { return byteclass::is(c, byteclass::kPunct); }
constexpr bool isDigitByte(char c) { return byteclass::is(c, byteclass::kDigit); }
constexpr bool isUpperByte(char c) { return byteclass::is(c, byteclass::kUpper); }
constexpr bool isLowerByte(char c) { return byteclass::is(c, byteclass::kLower); }
constexpr bool isAlphaByte(char c) { return byteclass::is(c, byteclass::kUpper | byteclass::kLower); }
constexpr bool isAlnumByte(char c) {
  return byteclass::is(c, byteclass::kUpper | byteclass::kLower | byteclass::kDigit);
}
constexpr bool isTrimByte(char c) { return byteclass::is(c, byteclass::kTrim); }
constexpr bool isUnprintableByte(char c) { return byteclass::is(c, byteclass::kUnprintable); }
constexpr bool isNewlineByte(char c) { return byteclass::is(c, byteclass::kNewline); }
// Continuation bytes 80-BF of a multi-byte UTF-8 character.
constexpr bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace corvane

#endif
