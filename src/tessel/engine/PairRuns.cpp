#include "tessel/engine/PairRuns.h"

#include <algorithm>

#include <boost/throw_exception.hpp>

#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/FailureReason.h"

PairRuns::PairRuns(const std::string& folder, std::size_t blockBytes)
    : where(folder), scratch(folder), blockBytes(std::max(blockBytes, 2 * pairrun::kMostRecordBytes)) {
  if (!scratch.isOpen()) fail("The run file of the pair counts could not be made in ", scratch.error());
}

void PairRuns::fail(const std::string& what, int error) const {
  BOOST_THROW_EXCEPTION(io_error(platform::withReason(what + where + ".", error)));
}

void PairRuns::spill(PairCount* begin, PairCount* end) {
  std::sort(begin, end, [](const PairCount& a, const PairCount& b) { return a.key < b.key; });
  openRun();
  for (const PairCount* pair = begin; pair != end; ++pair) add(*pair);
  closeRun();
  const std::uint64_t bytes = written.back().end - written.back().begin;
  const bool large = bytes >= (std::uint64_t(1) << 20);
  CORVANE_LOG(LOG_INFO, "Pair counts over the memory budget: " << (large ? bytes >> 20 : (bytes + 1023) >> 10)
                                                                << (large ? " MB" : " KB") << " written to a run file in "
                                                                << where << ".");
}

// The block has room for one more record past its size, so add checks
// only after writing.
void PairRuns::openRun() {
  block.resize(blockBytes + pairrun::kMostRecordBytes);
  out = block.data();
  previous = 0;
  start = scratch.size();
}

void PairRuns::closeRun() {
  flush();
  std::vector<char>().swap(block);
  out = nullptr;
  written.push_back(Run{start, scratch.size()});
}

void PairRuns::flush() {
  const std::size_t bytes = static_cast<std::size_t>(out - block.data());
  if (bytes != 0 && !scratch.append(block.data(), bytes)) {
    fail("The pair counts could not be written to their run file in ", scratch.error());
  }
  out = block.data();
}
