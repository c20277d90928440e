// Random permutations for the permutation test: a Fisher-Yates shuffle of a
// whole list, each of the n! orders equally likely, from a seedable
// generator so that a run can be repeated exactly.
#ifndef CORVANE_VANTOR_ENGINE_UNIFORMSHUFFLE_H
#define CORVANE_VANTOR_ENGINE_UNIFORMSHUFFLE_H

#include <cstdint>
#include <vector>

class UniformShuffle {
 public:
  // Seeded from the current time.
  UniformShuffle();
  explicit UniformShuffle(std::uint64_t seed);

  void seed(std::uint64_t value);

  // A whole number in [0, bound), every value equally likely; bound > 0.
  std::uint64_t below(std::uint64_t bound);

  // Puts the list in a random order, in place and without allocating.
  void shuffle(std::vector<double>& list);

  // A seed taken from the wall clock, finer than a second so that runs
  // started close together still differ.
  static std::uint64_t timeSeed();

 private:
  // xoshiro256**: 256 bits of state, a period of 2^256 - 1, and fast enough
  // that drawing does not dominate a shuffle of many pairs. The steps of a
  // draw are always inlined into the shuffle loop: called, they cost as
  // much as the rest of a permutation.
  __attribute__((always_inline)) std::uint64_t next64();
  // Halves of one 64-bit draw, high half first.
  __attribute__((always_inline)) std::uint32_t next32();
  __attribute__((always_inline)) std::uint32_t below32(std::uint32_t bound);
  std::uint64_t below64(std::uint64_t bound);
  __attribute__((always_inline)) std::uint64_t draw(std::uint64_t bound);

  std::uint64_t state[4];
  std::uint64_t spare = 0;
  bool hasSpare = false;
};

#endif
