/*
 * Picks a central vertex in up to three passes of bounded Dijkstra runs. Each pass keeps the
 * vertices that settle the most others, with their distance sums, and the limits are r, r * r and
 * the vertex count in turn. Between passes the sums thin out the list, and a pass that leaves a
 * single candidate ends the search early.
 */
#include "LiteralCentral.h"

#include <algorithm>
#include <cfloat>

#include "IndexedHeap.h"
#include "relaymap/engine/RelaymapGraph.h"

namespace relaymaptest {

namespace {

typedef std::vector<std::pair<int, double>> Candidates;

void relax(IndexedHeap& heap, int t, double candidate) {
  // A finished vertex reports 0.0, so a candidate of zero or more never passes this test for it.
  if (heap.isNew(t) || heap.priorityOf(t) > candidate) heap.pushOrDecrease(t, candidate);
}

void collect(const RelaymapGraph& graph, const std::vector<int>& vertices, int limit, Candidates& candidates) {
  candidates.clear();
  int best = 0;
  for (int v : vertices) {
    int reach = limit;
    const double sum = literalBoundedDistanceSum(graph, v, reach);
    if (reach >= best) {
      // A longer reach discards all shorter ones: reaches of 5, 30 and 30 leave only the last two.
      if (reach > best) {
        best = reach;
        candidates.clear();
      }
      candidates.emplace_back(v, sum);
    }
  }
}

int smallest(const Candidates& candidates) {
  int index = -1;
  double minimum = DBL_MAX;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Strict, so the earliest of equal sums wins.
    if (candidates[i].second < minimum) {
      minimum = candidates[i].second;
      index = static_cast<int>(i);
    }
  }
  return index;
}

}  // namespace

double literalBoundedDistanceSum(const RelaymapGraph& graph, int v, int& limit) {
  IndexedHeap heap;
  heap.pushOrDecrease(v, 0.0);
  double sum = 0.0;
  int settled = 0;
  while (!heap.empty() && settled < limit) {
    const int u = heap.topVertex();
    const double d = heap.topPriority();
    for (const RelaymapGraph::Edge& edge : graph.outEdges(u)) relax(heap, edge.neighbour, d + edge.weight);
    for (const RelaymapGraph::Edge& edge : graph.inEdges(u)) relax(heap, edge.neighbour, d + edge.weight);
    sum += d;
    ++settled;
    heap.pop();
  }
  // Hands back how many vertices were settled: a component of 5 under a limit of 30 returns 5.
  limit = settled;
  return sum;
}

int literalMostCentral(const RelaymapGraph& graph) {
  const int n = graph.vertexCount();
  int r = 0;
  // Counts halvings: 1000 gives 9, which the next line raises to 30.
  for (int m = n; m > 1; m /= 2) ++r;
  r = std::max(30, r);

  Candidates first;
  collect(graph, graph.vertices(), r, first);
  if (first.empty()) return -1;
  if (first.size() == 1) return first.front().first;

  const double m = first[static_cast<std::size_t>(smallest(first))].second;
  std::vector<int> secondList;
  for (const auto& candidate : first) {
    // A minimum of 10 lets sums below 40 through. A minimum of 0, as when no vertex has a link,
    // lets none through, and the result is -1.
    if (4.0 * m > candidate.second) secondList.push_back(candidate.first);
  }
  Candidates second;
  collect(graph, secondList, r * r, second);
  if (second.size() == 1) return second.front().first;
  if (second.empty()) return -1;

  const std::size_t k = std::min<std::size_t>(30, second.size());
  std::vector<bool> picked(second.size(), false);
  std::vector<int> thirdList;
  for (std::size_t round = 0; round < k; ++round) {
    double minimum = DBL_MAX;
    std::size_t pick = second.size();
    for (std::size_t i = 0; i < second.size(); ++i) {
      if (!picked[i] && second[i].second < minimum) {
        minimum = second[i].second;
        pick = i;
      }
    }
    picked[pick] = true;
    thirdList.push_back(second[pick].first);
  }
  Candidates third;
  collect(graph, thirdList, n, third);
  return third[static_cast<std::size_t>(smallest(third))].first;
}

}  // namespace relaymaptest
