#include "relaymap/engine/SeedDistances.h"

#include <functional>
#include <queue>
#include <utility>

#include "relaymap/engine/RelaymapGraph.h"

// Dijkstra's search along the out-links, with a heap that may hold a word
// more than once (its later, heavier entries are passed over).
SeedDistances::SeedDistances(const RelaymapGraph& graph, int seed)
    : distances(static_cast<std::size_t>(graph.vertexCount()), DBL_MAX) {
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  std::vector<bool> settled(distances.size(), false);
  distances[static_cast<std::size_t>(seed)] = 0.0;
  heap.emplace(0.0, seed);
  while (!heap.empty()) {
    const Entry top = heap.top();
    heap.pop();
    const std::size_t u = static_cast<std::size_t>(top.second);
    if (settled[u]) continue;
    settled[u] = true;
    for (const RelaymapGraph::Edge& edge : graph.outEdges(top.second)) {
      const std::size_t v = static_cast<std::size_t>(edge.neighbour);
      const double candidate = top.first + edge.weight;
      if (!settled[v] && candidate < distances[v]) {
        distances[v] = candidate;
        heap.emplace(candidate, edge.neighbour);
      }
    }
  }
}
