// The memory the counter's pair counts may take before they go to run files
// on disk, where those files go, and what the merged counts must keep: the
// configured budget or what the machine allows the run, the folder named by
// TMPDIR or else the outputs' own, and the writer's minimums.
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

  // No bound: every pair stays in memory.
  static PairBudget unbounded();
  // The budget of a run: the configured one, or half of what the machine
  // lets the process take now (the other half is for the words, the merged
  // pairs and the writer); run files beside the outputs of `baseName`
  // unless TMPDIR names a folder.
  static PairBudget of(const TesselConfig& config, const std::string& baseName);
};

#endif
