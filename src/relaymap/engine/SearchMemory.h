// What the chain searches count against their memory bound: the room a
// partial chain, a chain found and any allocation take at their largest, so
// that the bound holds whatever moment a search is stopped at.
#ifndef CORVANE_RELAYMAP_ENGINE_SEARCHMEMORY_H
#define CORVANE_RELAYMAP_ENGINE_SEARCHMEMORY_H

#include <cstdint>
#include <string>

class RelaymapPath;

namespace searchmemory {

// Besides what it asks for, every allocation costs a little bookkeeping.
const std::uint64_t kAllocationOverhead = 16;

// A partial chain of the best-first searches: its node, and its share of the
// heap's slot list and of the node pool's free list.
std::uint64_t partialChainBytes();

// A chain found, as the searcher hands it over and the path list writes it.
std::uint64_t foundChainBytes(const RelaymapPath& path);

// The error text of a search that outgrew its bound.
std::string boundText(std::uint64_t bytes);

}  // namespace searchmemory

#endif
