#include "relaymap/engine/LinkOrder.h"

#include <algorithm>
#include <cfloat>

#include "relaymap/engine/DistanceTable.h"

namespace {

// The search's estimate of a link, (distance + weight) + rest, is rounded
// twice, so it lies at most two units of rounding (DBL_EPSILON / 2 each)
// below the exact sum; this test's own value, (distance + (weight + rest))
// times the factor, is rounded three times. Taking eight units off covers
// all five: whenever the test's value exceeds the bound, so does the estimate.
const double kBelow = 1.0 - 4.0 * DBL_EPSILON;
// Likewise the estimate lies at most two units above the exact sum, and the
// sum of weight and rest the order was made with at most one below theirs:
// whenever the test's value, with eight units added, is within a bound, so
// is the estimate.
const double kAbove = 1.0 + 4.0 * DBL_EPSILON;

}  // namespace

LinkOrder::LinkOrder(const RelaymapGraph& graph, const DistanceTable& table)
    : graph(graph),
      table(table),
      offsets(static_cast<std::size_t>(graph.vertexCount()) + 1, 0),
      ordered(static_cast<std::size_t>(graph.vertexCount()), false) {
  for (int v = 0; v < graph.vertexCount(); ++v) {
    offsets[static_cast<std::size_t>(v) + 1] = offsets[static_cast<std::size_t>(v)] + graph.outEdges(v).size();
  }
  // Left uninitialised: only the vertices the search expands touch their part.
  links.reset(new RelaymapGraph::Edge[offsets.back()]);
}

RelaymapGraph::EdgeRange LinkOrder::outEdges(int v) {
  const std::size_t index = static_cast<std::size_t>(v);
  RelaymapGraph::Edge* first = links.get() + offsets[index];
  RelaymapGraph::Edge* last = links.get() + offsets[index + 1];
  if (!ordered[index]) {
    const RelaymapGraph::EdgeRange edges = graph.outEdges(v);
    std::copy(edges.begin(), edges.end(), first);
    // Stable: links of equal sum keep their ascending neighbour order.
    std::stable_sort(first, last, [this](const RelaymapGraph::Edge& a, const RelaymapGraph::Edge& b) {
      return a.weight + table.distance(a.neighbour) < b.weight + table.distance(b.neighbour);
    });
    ordered[index] = true;
  }
  return RelaymapGraph::EdgeRange(first, last);
}

bool LinkOrder::beyond(double distance, const RelaymapGraph::Edge& from, double bound) const {
  return (distance + (from.weight + table.distance(from.neighbour))) * kBelow > bound;
}

std::size_t LinkOrder::between(double distance, int v, double low, double high) const {
  const std::size_t index = static_cast<std::size_t>(v);
  const RelaymapGraph::Edge* first = links.get() + offsets[index];
  const RelaymapGraph::Edge* last = links.get() + offsets[index + 1];
  const RelaymapGraph::Edge* above =
      std::partition_point(first, last, [&](const RelaymapGraph::Edge& edge) { return !beyond(distance, edge, low); });
  // Links to words that cannot reach the target have the largest finite
  // double as their rest, so their estimate overflows a finite bound.
  const double top = std::min(high, DBL_MAX);
  const RelaymapGraph::Edge* within = std::partition_point(first, last, [&](const RelaymapGraph::Edge& edge) {
    return (distance + (edge.weight + table.distance(edge.neighbour))) * kAbove <= top;
  });
  return within > above ? static_cast<std::size_t>(within - above) : 0;
}
