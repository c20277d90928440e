// Where merged or sorted pair counts go, one pair at a time in ascending
// (source, target) order: the output writers take them as they pass, so that
// no stage needs every pair at once.
#ifndef CORVANE_TESSEL_ENGINE_PAIRSINK_H
#define CORVANE_TESSEL_ENGINE_PAIRSINK_H

#include <cstdint>

class PairSink {
 public:
  virtual ~PairSink() = default;
  // The next pair: source and target are vertex numbers of the counted
  // network, never equal; weight is the pair's summed link weight.
  virtual void take(std::uint32_t source, std::uint32_t target, double weight) = 0;
};

#endif
