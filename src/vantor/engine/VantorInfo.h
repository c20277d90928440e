// The settings of one Vantor run, as the front end's options give them.
#ifndef CORVANE_VANTOR_ENGINE_VANTORINFO_H
#define CORVANE_VANTOR_ENGINE_VANTORINFO_H

#include <cstdint>
#include <string>

#include <boost/optional.hpp>

// Used when no count is given: the customary number for this test.
const int kDefaultPermutations = 1000;

struct VantorInfo {
  std::string pr1;  // the first pair file; empty when not given
  std::string pr2;  // the second pair file; empty when not given
  int permutations = kDefaultPermutations;
  // Seed of the permutations; without one they follow the clock.
  boost::optional<std::uint64_t> seed;
};

#endif
