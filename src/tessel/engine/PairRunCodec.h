// The form of the pair counts in a run file. A run is a row of blocks, each
// an eight-byte header and whole records: the header holds the CRC-32C of
// the rest of the block (from the header's second half on), then the number
// of record bytes, both four bytes little-endian. Records come in ascending
// key order, each its source's step from the record before (in the run, not
// only in its block), its target (the step from the target before when the
// source is the same) and its weight, all as variable-length integers of
// seven bits a byte. A weight that is a whole number below 2^52, as every
// weight of constant links is, takes the number twice over; any other weight
// takes a 1 and its eight bytes, so a weight reads back exactly as it was
// written. What is read is decoded within its block and checked: bytes the
// disk gave back changed, a record past its block's end or a word beyond
// those counted are damage, never a pair.
#ifndef CORVANE_TESSEL_ENGINE_PAIRRUNCODEC_H
#define CORVANE_TESSEL_ENGINE_PAIRRUNCODEC_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tessel/engine/PairCount.h"
#include "utils/Crc32c.h"

namespace pairrun {

// The most bytes one record takes: three numbers of up to ten bytes and a
// weight's eight.
const std::size_t kMostRecordBytes = 38;

// A block's header, and the most record bytes a block holds: a writer ends
// its block once the records reach kBlockFill bytes.
const std::size_t kBlockHeaderBytes = 8;
const std::size_t kBlockFill = 4096 - kBlockHeaderBytes - kMostRecordBytes;
const std::size_t kMostBlockRecordBytes = kBlockFill - 1 + kMostRecordBytes;
const std::size_t kMostBlockBytes = kBlockHeaderBytes + kMostBlockRecordBytes;

inline char* putNumber(char* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>(static_cast<unsigned char>(value) | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

// nullptr when the number does not end before `end` or within ten bytes.
inline const char* getNumber(const char* in, const char* end, std::uint64_t& value) {
  std::uint64_t result = 0;
  for (unsigned shift = 0; in != end && shift < 64; shift += 7) {
    const unsigned char byte = static_cast<unsigned char>(*in++);
    result |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) {
      value = result;
      return in;
    }
  }
  return nullptr;
}

// Writes `pair`, which follows the record with key `previous` (0 before the
// first); returns the end of what it wrote.
inline char* encode(char* out, std::uint64_t previous, const PairCount& pair) {
  const std::uint64_t sourceStep = pairSource(pair.key) - pairSource(previous);
  out = putNumber(out, sourceStep);
  out = putNumber(out, sourceStep == 0 ? pairTarget(pair.key) - pairTarget(previous) : pairTarget(pair.key));
  const double weight = pair.weight;
  if (weight >= 0.0 && weight < 4503599627370496.0 && weight == static_cast<double>(static_cast<std::uint64_t>(weight))) {
    return putNumber(out, static_cast<std::uint64_t>(weight) << 1);
  }
  out = putNumber(out, 1);
  std::memcpy(out, &weight, sizeof weight);
  return out + sizeof weight;
}

// Reads the record at `in` that follows the one with key `previous`; its
// bytes must end by `end` and its words be below `words`. Returns the end
// of the record, or nullptr when it is not one. A record read has a key no
// less than `previous`, equal only when both its steps are 0.
inline const char* decode(const char* in, const char* end, std::uint64_t previous, std::uint64_t words,
                          PairCount& pair) {
  std::uint64_t sourceStep = 0;
  std::uint64_t target = 0;
  std::uint64_t weight = 0;
  if ((in = getNumber(in, end, sourceStep)) == nullptr || (in = getNumber(in, end, target)) == nullptr) return nullptr;
  const std::uint64_t source = pairSource(previous) + sourceStep;
  if (sourceStep >= words || source >= words) return nullptr;
  if (sourceStep == 0) {
    if (target >= words) return nullptr;
    target += pairTarget(previous);
  }
  if (target >= words || (in = getNumber(in, end, weight)) == nullptr) return nullptr;
  pair.key = pairKey(static_cast<std::uint32_t>(source), static_cast<std::uint32_t>(target));
  if (weight & 1) {
    if (static_cast<std::size_t>(end - in) < sizeof pair.weight) return nullptr;
    std::memcpy(&pair.weight, in, sizeof pair.weight);
    return in + sizeof pair.weight;
  }
  pair.weight = static_cast<double>(weight >> 1);
  return in;
}

inline void putWord(char* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<unsigned char>(value >> (8 * i)));
}

inline std::uint32_t getWord(const char* in) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  return value;
}

// Fills in the header of the block at `block`, whose records end at `end`.
inline void sealBlock(char* block, const char* end) {
  putWord(block + 4, static_cast<std::uint32_t>(end - block - kBlockHeaderBytes));
  putWord(block, corvane::crc32c(block + 4, static_cast<std::size_t>(end - block - 4)));
}

// The record bytes the header at `block` gives: 0 when it is not a header a
// writer makes.
inline std::size_t blockRecordBytes(const char* block) {
  const std::uint32_t bytes = getWord(block + 4);
  return bytes == 0 || bytes > kMostBlockRecordBytes ? 0 : bytes;
}

// Whether the block at `block`, of `recordBytes` record bytes, holds what
// was written.
inline bool blockIntact(const char* block, std::size_t recordBytes) {
  return corvane::crc32c(block + 4, 4 + recordBytes) == getWord(block);
}

}  // namespace pairrun

#endif
