#include "tessel/engine/PairRuns.h"

#include <algorithm>

#include <boost/throw_exception.hpp>

#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/FailureReason.h"

PairRuns::PairRuns(const std::string& folder, std::size_t blockBytes)
    : where(folder), scratch(folder), blockBytes(std::max(blockBytes, 2 * pairrun::kMostBlockBytes)) {
  if (!scratch.leftName().empty()) {
    BOOST_THROW_EXCEPTION(io_error(platform::withReason(
        "The run file of the pair counts " + scratch.leftName() + " was made but could not be removed.",
        scratch.error())));
  }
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
  written.back().keysOnce = true;
  const std::uint64_t bytes = written.back().end - written.back().begin;
  const bool large = bytes >= (std::uint64_t(1) << 20);
  CORVANE_LOG(LOG_INFO, "Pair counts over the memory budget: " << (large ? bytes >> 20 : (bytes + 1023) >> 10)
                                                                << (large ? " MB" : " KB") << " written to a run file in "
                                                                << where << ".");
}

// The buffer has room for one more block past its size, and a block for
// one more record past its fill, so add checks only after writing.
void PairRuns::openRun() {
  block.resize(blockBytes + pairrun::kMostBlockBytes);
  blockStart = block.data();
  out = blockStart + pairrun::kBlockHeaderBytes;
  previous = 0;
  start = scratch.size();
}

void PairRuns::closeRun() {
  if (out != blockStart + pairrun::kBlockHeaderBytes) endBlock();
  flush();
  std::vector<char>().swap(block);
  blockStart = nullptr;
  out = nullptr;
  written.push_back(Run{start, scratch.size()});
}

// Seals the block and opens the next one behind it; a full buffer goes to
// the file first.
void PairRuns::endBlock() {
  pairrun::sealBlock(blockStart, out);
  blockStart = out;
  if (static_cast<std::size_t>(blockStart - block.data()) >= blockBytes) flush();
  out = blockStart + pairrun::kBlockHeaderBytes;
}

// Writes the sealed blocks; the buffer then starts with the open one.
void PairRuns::flush() {
  const std::size_t bytes = static_cast<std::size_t>(blockStart - block.data());
  if (bytes != 0 && !scratch.append(block.data(), bytes)) {
    fail("The pair counts could not be written to their run file in ", scratch.error());
  }
  blockStart = block.data();
}
