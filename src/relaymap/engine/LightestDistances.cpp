#include "relaymap/engine/LightestDistances.h"

#include <cfloat>
#include <functional>
#include <queue>
#include <utility>

#include "relaymap/engine/RelaymapGraph.h"

namespace lightestdistances {

// A heap that may hold a word more than once: its later, heavier entries are
// passed over. Every distance is the least over the routes of their links'
// weights summed from `word` on, so a network with fewer words gives none
// below those of the whole.
void search(const RelaymapGraph& graph, int word, Direction direction, const std::vector<bool>& leftOut,
            std::vector<double>& distances, std::vector<int>* next) {
  const std::size_t count = static_cast<std::size_t>(graph.vertexCount());
  distances.assign(count, DBL_MAX);
  if (next != nullptr) next->assign(count, -1);
  std::vector<bool> settled = leftOut.empty() ? std::vector<bool>(count, false) : leftOut;
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  distances[static_cast<std::size_t>(word)] = 0.0;
  heap.emplace(0.0, word);
  while (!heap.empty()) {
    const Entry top = heap.top();
    heap.pop();
    const std::size_t x = static_cast<std::size_t>(top.second);
    if (settled[x]) continue;
    settled[x] = true;
    const RelaymapGraph::EdgeRange edges =
        direction == Direction::FromWord ? graph.outEdges(top.second) : graph.inEdges(top.second);
    for (const RelaymapGraph::Edge& edge : edges) {
      const std::size_t y = static_cast<std::size_t>(edge.neighbour);
      const double distance = top.first + edge.weight;
      if (!settled[y] && distance < distances[y]) {
        distances[y] = distance;
        if (next != nullptr) (*next)[y] = top.second;
        heap.emplace(distance, edge.neighbour);
      }
    }
  }
}

}  // namespace lightestdistances
