// The memory the counter's pair counts may take before they go to run files
// on disk, where those files go, and what the merged counts must keep: the
// configured budget or half of what the run may still take, the folder named
// by TMPDIR or else the outputs' own, and the writer's minimums.
#ifndef CORVANE_TESSEL_ENGINE_PAIRBUDGET_H
#define CORVANE_TESSEL_ENGINE_PAIRBUDGET_H

#include <cstddef>
#include <string>

#include "tessel/engine/TesselConfig.h"

struct PairBudget {
  // The bytes of the pair tables; the largest value for no bound.
  std::size_t bytes;
  std::string folder;
  int minWordFreq;
  double minPairFreq;
  // The log's line on the budget: its size and what chose it, such as
  // "Memory budget: 3725 MB (half of available memory)".
  std::string choice = std::string();

  // No bound: every pair stays in memory.
  static PairBudget unbounded();
  // The budget of a run: the configured one, or half of what the run may
  // still take (platform::memoryAllowance) once `threads` more worker
  // threads have their stacks and arenas; the other half is for the words,
  // the merge and the writer. Run files beside the outputs of `baseName`
  // unless TMPDIR names a folder.
  static PairBudget of(const TesselConfig& config, const std::string& baseName, unsigned threads);
};

#endif
