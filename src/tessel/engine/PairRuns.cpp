#include "tessel/engine/PairRuns.h"

#include <algorithm>

#include <boost/throw_exception.hpp>

#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/FailureReason.h"
#include "tessel/engine/PairRunCodec.h"

namespace {

// Encoded pairs go to the file in blocks of this size.
const std::size_t kWriteBlock = 4 << 20;

}  // namespace

PairRuns::PairRuns(const std::string& folder) : where(folder), scratch(folder) {
  if (!scratch.isOpen()) fail("The run file of the pair counts could not be made in ", where, scratch.error());
}

void PairRuns::fail(const std::string& what, const std::string& folder, int error) {
  BOOST_THROW_EXCEPTION(io_error(platform::withReason(what + folder + ".", error)));
}

void PairRuns::spill(PairCount* begin, PairCount* end) {
  std::sort(begin, end, [](const PairCount& a, const PairCount& b) { return a.key < b.key; });
  const std::uint64_t start = scratch.size();
  std::vector<char> buffer(kWriteBlock + pairrun::kMostRecordBytes);
  char* out = buffer.data();
  std::uint64_t previous = 0;
  for (const PairCount* pair = begin; pair != end; ++pair) {
    out = pairrun::encode(out, previous, *pair);
    previous = pair->key;
    if (static_cast<std::size_t>(out - buffer.data()) >= kWriteBlock) {
      append(buffer.data(), out);
      out = buffer.data();
    }
  }
  append(buffer.data(), out);
  written.push_back(Run{start, scratch.size()});
  const std::uint64_t bytes = scratch.size() - start;
  const bool large = bytes >= (std::uint64_t(1) << 20);
  CORVANE_LOG(LOG_INFO, "Pair counts over the memory budget: " << (large ? bytes >> 20 : (bytes + 1023) >> 10)
                                                                << (large ? " MB" : " KB") << " written to a run file in "
                                                                << where << ".");
}

void PairRuns::append(const char* begin, const char* end) {
  if (end != begin && !scratch.append(begin, static_cast<std::size_t>(end - begin))) {
    fail("The pair counts could not be written to their run file in ", where, scratch.error());
  }
}
