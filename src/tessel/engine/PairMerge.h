// Puts the spilled pair counts back together: every run of every part's run
// file read at once, in key order, each pair's weights summed in the order
// the runs were written, and the pairs that the writer would keep handed on
// one at a time. Says on the log how far it has come.
#ifndef CORVANE_TESSEL_ENGINE_PAIRMERGE_H
#define CORVANE_TESSEL_ENGINE_PAIRMERGE_H

#include <cstddef>
#include <vector>

#include "tessel/engine/PairRuns.h"
#include "tessel/engine/PairSink.h"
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

  // The words of the counted network, whose frequencies decide which pairs
  // are kept. Kept by address: they must outlive the merge.
  void useWords(const std::vector<WordVertex>& words) { this->words = &words; }

  // Hands the sink, in key order, the merged pairs whose words both reach
  // minWordFreq and whose weight reaches minPairFreq. May be called again:
  // each call merges every run anew. Returns how many pairs were summed
  // from several runs to exactBelow or more: their weights may differ in
  // the last bits from one sum in text order. Throws io_error when a run
  // file cannot be read.
  std::size_t mergeTo(PairSink& sink, const Keep& keep);

 private:
  struct Head;
  void reportProgress(std::uint64_t done);

  std::vector<PairRuns*> parts;
  std::size_t bufferBytes;
  const std::vector<WordVertex>* words = nullptr;
  // Only the first merge reports on the log.
  bool reported = false;
  std::uint64_t totalBytes = 0;
  int reportedTenths = 0;
};

#endif
