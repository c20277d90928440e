#include "relaymap/engine/SearchMemory.h"

#include <string>

#include "platform/MemoryAllowance.h"
#include "relaymap/engine/NodeHeap.h"
#include "relaymap/engine/RelaymapPath.h"
#include "relaymap/engine/SearchNode.h"
#include "relaymap/engine/SearchNodePool.h"

namespace searchmemory {

// Each list holds at most one entry per node the pool has room for and grows
// by doubling, so while it moves to a new array it takes at most three
// entries' room per node.
std::uint64_t partialChainBytes() {
  return sizeof(SearchNode) + listBytes(1, NodeHeap::entryBytes()) + listBytes(1, sizeof(SearchNode*));
}

// A chain counts as this much room of its own and a string per word, which
// is more than it takes (it shares its words with the graph): fixed figures,
// so that where a search meets its bound does not move with RelaymapPath's
// layout.
const std::uint64_t kChainRoom = 80;
const std::uint64_t kWordRoom = 32;
static_assert(sizeof(RelaymapPath) <= kChainRoom, "a chain takes more than it counts as");

// Its place in the result list (three places while the list moves to a
// larger array, or while the stable sort holds a copy), its lists of vertices
// and words at their largest (they double as the chain is built), the words
// too long to live inside their string, and the four numbers per chain that
// writing the selections of the path list takes.
std::uint64_t foundChainBytes(const RelaymapPath& path) {
  static const std::size_t inPlace = std::string().capacity();
  std::uint64_t bytes = listBytes(1, kChainRoom) + 4 * sizeof(double) + 2 * kAllocationOverhead +
                        2 * path.size() * (sizeof(int) + kWordRoom);
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path.word(i).size() > inPlace) bytes += allocationBytes(path.word(i).size() + 1);
  }
  return bytes;
}

// A best-first search counts its partial chains by the blocks its pool holds:
// below one block it cannot take its first step. At one block it outgrows
// the bound with the first chain it finds; a second block's room holds some
// 230 chains of 20 links beside the first, or the deviation search's tables
// of about 40 bytes a word for a network of 10,000 words.
std::uint64_t leastBound() { return 2 * SearchNodePool::kBlockSize * partialChainBytes(); }

std::string boundText(std::uint64_t bytes) {
  // Built from strings, whose memory running out throws, not from a stream
  // that would end the text silently short. Whole megabytes, as the log's
  // line on the bound has them; a bound below one in kilobytes.
  const std::uint64_t megabyte = 1024 * 1024;
  const std::string size = bytes < megabyte ? platform::sizeText(bytes) : std::to_string(bytes / megabyte) + " MB";
  return "The search for strings outgrew its memory bound of " + size + ".";
}

}  // namespace searchmemory
