// The memory the counter's pair counts may take before they go to run files
// on disk, and where those files go: the configured budget or half of what
// the run may still take, and the folder named by TMPDIR or else the
// outputs' own. Says how the budget is shared between the pair tables, the
// blocks the run files are written in and the merge's read buffers, and the
// least it can be.
#ifndef CORVANE_TESSEL_ENGINE_PAIRBUDGET_H
#define CORVANE_TESSEL_ENGINE_PAIRBUDGET_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "tessel/engine/TesselConfig.h"

struct PairBudget {
  // The bytes of the pair tables, their write blocks and the merge; the
  // largest value for no bound.
  std::size_t bytes;
  std::string folder;
  // Whether the budget asked for, askedBytes, was below leastBytes() and
  // raised to it.
  bool raised = false;
  std::size_t askedBytes = 0;

  // The log's line on the budget: its size and what chose it, such as
  // "Memory budget: 3725 MB (half of available memory)".
  std::string choice = std::string();

  // No bound: every pair stays in memory.
  static PairBudget unbounded();
  // The budget of a run: the configured one, or half of what the run may
  // still take (platform::memoryAllowance) once `threads` more worker
  // threads have their stacks and arenas (the other half is for the words,
  // the merge and the writer), raised to leastBytes(). Run files beside the
  // outputs of `baseName` unless TMPDIR names a folder.
  static PairBudget of(const TesselConfig& config, const std::string& baseName, unsigned threads);

  // The least budget: the merge's least share, twice over (it takes half),
  // or the smallest tables and their write blocks, whichever is more.
  static std::size_t leastBytes();
  // The block a spill encodes its run in, one for each of the two tables.
  std::size_t writeBlockBytes() const;
  // What the two pair tables may take between them: the rest.
  std::size_t tableBytes() const;
  // What the merge's read buffers and its pass's write block may take: half
  // the budget. The tables have handed their memory back by then and the
  // writer takes the merged pairs one at a time, so nothing else of the
  // budget is in use while the merge runs.
  std::size_t mergeBytes() const;
  // The console line that says the budget was raised.
  std::string raisedLine() const;
};

#endif
