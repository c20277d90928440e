#include "vantor/engine/UniformShuffle.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "exceptions/Assert.h"

namespace {

std::uint64_t rotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// Spreads one seed over the generator's state. Its outputs for successive
// counters differ, so the state is never all zeros, which the generator
// could not leave.
std::uint64_t splitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

UniformShuffle::UniformShuffle() { seed(timeSeed()); }

UniformShuffle::UniformShuffle(std::uint64_t value) { seed(value); }

void UniformShuffle::seed(std::uint64_t value) {
  for (std::uint64_t& word : state) word = splitMix(value);
  hasSpare = false;
}

std::uint64_t UniformShuffle::timeSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

inline std::uint64_t UniformShuffle::next64() {
  const std::uint64_t result = rotateLeft(state[1] * 5, 7) * 9;
  const std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = rotateLeft(state[3], 45);
  return result;
}

inline std::uint32_t UniformShuffle::next32() {
  if (hasSpare) {
    hasSpare = false;
    return static_cast<std::uint32_t>(spare);
  }
  spare = next64();
  hasSpare = true;
  return static_cast<std::uint32_t>(spare >> 32);
}

// Multiply-and-shift maps a draw onto [0, bound); the few draws that would
// make some values one count more likely than others are drawn again, so
// every value is exactly equally likely. The mapping is ours, so a seed
// gives the same permutations with any standard library.
inline std::uint32_t UniformShuffle::below32(std::uint32_t bound) {
  std::uint64_t product = static_cast<std::uint64_t>(next32()) * bound;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(next32()) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

std::uint64_t UniformShuffle::below64(std::uint64_t bound) {
  unsigned __int128 product = static_cast<unsigned __int128>(next64()) * bound;
  std::uint64_t low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(next64()) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

inline std::uint64_t UniformShuffle::draw(std::uint64_t bound) {
  if (bound <= 0xffffffffULL) return below32(static_cast<std::uint32_t>(bound));
  return below64(bound);
}

std::uint64_t UniformShuffle::below(std::uint64_t bound) {
  CORVANE_ASSERT(bound > 0);
  return draw(bound);
}

void UniformShuffle::shuffle(std::vector<double>& list) {
  // The partners of a batch of swaps depend on the generator alone, so they
  // are drawn first and their places fetched into the cache together; the
  // swaps then run in the same order as one by one, with the same result.
  const std::size_t kBatch = 64;
  std::size_t partner[kBatch];
  double* const data = list.data();
  std::size_t i = list.size();
  while (i > 1) {
    const std::size_t count = std::min(kBatch, i - 1);
    for (std::size_t k = 0; k < count; ++k) {
      partner[k] = static_cast<std::size_t>(draw(i - k));
      __builtin_prefetch(data + partner[k], 1);
    }
    for (std::size_t k = 0; k < count; ++k) std::swap(data[i - k - 1], data[partner[k]]);
    i -= count;
  }
}
