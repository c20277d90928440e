#include "relaymap/engine/PathViability.h"

#include "relaymap/engine/HopTable.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchNode.h"

PathViability::PathViability(const RelaymapGraph& graph, const HopTable& hops, int maxPathSize)
    : graph(graph),
      hops(hops),
      target(hops.getTarget()),
      maxPathSize(maxPathSize),
      onChain(graph.vertexCount()),
      reaches(graph.vertexCount()),
      cutOff(graph.vertexCount()),
      visited(graph.vertexCount()) {}

void PathViability::beginExpansion(const SearchNode* node) {
  onChain.renew();
  reaches.renew();
  cutOff.renew();
  for (; node != nullptr; node = node->getParent()) onChain.insert(node->getVertex());
}

bool PathViability::viable(int u, int links) {
  return hops.withinLimit(u, links, maxPathSize) && reachesAvoidingChain(u);
}

std::uint64_t PathViability::takeSteps() {
  const std::uint64_t taken = steps;
  steps = 0;
  return taken;
}

bool PathViability::reachesAvoidingChain(int u) {
  if (reaches.contains(u)) return true;
  if (cutOff.contains(u)) return false;
  return followShortestHops(u) || searchAround(u);
}

// Most extensions are decided by walking one shortest route to the target.
bool PathViability::followShortestHops(int u) {
  walked.clear();
  for (int x = u; x != target; x = hops.nextHop(x)) {
    ++steps;
    if (onChain.contains(x) || cutOff.contains(x)) return false;
    if (reaches.contains(x)) break;
    walked.push_back(x);
  }
  for (int x : walked) reaches.insert(x);
  return true;
}

// A depth-first search from u around the chain. When it finds the target (or
// a vertex known to reach it), every vertex on its stack reaches it too; when
// it fails, every vertex it visited is cut off from it for this chain, which
// settles the siblings that lie in the same region at once. It tries each
// vertex's links that come nearer the target before the others, so that a
// search that succeeds mostly walks straight to the target instead of
// wandering through the hub words first.
bool PathViability::searchAround(int u) {
  visited.renew();
  walked.clear();
  stack.clear();
  visited.insert(u);
  walked.push_back(u);
  stack.emplace_back(u, 0);
  while (!stack.empty()) {
    const int x = stack.back().first;
    const RelaymapGraph::EdgeRange edges = graph.outEdges(x);
    const std::size_t count = edges.size();
    const std::size_t index = stack.back().second;
    if (index == 2 * count) {
      stack.pop_back();
      continue;
    }
    ++stack.back().second;
    ++steps;
    const int y = edges.begin()[index % count].neighbour;
    // Two sweeps over the links: the nearer ones, then the rest.
    const bool nearer = hops.fewestLinks(y) < hops.fewestLinks(x);
    if (nearer != (index < count)) continue;
    if (y == target || reaches.contains(y)) {
      for (const auto& entry : stack) reaches.insert(entry.first);
      return true;
    }
    if (visited.contains(y) || onChain.contains(y) || cutOff.contains(y) || hops.fewestLinks(y) == INT_MAX) {
      continue;
    }
    visited.insert(y);
    walked.push_back(y);
    stack.emplace_back(y, 0);
  }
  for (int x : walked) cutOff.insert(x);
  return false;
}
