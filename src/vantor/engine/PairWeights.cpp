/*
 * Streams records one at a time into the caller's map, which is not emptied first.
 */
#include "vantor/engine/PairWeights.h"

#include "utils/FieldReader.h"
#include "utils/StreamFunc.h"

void readPairWeights(std::istream& in, PairWeightMap& weights) {
  std::string header;
  readTextLine(in, header);

  corvane::FieldReader records(in, 2);
  std::string first;
  std::string second;
  std::string key;
  while (records.nextRecord()) {
    records.field(first, "first word");
    records.field(second, "second word");
    const double weight = records.number<double>("weight");
    // A repeat below the minimum doesn't erase its pair: "a b 0.5" then "a b 0" keeps 0.5.
    if (weight >= kMinPairWeight) {
      key.assign(first).append(1, ' ').append(second);
      weights.insert(key, weight);
    }
  }
}
