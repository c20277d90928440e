#include "relaymap/engine/ChainRanking.h"

#include <algorithm>

#include "relaymap/engine/ChainEstimates.h"

namespace {

// Word by word, by their place in the network; a chain before its extensions.
bool wordsBefore(const std::vector<int>& a, const std::vector<int>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

std::vector<std::size_t> ChainRanking::rank(const std::vector<FoundChain>& chains, std::uint32_t wanted,
                                            bool& fixed) const {
  fixed = true;
  const std::vector<std::size_t> order = acceptanceOrder(chains);
  std::vector<std::size_t> listed;
  const FoundChain* last = nullptr;
  double worst = -1.0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const FoundChain& chain = chains[order[k]];
    if (last == nullptr) {
      listed.push_back(order[k]);
      worst = std::max(worst, chain.distance);
      if (listed.size() != wanted) continue;
      last = &chain;
      // The next chain of the same key could have been the last wanted one.
      if (k + 1 < order.size() && chains[order[k + 1]].key == chain.key) fixed = false;
      continue;
    }
    if (chain.distance <= worst && survivesTightening(chain, *last, worst, fixed)) listed.push_back(order[k]);
  }
  orderEqualWeights(chains, listed, fixed);
  return listed;
}

// By key; chains of equal key, which the heap may take in any order, the
// lighter first and then word by word.
std::vector<std::size_t> ChainRanking::acceptanceOrder(const std::vector<FoundChain>& chains) const {
  std::vector<std::size_t> order(chains.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&chains](std::size_t a, std::size_t b) {
    if (chains[a].key != chains[b].key) return chains[a].key < chains[b].key;
    if (chains[a].distance != chains[b].distance) return chains[a].distance < chains[b].distance;
    return wordsBefore(chains[a].vertices, chains[b].vertices);
  });
  return order;
}

// A partial chain that entered the heap after the bound tightened was pushed
// only within the new bound; one that entered before was within the old. One
// that entered as the bound tightened, among entries of that priority, could
// have done either, unless its parent lies on the way to the last wanted
// chain and so left the heap before it.
bool ChainRanking::survivesTightening(const FoundChain& chain, const FoundChain& last, double worst,
                                      bool& fixed) const {
  const double tightenedAt = last.key;
  const std::size_t shared = static_cast<std::size_t>(
      std::mismatch(chain.vertices.begin(), chain.vertices.end(), last.vertices.begin(), last.vertices.end()).first -
      chain.vertices.begin());
  const ChainEstimates estimates(graph, table, chain.vertices);
  for (std::size_t i = 1; i <= estimates.links(); ++i) {
    if (estimates.estimate(i) <= worst || estimates.entersAt(i) < tightenedAt || i <= shared) continue;
    if (estimates.entersAt(i) > tightenedAt) return false;
    fixed = false;
  }
  return true;
}

// The list goes by weight, as the path list prints it, and chains of equal
// weight keep the order they were accepted in. That order is the heap's
// between chains of equal key.
void ChainRanking::orderEqualWeights(const std::vector<FoundChain>& chains, std::vector<std::size_t>& listed,
                                     bool& fixed) {
  for (std::size_t i = 0; i < listed.size(); ++i) {
    for (std::size_t j = i + 1; j < listed.size() && chains[listed[j]].key == chains[listed[i]].key; ++j) {
      if (chains[listed[j]].path.getWeight() == chains[listed[i]].path.getWeight()) fixed = false;
    }
  }
  std::stable_sort(listed.begin(), listed.end(), [&chains](std::size_t a, std::size_t b) {
    return chains[a].path.getWeight() < chains[b].path.getWeight();
  });
}
