// What the chain searches count against their memory bound: the room a
// partial chain, a chain found, a list and any allocation take at their
// largest, so that the bound holds whatever moment a search is stopped at.
// Every search counts by these functions.
#ifndef CORVANE_RELAYMAP_ENGINE_SEARCHMEMORY_H
#define CORVANE_RELAYMAP_ENGINE_SEARCHMEMORY_H

#include <cstdint>
#include <string>
#include <vector>

class RelaymapPath;

namespace searchmemory {

// Besides what it asks for, every allocation costs a little bookkeeping.
const std::uint64_t kAllocationOverhead = 16;

// An allocation of `bytes`.
inline std::uint64_t allocationBytes(std::uint64_t bytes) { return bytes + kAllocationOverhead; }

// A list that grows by doubling, at its largest: while it moves to an array
// twice as large, it holds both, three times the entries it had room for.
inline std::uint64_t listBytes(std::uint64_t room, std::uint64_t entryBytes) { return 3 * room * entryBytes; }
template <class T>
std::uint64_t listBytes(const std::vector<T>& list) {
  return listBytes(list.capacity(), sizeof(T));
}

// A list made at its length and never grown (a chain's words, an entry per
// word of the network): its entries and its allocation.
inline std::uint64_t arrayBytes(std::uint64_t length, std::uint64_t entryBytes) {
  return allocationBytes(length * entryBytes);
}
template <class T>
std::uint64_t arrayBytes(const std::vector<T>& array) {
  return arrayBytes(array.capacity(), sizeof(T));
}

// A partial chain of the best-first searches: its node, and its share of the
// heap's slot list and of the node pool's free list.
std::uint64_t partialChainBytes();

// A chain found, as the searcher hands it over and the path list writes it.
std::uint64_t foundChainBytes(const RelaymapPath& path);

// The least bound a search is given: the node pool's first block of partial
// chains, which the first one takes whole, and as much again for the chains
// found beside it or for what the deviation search holds per word.
std::uint64_t leastBound();

// The error text of a search that outgrew its bound.
std::string boundText(std::uint64_t bytes);

}  // namespace searchmemory

#endif
