/*
 * Works out each word's hop count and next word once, in the constructor; the lookups afterwards
 * only read the two vectors.
 */
#include "relaymap/engine/HopTable.h"

#include <deque>

#include "relaymap/engine/RelaymapGraph.h"

// A breadth-first search backwards from the target.
HopTable::HopTable(const RelaymapGraph& graph, int target)
    : target(target),
      hops(static_cast<std::size_t>(graph.vertexCount()), INT_MAX),
      next(static_cast<std::size_t>(graph.vertexCount()), -1) {
  std::deque<int> queue;
  hops[static_cast<std::size_t>(target)] = 0;
  queue.push_back(target);
  while (!queue.empty()) {
    const int y = queue.front();
    queue.pop_front();
    for (const RelaymapGraph::Edge& edge : graph.inEdges(y)) {
      const std::size_t x = static_cast<std::size_t>(edge.neighbour);
      // Words leave the queue in ascending hop count, so the first count a word gets is its least.
      if (hops[x] != INT_MAX) continue;
      hops[x] = hops[static_cast<std::size_t>(y)] + 1;
      next[x] = y;
      queue.push_back(edge.neighbour);
    }
  }
}
