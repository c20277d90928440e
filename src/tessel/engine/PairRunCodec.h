// The form of the pair counts in a run file: records in ascending key order,
// each its source's step from the record before, its target (the step from
// the target before when the source is the same) and its weight, all as
// variable-length integers of seven bits a byte. A weight that is a whole
// number below 2^52, as every weight of constant links is, takes the number
// twice over; any other weight takes a 1 and its eight bytes, so a weight
// reads back exactly as it was written.
#ifndef CORVANE_TESSEL_ENGINE_PAIRRUNCODEC_H
#define CORVANE_TESSEL_ENGINE_PAIRRUNCODEC_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tessel/engine/PairCount.h"

namespace pairrun {

// The most bytes one record takes: three numbers of up to ten bytes and a
// weight's eight.
const std::size_t kMostRecordBytes = 38;

inline char* putNumber(char* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>(static_cast<unsigned char>(value) | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

inline const char* getNumber(const char* in, std::uint64_t& value) {
  std::uint64_t result = 0;
  unsigned shift = 0;
  for (;;) {
    const unsigned char byte = static_cast<unsigned char>(*in++);
    result |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) break;
    shift += 7;
  }
  value = result;
  return in;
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

// Reads the record that follows the one with key `previous`.
inline const char* decode(const char* in, std::uint64_t previous, PairCount& pair) {
  std::uint64_t sourceStep = 0;
  std::uint64_t target = 0;
  std::uint64_t weight = 0;
  in = getNumber(in, sourceStep);
  in = getNumber(in, target);
  const std::uint32_t source = static_cast<std::uint32_t>(pairSource(previous) + sourceStep);
  if (sourceStep == 0) target += pairTarget(previous);
  pair.key = pairKey(source, static_cast<std::uint32_t>(target));
  in = getNumber(in, weight);
  if (weight & 1) {
    std::memcpy(&pair.weight, in, sizeof pair.weight);
    return in + sizeof pair.weight;
  }
  pair.weight = static_cast<double>(weight >> 1);
  return in;
}

}  // namespace pairrun

#endif
