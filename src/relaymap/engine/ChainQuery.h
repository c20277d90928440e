// What a chain search is asked for: how many chains, of at most how many
// links and of at most what weight.
#ifndef CORVANE_RELAYMAP_ENGINE_CHAINQUERY_H
#define CORVANE_RELAYMAP_ENGINE_CHAINQUERY_H

#include <cstdint>

struct ChainQuery {
  int number;        // the wanted number of chains; 0 or less: all of them
  int maxLinks;      // the most links of a chain
  double maxWeight;  // the greatest weight of a chain

  // The wanted number as the searches count it: an unsigned 32-bit number,
  // 0 for all chains.
  std::uint32_t wanted() const { return static_cast<std::uint32_t>(number); }
};

#endif
