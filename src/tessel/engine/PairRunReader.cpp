#include "tessel/engine/PairRunReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <boost/throw_exception.hpp>

#include "exceptions/IoErrors.h"
#include "platform/FailureReason.h"
#include "tessel/engine/PairRunCodec.h"

PairRunReader::PairRunReader(PairRuns& runs, const PairRuns::Run& run, std::size_t bufferBytes, std::uint64_t words)
    : runs(&runs),
      begin(run.begin),
      offset(run.begin),
      end(run.end),
      words(words),
      keysOnce(run.keysOnce),
      buffer(std::max(bufferBytes, 2 * pairrun::kMostBlockBytes)),
      at(buffer.data()),
      blockEnd(buffer.data()),
      stop(buffer.data()) {}

// Moves on to the next block once the records of one are read: false at the
// end of the run. The block is read whole and checked before any record of
// it is decoded.
bool PairRunReader::openBlock() {
  if (static_cast<std::size_t>(stop - at) < pairrun::kBlockHeaderBytes) refill();
  if (at == stop) return false;
  if (static_cast<std::size_t>(stop - at) < pairrun::kBlockHeaderBytes) damaged();
  const std::size_t recordBytes = pairrun::blockRecordBytes(at);
  if (recordBytes == 0) damaged();
  if (static_cast<std::size_t>(stop - at) < pairrun::kBlockHeaderBytes + recordBytes) refill();
  if (static_cast<std::size_t>(stop - at) < pairrun::kBlockHeaderBytes + recordBytes ||
      !pairrun::blockIntact(at, recordBytes)) {
    damaged();
  }
  at += pairrun::kBlockHeaderBytes;
  blockEnd = at + recordBytes;
  return true;
}

// Keeps what is left of the buffer, moved to its front, and reads on behind
// it, to the buffer's end or the run's.
void PairRunReader::refill() {
  const std::size_t kept = static_cast<std::size_t>(stop - at);
  std::memmove(buffer.data(), at, kept);
  char* fill = buffer.data() + kept;
  char* const limit = buffer.data() + buffer.size();
  while (fill < limit && offset < end) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(limit - fill, end - offset));
    const long long got = runs->file().readAt(offset, fill, wanted);
    if (got <= 0) fail(got < 0 ? runs->file().error() : EIO);
    fill += got;
    offset += static_cast<std::uint64_t>(got);
  }
  at = buffer.data();
  blockEnd = at;
  stop = fill;
}

// A read that fails, or a file that ends before the run does.
void PairRunReader::fail(int error) const {
  BOOST_THROW_EXCEPTION(
      io_error(platform::withReason("The run file of the pair counts could not be read in " + runs->folder() + ".", error)));
}

// Bytes that are not what was written: changed on the disk or by another
// process.
void PairRunReader::damaged() const {
  BOOST_THROW_EXCEPTION(io_error("The run files of the pair counts in " + runs->folder() +
                                 " were damaged: they no longer hold what was written."));
}
