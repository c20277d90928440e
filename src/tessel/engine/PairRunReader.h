// Reads one run of a run file back, pair by pair in key order, through a
// buffer of its own that it fills with large sequential reads, and checks
// what it reads: each block against its checksum, each record within its
// block, its words among those counted and its key after the one before.
#ifndef CORVANE_TESSEL_ENGINE_PAIRRUNREADER_H
#define CORVANE_TESSEL_ENGINE_PAIRRUNREADER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessel/engine/PairCount.h"
#include "tessel/engine/PairRunCodec.h"
#include "tessel/engine/PairRuns.h"

class PairRunReader {
 public:
  // Reads `run` of `runs`, whose pairs join words below `words`.
  PairRunReader(PairRuns& runs, const PairRuns::Run& run, std::size_t bufferBytes, std::uint64_t words);

  // The next pair of the run; false at its end. Throws io_error naming the
  // run file's folder and the system's reason when the file cannot be read
  // or ends before the run, and naming the folder as damaged when what it
  // reads is not what was written.
  bool next(PairCount& pair) {
    if (at == blockEnd && !openBlock()) return false;
    const char* const after = pairrun::decode(at, blockEnd, previous, words, pair);
    if (after == nullptr || (pair.key == previous && keysOnce && started)) damaged();
    started = true;
    previous = pair.key;
    at = after;
    return true;
  }

  // The bytes of the run read from the file so far.
  std::uint64_t bytesRead() const { return offset - begin; }

 private:
  bool openBlock();
  void refill();
  [[noreturn]] void fail(int error) const;
  [[noreturn]] void damaged() const;

  PairRuns* runs;
  std::uint64_t begin;
  std::uint64_t offset;
  std::uint64_t end;
  std::uint64_t words;
  bool keysOnce;
  std::vector<char> buffer;
  // The next record, the end of its block's records, and the end of what
  // the buffer holds.
  const char* at;
  const char* blockEnd;
  const char* stop;
  std::uint64_t previous = 0;
  bool started = false;
};

#endif
