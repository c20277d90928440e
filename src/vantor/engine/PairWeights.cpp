#include "vantor/engine/PairWeights.h"

#include <locale>

#include "utils/StreamFunc.h"

void readPairWeights(std::istream& in, PairWeightMap& weights) {
  in.imbue(std::locale::classic());
  std::string header;
  readTextLine(in, header);

  std::string first;
  std::string second;
  std::string key;
  while (!in.fail()) {
    double weight = -1.0;
    readWord(in, first);
    readWord(in, second);
    extractValue(in, weight);
    if (weight >= kMinPairWeight) {
      key.assign(first).append(1, ' ').append(second);
      weights.insert(key, weight);
    }
  }
}
