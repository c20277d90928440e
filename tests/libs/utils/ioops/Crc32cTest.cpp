// Checks of the CRC-32C: the standard check value, and every length and
// alignment from the processor's instruction and from the tables alike
// against a bit-at-a-time reference, whole and in two pieces.
#include <boost/test/unit_test.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "utils/Crc32c.h"

namespace {

// The register starts with all bits set and is inverted at the end, so an empty input gives 0.
// Each byte enters at the low end and is shifted out bit by bit, with the bit-reversed CRC-32C
// polynomial applied for each 1 that leaves.
std::uint32_t bitwise(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0x82F63B78u : 0);
  }
  return ~crc;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(crc32c)

BOOST_AUTO_TEST_CASE(the_check_value) {
  BOOST_TEST(corvane::crc32c("123456789", 9) == 0xE3069283u);
  BOOST_TEST(corvane::crc32cByTables("123456789", 9) == 0xE3069283u);
  BOOST_TEST(corvane::crc32c("", 0) == 0u);
}

BOOST_AUTO_TEST_CASE(every_length_and_alignment_as_the_reference) {
  std::vector<unsigned char> bytes(300);
  std::uint32_t seed = 54;
  for (unsigned char& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after few steps, so a higher byte is taken.
    byte = static_cast<unsigned char>(seed >> 16);
  }
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t size = 0; offset + size <= 200; ++size) {
      const unsigned char* data = bytes.data() + offset;
      const std::uint32_t want = bitwise(data, size);
      BOOST_TEST(corvane::crc32c(data, size) == want, "offset " << offset << ", size " << size);
      BOOST_TEST(corvane::crc32cByTables(data, size) == want, "offset " << offset << ", size " << size);
      // Of 100 bytes the first piece takes 33, and its checksum is passed on as the start for the
      // other 67. Below 3 bytes it is empty, and its checksum 0 must work as a start value.
      const std::size_t half = size / 3;
      BOOST_TEST(corvane::crc32c(data + half, size - half, corvane::crc32c(data, half)) == want);
      BOOST_TEST(corvane::crc32cByTables(data + half, size - half, corvane::crc32cByTables(data, half)) == want);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
