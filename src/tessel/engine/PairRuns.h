// The pair counts one table of the counter has spilled, or one pass of the
// merge has put together: each run holds pairs in ascending key order and is
// appended to a scratch file, so that the table can start empty. Made at the
// first spill: a text whose pairs fit never gets one.
#ifndef CORVANE_TESSEL_ENGINE_PAIRRUNS_H
#define CORVANE_TESSEL_ENGINE_PAIRRUNS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ScratchFile.h"
#include "tessel/engine/PairCount.h"
#include "tessel/engine/PairRunCodec.h"

class PairRuns {
 public:
  // Where a run lies in the file, and whether it holds every key once (a
  // spill's run) or may hold a key again, its pieces in turn (a pass's).
  struct Run {
    std::uint64_t begin;
    std::uint64_t end;
    bool keysOnce = false;
  };

  // Makes the file in `folder`; throws io_error naming the folder and the
  // system's reason when that fails, or naming the file when it was made
  // under a name that could not be removed. A run is encoded in a buffer of
  // `blockBytes` (at least a few of the file's blocks) before it goes to
  // the file.
  PairRuns(const std::string& folder, std::size_t blockBytes);

  // Sorts the pairs by key (every key once) and appends them as a run;
  // throws io_error naming the folder and the system's reason when the file
  // takes them not. Says on the log how much it wrote.
  void spill(PairCount* begin, PairCount* end);

  // A run handed over pair by pair, in ascending key order (a key may come
  // again, its pieces in turn): open, add, close. The buffer is held only
  // while a run is open. Throws as spill does.
  void openRun();
  void add(const PairCount& pair) {
    out = pairrun::encode(out, previous, pair);
    previous = pair.key;
    if (static_cast<std::size_t>(out - blockStart) >= pairrun::kBlockHeaderBytes + pairrun::kBlockFill) endBlock();
  }
  void closeRun();

  const std::vector<Run>& runs() const { return written; }
  platform::ScratchFile& file() { return scratch; }
  const std::string& folder() const { return where; }

 private:
  void endBlock();
  void flush();
  [[noreturn]] void fail(const std::string& what, int error) const;

  std::string where;
  platform::ScratchFile scratch;
  std::vector<Run> written;
  std::size_t blockBytes;
  // The buffer, the header of the file's block being filled in it, and the
  // end of that block's records.
  std::vector<char> block;
  char* blockStart = nullptr;
  char* out = nullptr;
  std::uint64_t previous = 0;
  std::uint64_t start = 0;
};

#endif
