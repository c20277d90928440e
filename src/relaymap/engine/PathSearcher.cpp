#include "relaymap/engine/PathSearcher.h"

#include <algorithm>
#include <cstdint>

#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/NodeHeap.h"
#include "relaymap/engine/PathViability.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchNodePool.h"
#include "relaymap/engine/StampSet.h"

namespace {

// About 50 MB of nodes and heap slots; a plain search of ordinary networks
// stays far below it.
const std::size_t kDefaultNodeBudget = std::size_t(1) << 20;

}  // namespace

PathSearcher::PathSearcher() : PathSearcher(0, 0, nullptr) {}

PathSearcher::PathSearcher(int seed, int target, const RelaymapGraph* graph)
    : graph(graph), seed(seed), target(target), nodeBudget(kDefaultNodeBudget), usedCut(false) {}

void PathSearcher::search(int numberOfPaths, int maxPathSize, double maxPathWeight) {
  results.clear();
  usedCut = false;
  if (graph == nullptr || seed < 0 || seed >= graph->vertexCount() || target < 0 ||
      target >= graph->vertexCount()) {
    return;
  }
  const DistanceTable table(graph, target);
  if (!run(numberOfPaths, maxPathSize, maxPathWeight, table, nullptr, nodeBudget)) {
    PathViability viability(*graph, target, maxPathSize);
    usedCut = true;
    run(numberOfPaths, maxPathSize, maxPathWeight, table, &viability, 0);
  }
  sortPaths();
}

bool PathSearcher::run(int numberOfPaths, int maxPathSize, double bound, const DistanceTable& table,
                       PathViability* viability, std::size_t budget) {
  results.clear();
  const std::uint32_t wanted = static_cast<std::uint32_t>(numberOfPaths);
  double worst = -1.0;
  SearchNodePool pool;
  NodeHeap heap;
  StampSet onChain(graph->vertexCount());
  heap.push(0.0, pool.root(seed, 0.0));

  while (!heap.empty()) {
    SearchNode* node = heap.top();
    heap.pop();
    if (node->getVertex() == target) {
      if (bound < node->getDistance()) {
        pool.release(node);
        continue;
      }
      results.push_back(node->toPath(graph));
      if (node->getDistance() > worst) worst = node->getDistance();
      if (results.size() == wanted) bound = worst;
      pool.release(node);
      continue;
    }
    if (node->getDepth() < maxPathSize) {
      onChain.renew();
      for (const SearchNode* on = node; on != nullptr; on = on->getParent()) onChain.insert(on->getVertex());
      if (viability != nullptr) viability->beginExpansion(node);
      for (const RelaymapGraph::Edge& edge : graph->outEdges(node->getVertex())) {
        const int u = edge.neighbour;
        if (onChain.contains(u) || !table.reaches(u)) continue;
        const double distance = node->getDistance() + edge.weight;
        const double estimate = distance + table.distance(u);
        if (estimate > bound) continue;
        if (viability != nullptr && u != target && !viability->viable(u, node->getDepth() + 1)) continue;
        heap.push(estimate, pool.child(node, u, distance));
      }
      if (budget != 0 && pool.createdCount() > budget) {
        results.clear();
        return false;
      }
    }
    if (node->hasNoChildren()) pool.release(node);
  }
  return true;
}

void PathSearcher::sortPaths() {
  std::stable_sort(results.begin(), results.end(),
                   [](const RelaymapPath& a, const RelaymapPath& b) { return a.getWeight() < b.getWeight(); });
}
