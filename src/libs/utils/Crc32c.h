// The CRC-32C (Castagnoli) of a range of bytes: the check that scratch data
// written to disk carries, so that bytes the disk hands back changed are
// noticed. Runs on the processor's crc32 instruction where it has one (found
// at run time), else on tables; both give the same value.
#ifndef CORVANE_UTILS_CRC32C_H
#define CORVANE_UTILS_CRC32C_H

#include <cstddef>
#include <cstdint>

namespace corvane {

// The CRC of the bytes; `crc` the value of the bytes before them, to go on
// from (0 for none).
std::uint32_t crc32c(const void* data, std::size_t size, std::uint32_t crc = 0);

// The same on tables alone, as crc32c runs on a processor without the
// instruction.
std::uint32_t crc32cByTables(const void* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace corvane

#endif
