/*
 * Sets a part's spill bound and moves its table's pairs into run files.
 */
#include "tessel/engine/PairPart.h"

void PairPart::limit(std::size_t spillAt, const std::string& folder, std::size_t writeBlockBytes) {
  this->spillAt = spillAt;
  this->folder = folder;
  this->writeBlockBytes = writeBlockBytes;
}

void PairPart::spill() {
  // Later spills append further runs to this same file.
  if (!runs) runs.reset(new PairRuns(folder, writeBlockBytes));
  table.drain([this](PairCount* begin, PairCount* end) { runs->spill(begin, end); });
}
