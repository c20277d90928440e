// Puts the spilled pair counts back together: every run of every part's run
// file read in key order, each pair's weights summed in the order the runs
// were written, and the pairs that the writer would keep handed on in
// ascending key order. Runs too many to read at once within the memory given
// are first merged in passes that keep a pair's pieces apart, so the sums are
// those of one pass over every run. Says on the log how far it has come.
#ifndef CORVANE_TESSEL_ENGINE_PAIRMERGE_H
#define CORVANE_TESSEL_ENGINE_PAIRMERGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/PairRuns.h"
#include "tessel/engine/PairSink.h"
#include "tessel/engine/WordNetwork.h"

class PairMerge {
 public:
  // The run files of the parts, the number of words counted (every pair's
  // words are below it: a run that names another is damaged), and the
  // memory its read buffers (and, when it merges in passes, a pass's write
  // block) may take between them.
  PairMerge(const std::vector<PairRuns*>& parts, std::size_t words, std::size_t bufferBytes);
  ~PairMerge();
  PairMerge(const PairMerge&) = delete;
  PairMerge& operator=(const PairMerge&) = delete;

  // The least memory a merge is given: a pass reads at least 16 runs.
  static std::size_t leastBytes();

  // While the runs are more than one pass reads within the memory given,
  // merges groups of consecutive runs into one run each, in a file of their
  // own beside the parts', until they are few enough. Done once; the first
  // mergeTo does it when it was not called. Throws io_error when a run file
  // cannot be read or written, or was damaged.
  void prepare();

  // Hands the sink every merged pair that the writer's minimums keep, by
  // the frequencies of the counted words, in ascending key order; again on
  // every call. Returns how many pairs were summed from several runs to
  // exactBelow or more (the weight below which a sum of link weights is
  // exact in any order): their weights may differ in the last bits from one
  // sum in text order. Throws io_error when a run file cannot be read or
  // was damaged.
  std::size_t mergeTo(PairSink& sink, const FrequencyMinimums& keep, const std::vector<WordVertex>& words,
                      double exactBelow);

  // The runs spilled, and the passes prepare made.
  std::size_t spilledRuns() const { return spilled; }
  std::size_t passes() const { return passCount; }

 private:
  // A run and the file it is in, which stays open while a run of it is
  // still to be merged.
  struct Source {
    std::shared_ptr<PairRuns> file;
    PairRuns::Run run;
  };
  class Heap;

  // The steps of prepare: the sizes of the groups each pass merges, from
  // the front of the runs, worked out from the runs' counts (their sizes
  // give the progress its whole: the bytes read so far and those the passes
  // left will read); one pass; one group into one run.
  std::vector<std::vector<std::size_t>> planPasses();
  void mergePass(const std::vector<std::size_t>& groups);
  void mergeGroup(std::size_t first, std::size_t last, std::size_t perRun, PairRuns& into);
  void reportProgress(std::uint64_t done);

  std::vector<Source> sources;
  std::size_t wordCount;
  std::size_t bufferBytes;
  std::size_t spilled = 0;
  std::size_t passCount = 0;
  bool prepared = false;
  bool merged = false;
  // Bytes the passes and the last merge read: estimated in all, and read in
  // the passes done.
  std::uint64_t totalBytes = 0;
  std::uint64_t passBytesRead = 0;
  int reportedTenths = 0;
};

#endif
