#include "tessel/engine/LinkWeights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tessel/engine/TesselConfig.h"

LinkWeights::LinkWeights(int strength, int linkSteps) : strength(strength), linkSteps(linkSteps), table(1, 0.0) {}

void LinkWeights::grow(std::size_t distance) {
  while (table.size() <= distance) table.push_back(next(table.size()));
}

// LINEAR and EXPONENTIAL are computed in single precision on purpose: the
// output files show those float values, widened to double.
double LinkWeights::next(std::size_t distance) {
  switch (strength) {
    case LINEAR:
      return 1.0f - (static_cast<float>(distance) - 1.0f) / static_cast<float>(linkSteps);
    case EXPONENTIAL:
      // Halving one float step by step reaches 0 after 150 steps, which is
      // the value repeated multiplication gives for every distance.
      if (distance > 1) halving *= 0.5f;
      return halving;
    default:
      return 1.0;
  }
}

double LinkWeights::exactSumsBelow(std::size_t steps) {
  extendTo(steps);
  double unit = std::numeric_limits<double>::infinity();
  for (std::size_t distance = 1; distance <= steps; ++distance) {
    const double weight = table[distance];
    if (weight == 0.0) continue;
    int exponent = 0;
    const double fraction = std::frexp(weight, &exponent);
    const std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    unit = std::min(unit, std::ldexp(1.0, exponent - 53 + __builtin_ctzll(mantissa)));
  }
  return std::ldexp(unit, 53);
}
