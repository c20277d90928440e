// A pair and the weight summed for it: the slot of the counter's pair table
// and the record of a run file. The key packs the pair's source vertex into
// its upper 32 bits and its target into the lower, so that ascending keys
// are the order in which every output lists pairs.
#ifndef CORVANE_TESSEL_ENGINE_PAIRCOUNT_H
#define CORVANE_TESSEL_ENGINE_PAIRCOUNT_H

#include <cstdint>

struct PairCount {
  std::uint64_t key;
  double weight;
};

inline std::uint64_t pairKey(std::uint32_t source, std::uint32_t target) {
  return (static_cast<std::uint64_t>(source) << 32) | static_cast<std::uint64_t>(target);
}
inline std::uint32_t pairSource(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
inline std::uint32_t pairTarget(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }

#endif
