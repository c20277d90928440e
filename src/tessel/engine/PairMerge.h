// Puts the spilled pair counts back together: every run of every part's run
// file read at once, in key order, each pair's weights summed in the order
// the runs were written, and the pairs that the writer would keep handed to
// the network. Says on the log how far it has come.
#ifndef CORVANE_TESSEL_ENGINE_PAIRMERGE_H
#define CORVANE_TESSEL_ENGINE_PAIRMERGE_H

#include <cstddef>
#include <vector>

#include "tessel/engine/PairRuns.h"
#include "tessel/engine/WordNetwork.h"

class PairMerge {
 public:
  // The writer's minimums, and the weight below which a sum of link weights
  // is exact in any order.
  struct Keep {
    int minWordFreq;
    double minPairFreq;
    double exactBelow;
  };

  // The run files of the parts, and the memory its read buffers may take
  // between them.
  PairMerge(const std::vector<PairRuns*>& parts, std::size_t bufferBytes);

  // Fills the network's pairs (its words are in place) with the merged pairs
  // whose words both reach minWordFreq and whose weight reaches minPairFreq.
  // Returns how many pairs were summed from several runs to exactBelow or
  // more: their weights may differ in the last bits from one sum in text
  // order. Throws io_error when a run file cannot be read.
  std::size_t mergeInto(WordNetwork& network, const Keep& keep);

 private:
  struct Head;
  void reportProgress(std::uint64_t done);

  std::vector<PairRuns*> parts;
  std::size_t bufferBytes;
  std::uint64_t totalBytes = 0;
  int reportedTenths = 0;
};

#endif
