// Decides from a complete set of chains what the best-first search lists:
// which of them, in which order, and whether its heap's choice between equal
// priorities could have changed that. The deviation search collects the
// chains; this class replays the best-first search's acceptance on them.
//
// The best-first search accepts a chain when the chain's target node leaves
// its heap, and a node leaves after every node of smaller key, a node's key
// being the largest estimate on its way from the seed (ChainEstimates::key):
// so chains of different keys are accepted in the order of their keys, and
// only chains of equal key in an order the heap's layout decides. Before the
// wanted number is reached every chain within the limits is accepted; the
// last wanted one tightens the bound to the heaviest accepted weight, and
// after it a chain is accepted only if its weight and every estimate along it
// that entered the heap after that moment lie within the new bound.
//
// Its work counts in the best-first search's units (WorkBudget): sorting
// chains as a heap would, a step to put each chain in and a step to take it
// out; a unit per word where two chains are compared word by word, and a
// unit per link whose estimate it checks.
#ifndef CORVANE_RELAYMAP_ENGINE_CHAINRANKING_H
#define CORVANE_RELAYMAP_ENGINE_CHAINRANKING_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "relaymap/engine/RelaymapPath.h"

class DistanceTable;
class RelaymapGraph;
class WorkBudget;

// A chain with the numbers of the best-first search's node that ends it.
struct FoundChain {
  std::vector<int> vertices;  // seed first
  RelaymapPath path;          // as the path list prints it
  double distance;            // its weight as the node carries it: link weights summed from the seed
  double key;                 // when it leaves the heap: ChainEstimates::key
};

class ChainRanking {
 public:
  ChainRanking(const RelaymapGraph& graph, const DistanceTable& table) : graph(graph), table(table) {}

  // `chains` must hold every chain within the link limit whose estimates all
  // lie within the weight bound and whose key lies at or below the key of
  // the wanted-th of them (all of them when fewer), and may hold more such
  // chains. `wanted` as the search takes the wanted number of chains.
  // Returns the positions of the listed chains in list order. `fixed` is
  // false when chains of equal key decide which chain tightens the bound,
  // or the order of chains of equal weight, or when a partial chain entered
  // the heap at the priority of the chain that tightened it. Fixed: by
  // weight, chains of equal weight in the order the search accepts them.
  // Otherwise the list is the one the search gives when it takes chains of
  // equal key lightest first and then word by word (by their place in the
  // network), and among entries of the tightening priority those on the way
  // to a chain accepted by then before the others; it is ordered by weight,
  // then by the search's own sums, then word by word. With `stopAtTie` the
  // ranking ends as soon as the list is known not to be fixed, or when
  // `work` cannot pay for its next part, and returns no positions then, with
  // `fixed` false: the plain search lists. Without, it counts its work
  // against `work` as far as that goes, and never stops.
  std::vector<std::size_t> rank(const std::vector<FoundChain>& chains, std::uint32_t wanted, bool stopAtTie,
                                WorkBudget& work, bool& fixed) const;

 private:
  static std::vector<std::size_t> acceptanceOrder(const std::vector<FoundChain>& chains, std::uint64_t& wordsCompared);
  bool survivesTightening(const FoundChain& chain, const std::vector<const std::vector<int>*>& before,
                          double tightenedAt, double worst, bool& fixed) const;
  static bool equalWeightsOfEqualKey(const std::vector<FoundChain>& chains, const std::vector<std::size_t>& listed,
                                     std::size_t& sorted);
  static void sortByWeight(const std::vector<FoundChain>& chains, bool fixed, std::vector<std::size_t>& listed,
                           std::uint64_t& wordsCompared);

  const RelaymapGraph& graph;
  const DistanceTable& table;
};

#endif
