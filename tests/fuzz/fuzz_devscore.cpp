// The z-test programs' readers of word lists, pair lists and Pajek networks.
// Beyond crashes (a negative frequency reaching the statistics would stop the
// program) it checks: every frequency kept is a number from 0 up, and the
// z-score and chi-square of every key can be computed.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "devscore/engine/ListReaders.h"
#include "exceptions/IoErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned kind = input.below(3);
  const std::string first = input.until(0);
  const std::string second = input.rest();
  FrequencyLists stats(2);
  std::size_t index = 0;
  for (const std::string* text : {&first, &second}) {
    std::istringstream in(*text);
    if (kind == 0) {
      readWordList(in, stats, index);
    } else if (kind == 1) {
      readPairList(in, stats, index);
    } else {
      try {
        readPajekNetwork(in, stats, index);
      } catch (const parsing_error&) {
        // A section the reader refuses: the list keeps what came before it.
      }
    }
    ++index;
  }
  for (const std::string& key : stats.getKeys()) {
    for (std::size_t list = 0; list < 2; ++list) {
      const double frequency = stats.getFrequency(key, list);
      FUZZ_CHECK(frequency >= 0, fuzz::show(key) + " " + std::to_string(frequency));
    }
    (void)stats.getZScore(key);
    (void)stats.getChiSquare(key);
  }
  return 0;
}
