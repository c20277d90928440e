#include "tessel/engine/PairRunReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <boost/throw_exception.hpp>

#include "exceptions/IoErrors.h"
#include "platform/FailureReason.h"
#include "tessel/engine/PairRunCodec.h"

const std::size_t PairRunReader::kRecordRoom = pairrun::kMostRecordBytes;

PairRunReader::PairRunReader(PairRuns& runs, const PairRuns::Run& run, std::size_t bufferBytes)
    : runs(&runs),
      begin(run.begin),
      offset(run.begin),
      end(run.end),
      buffer(std::max(bufferBytes, 2 * pairrun::kMostRecordBytes)),
      at(buffer.data()),
      stop(buffer.data()) {}

const char* PairRunReader::decodeAt(const char* from, PairCount& pair) {
  const char* const after = pairrun::decode(from, previous, pair);
  previous = pair.key;
  return after;
}

// Keeps what is left of the buffer, moved to its front, and reads on behind it.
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
  stop = fill;
}

// A read that fails, or a file that ends before the run does.
void PairRunReader::fail(int error) const {
  BOOST_THROW_EXCEPTION(
      io_error(platform::withReason("The run file of the pair counts could not be read in " + runs->folder() + ".", error)));
}
