// Reads one run of a run file back, pair by pair in key order, through a
// buffer of its own that it fills with large sequential reads.
#ifndef CORVANE_TESSEL_ENGINE_PAIRRUNREADER_H
#define CORVANE_TESSEL_ENGINE_PAIRRUNREADER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessel/engine/PairCount.h"
#include "tessel/engine/PairRuns.h"

class PairRunReader {
 public:
  PairRunReader(PairRuns& runs, const PairRuns::Run& run, std::size_t bufferBytes);

  // The next pair of the run; false at its end. Throws io_error naming the
  // run file's folder and the system's reason when the file cannot be read
  // or ends before the run.
  bool next(PairCount& pair) {
    if (static_cast<std::size_t>(stop - at) < kRecordRoom && offset < end) refill();
    if (at == stop) return false;
    at = decodeAt(at, pair);
    return true;
  }

  // The bytes of the run read from the file so far.
  std::uint64_t bytesRead() const { return offset - begin; }

 private:
  static const std::size_t kRecordRoom;
  const char* decodeAt(const char* from, PairCount& pair);
  void refill();
  [[noreturn]] void fail(int error) const;

  PairRuns* runs;
  std::uint64_t begin;
  std::uint64_t offset;
  std::uint64_t end;
  std::vector<char> buffer;
  const char* at;
  const char* stop;
  std::uint64_t previous = 0;
};

#endif
