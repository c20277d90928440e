// The pair counts one table of the counter has spilled: each spill sorts the
// table's pairs by key and appends them to a scratch file as one run, so
// that the table can start empty. Made at the first spill: a text whose
// pairs fit never gets one.
#ifndef CORVANE_TESSEL_ENGINE_PAIRRUNS_H
#define CORVANE_TESSEL_ENGINE_PAIRRUNS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ScratchFile.h"
#include "tessel/engine/PairCount.h"

class PairRuns {
 public:
  // Where a run lies in the file.
  struct Run {
    std::uint64_t begin;
    std::uint64_t end;
  };

  // Makes the file in `folder`; throws io_error naming the folder and the
  // system's reason when that fails.
  explicit PairRuns(const std::string& folder);

  // Sorts the pairs by key (every key once) and appends them as a run;
  // throws io_error naming the folder and the system's reason when the file
  // takes them not. Says on the log how much it wrote.
  void spill(PairCount* begin, PairCount* end);

  const std::vector<Run>& runs() const { return written; }
  platform::ScratchFile& file() { return scratch; }
  const std::string& folder() const { return where; }

  // The error of a run file that failed in `folder`.
  [[noreturn]] static void fail(const std::string& what, const std::string& folder, int error);

 private:
  void append(const char* begin, const char* end);

  std::string where;
  platform::ScratchFile scratch;
  std::vector<Run> written;
};

#endif
