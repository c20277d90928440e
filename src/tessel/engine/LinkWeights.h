// The weight a link between two words adds to their pair, by their distance
// in words and the linkage strength: 1 at every distance (CONSTANT), falling
// by 1 / linkSteps per step (LINEAR), or halving with every step
// (EXPONENTIAL). Computed once per distance and kept.
#ifndef CORVANE_TESSEL_ENGINE_LINKWEIGHTS_H
#define CORVANE_TESSEL_ENGINE_LINKWEIGHTS_H

#include <cstddef>
#include <vector>

class LinkWeights {
 public:
  LinkWeights(int strength, int linkSteps);

  // Makes sure the weights of the distances 1 to `distance` are known.
  void extendTo(std::size_t distance) {
    if (table.size() <= distance) grow(distance);
  }

  // The weight at a known distance (1 is the adjacent word).
  double at(std::size_t distance) const { return table[distance]; }

  // The weight below which every sum of the weights of the distances 1 to
  // `steps` is exact, whatever the order of its terms: 2^53 times the
  // smallest unit all of them are whole multiples of.
  double exactSumsBelow(std::size_t steps);

 private:
  void grow(std::size_t distance);
  double next(std::size_t distance);

  int strength;
  int linkSteps;
  float halving = 1.0f;
  std::vector<double> table;  // index 0 unused
};

#endif
