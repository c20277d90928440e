// Tells the chain search which extensions of a partial chain can still end in
// the target: the extended chain must be able to reach the target within the
// link limit, and its last word must reach the target without passing through
// a word already on the chain. A chain that fails either test can never be
// completed, so none of its extensions needs to be searched; without this the
// search walks every simple path of the component when fewer chains exist
// than were asked for.
#ifndef CORVANE_RELAYMAP_ENGINE_PATHVIABILITY_H
#define CORVANE_RELAYMAP_ENGINE_PATHVIABILITY_H

#include <cstdint>
#include <vector>

#include "relaymap/engine/StampSet.h"

class HopTable;
class RelaymapGraph;
class SearchNode;

class PathViability {
 public:
  PathViability(const RelaymapGraph& graph, const HopTable& hops, int maxPathSize);

  // Prepares the checks for the extensions of the chain that ends in node.
  void beginExpansion(const SearchNode* node);

  // Whether the chain extended by u, which then has `links` links, can still
  // be completed. u is neither on the chain nor the target.
  bool viable(int u, int links);

  // The links the checks looked at since the last call: their work.
  std::uint64_t takeSteps();

 private:
  bool reachesAvoidingChain(int u);
  bool followShortestHops(int u);
  bool searchAround(int u);

  const RelaymapGraph& graph;
  // Fewest links from each vertex to the target, ignoring the chain.
  const HopTable& hops;
  int target;
  long long maxPathSize;

  StampSet onChain;
  // Verdicts that hold while the same chain is expanded.
  StampSet reaches;
  StampSet cutOff;
  StampSet visited;
  std::vector<int> walked;
  std::uint64_t steps = 0;
  // (vertex, next out-link to try: the nearer ones first, then the others)
  std::vector<std::pair<int, std::size_t>> stack;
};

#endif
