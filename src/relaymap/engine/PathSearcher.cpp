#include "relaymap/engine/PathSearcher.h"

#include <algorithm>
#include <sstream>

#include "platform/UsableMemory.h"
#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/NodeHeap.h"
#include "relaymap/engine/PathViability.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchNodePool.h"
#include "relaymap/engine/StampSet.h"

namespace {

// What the search holds, counted at its largest, so that the bound holds
// whatever moment the search is stopped at.
//
// A partial chain: its node, and its share of the heap's slot list and of the
// pool's free list. Each list holds at most one entry per node the pool has
// room for and grows by doubling, so while it moves to a new array it takes
// at most three entries' room per node.
std::uint64_t partialChainBytes() {
  return sizeof(SearchNode) + 3 * NodeHeap::entryBytes() + 3 * sizeof(SearchNode*);
}

// Besides what it asks for, every allocation costs a little bookkeeping.
const std::uint64_t kAllocationOverhead = 16;

// A chain found: its place in the result list (three places while the list
// moves to a larger array, or while the stable sort holds a copy), its lists
// of vertices and words at their largest (they double as the chain is
// built), the words too long to live inside their string, and the four
// numbers per chain that writing the selections of the path list takes.
std::uint64_t foundChainBytes(const RelaymapPath& path) {
  static const std::size_t inPlace = std::string().capacity();
  std::uint64_t bytes = 3 * sizeof(RelaymapPath) + 4 * sizeof(double) + 2 * kAllocationOverhead +
                        2 * path.size() * (sizeof(int) + sizeof(std::string));
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path.word(i).size() > inPlace) bytes += path.word(i).size() + 1 + kAllocationOverhead;
  }
  return bytes;
}

std::string boundText(std::uint64_t bytes) {
  std::ostringstream text;
  text << "The search for strings outgrew its memory bound of " << bytes / (1024 * 1024) << " MB.";
  return text.str();
}

}  // namespace

PathSearcher::PathSearcher() : PathSearcher(0, 0, nullptr) {}

PathSearcher::PathSearcher(int seed, int target, const RelaymapGraph* graph)
    : graph(graph),
      seed(seed),
      target(target),
      memoryBound(defaultMemoryBound()),
      cutFromStart(false),
      usedCut(false) {}

std::uint64_t PathSearcher::defaultMemoryBound() { return platform::usableMemory() / 2; }

std::vector<RelaymapPath> PathSearcher::takePaths() {
  std::vector<RelaymapPath> taken;
  taken.swap(results);
  return taken;
}

void PathSearcher::search(int numberOfPaths, int maxPathSize, double maxPathWeight) {
  dropResults();
  usedCut = false;
  if (graph == nullptr || seed < 0 || seed >= graph->vertexCount() || target < 0 ||
      target >= graph->vertexCount()) {
    return;
  }
  const DistanceTable table(graph, target);
  if (cutFromStart || !run(numberOfPaths, maxPathSize, maxPathWeight, table, nullptr)) {
    PathViability viability(*graph, target, maxPathSize);
    usedCut = true;
    if (!run(numberOfPaths, maxPathSize, maxPathWeight, table, &viability)) {
      BOOST_THROW_EXCEPTION(search_bound_error(boundText(memoryBound)));
    }
  }
  sortPaths();
}

// The plain search's results are freed before the cut search starts, not
// only emptied: when the bound was outgrown by the chains found, their room
// is what the second search needs.
void PathSearcher::dropResults() { std::vector<RelaymapPath>().swap(results); }

bool PathSearcher::run(int numberOfPaths, int maxPathSize, double bound, const DistanceTable& table,
                       PathViability* viability) {
  dropResults();
  const std::uint32_t wanted = static_cast<std::uint32_t>(numberOfPaths);
  const std::uint64_t perPartialChain = partialChainBytes();
  std::uint64_t foundBytes = 0;
  double worst = -1.0;
  SearchNodePool pool;
  NodeHeap heap;
  StampSet onChain(graph->vertexCount());
  heap.push(0.0, pool.root(seed, 0.0));

  while (!heap.empty()) {
    if (perPartialChain * pool.capacity() + foundBytes > memoryBound) {
      dropResults();
      return false;
    }
    SearchNode* node = heap.top();
    heap.pop();
    if (node->getVertex() == target) {
      if (bound < node->getDistance()) {
        pool.release(node);
        continue;
      }
      results.push_back(node->toPath(graph));
      foundBytes += foundChainBytes(results.back());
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
    }
    if (node->hasNoChildren()) pool.release(node);
  }
  return true;
}

void PathSearcher::sortPaths() {
  std::stable_sort(results.begin(), results.end(),
                   [](const RelaymapPath& a, const RelaymapPath& b) { return a.getWeight() < b.getWeight(); });
}
