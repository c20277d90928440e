/*
 * Computes CRC-32C with one of two interchangeable loops, one on tables and one on the processor's
 * instruction. Both work on the inverted value; the public functions invert it on the way in and
 * out, so a result can be passed back as crc to go on with the next bytes. The choice of loop is
 * made once, on the first call of crc32c.
 */
#include "utils/Crc32c.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <nmmintrin.h>
#define CORVANE_CRC32C_SSE42 1
#endif

namespace corvane {

namespace {

// The reflected polynomial of CRC-32C.
const std::uint32_t kPolynomial = 0x82F63B78u;

// Eight tables, so that the loop takes eight bytes a step where the words
// are little-endian: table k gives the CRC of a byte followed by k zero
// bytes.
struct Tables {
  std::uint32_t slice[8][256];
  Tables() {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      std::uint32_t crc = byte;
      // The lowest bit leaves first. Byte 0x80 is shifted down to 1 in seven rounds and the eighth
      // leaves the polynomial itself, so slice[0][0x80] is 0x82F63B78.
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? kPolynomial : 0);
      slice[0][byte] = crc;
    }
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      // Each table is the one before it taken through one more zero byte, which needs slice[0]
      // complete.
      for (int k = 1; k < 8; ++k) slice[k][byte] = (slice[k - 1][byte] >> 8) ^ slice[0][slice[k - 1][byte] & 0xFF];
    }
  }
};

std::uint32_t byTables(const unsigned char* in, std::size_t size, std::uint32_t crc) {
  static const Tables tables;
  const auto& t = tables.slice;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (; size >= 8; size -= 8, in += 8) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, in, 4);
    std::memcpy(&high, in + 4, 4);
    // The running value covers the first four bytes only. The byte at in[0] has seven more after
    // it in this step and so uses t[7]; in[7] has none and uses t[0].
    low ^= crc;
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
#endif
  for (; size > 0; --size) crc = (crc >> 8) ^ t[0][(crc ^ *in++) & 0xFF];
  return crc;
}

#ifdef CORVANE_CRC32C_SSE42
// Built for SSE4.2 whatever the rest is built for, so it may be called only once hasInstruction
// has said yes.
__attribute__((target("sse4.2"))) std::uint32_t byInstruction(const unsigned char* in, std::size_t size,
                                                               std::uint32_t crc) {
#if defined(__x86_64__)
  std::uint64_t wide = crc;
  for (; size >= 8; size -= 8, in += 8) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    wide = _mm_crc32_u64(wide, word);
  }
  crc = static_cast<std::uint32_t>(wide);
#endif
  for (; size > 0; --size) crc = _mm_crc32_u8(crc, *in++);
  return crc;
}

bool hasInstruction() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.2");
}
#endif

}  // namespace

std::uint32_t crc32c(const void* data, std::size_t size, std::uint32_t crc) {
  const unsigned char* in = static_cast<const unsigned char*>(data);
  crc = ~crc;
#ifdef CORVANE_CRC32C_SSE42
  static const bool instruction = hasInstruction();
  if (instruction) return ~byInstruction(in, size, crc);
#endif
  return ~byTables(in, size, crc);
}

std::uint32_t crc32cByTables(const void* data, std::size_t size, std::uint32_t crc) {
  return ~byTables(static_cast<const unsigned char*>(data), size, ~crc);
}

}  // namespace corvane
