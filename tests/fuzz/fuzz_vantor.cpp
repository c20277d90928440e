// Vantor's pair-file reader on any text. Beyond crashes it checks: a text it
// refuses is refused with the line of the record it could not read; every
// weight kept is at least the smallest one taken for a pair, and every key is
// two words joined by one space.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "exceptions/IoErrors.h"
#include "vantor/engine/PairWeights.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  PairWeightMap weights;
  try {
    readPairWeights(in, weights);
  } catch (const read_error& e) {
    FUZZ_CHECK(std::string(e.what()).find(" line ") != std::string::npos, e.what());
  }
  for (const auto& entry : weights) {
    FUZZ_CHECK(entry.second >= kMinPairWeight, entry.first + " " + std::to_string(entry.second));
    const std::string& key = entry.first;
    const std::size_t space = key.find(' ');
    FUZZ_CHECK(space != std::string::npos && space > 0 && space + 1 < key.size() &&
                   key.find(' ', space + 1) == std::string::npos,
               "key " + fuzz::show(key));
  }
  return 0;
}
