// The out-links of each vertex ordered by the estimate they lead to: the
// link's weight plus the distance from its neighbour to the target. An
// expansion that walks them in this order can stop at the first link whose
// estimate lies beyond its bound instead of walking every link of a word
// joined to thousands. Each vertex's links are ordered when first asked for.
#ifndef CORVANE_RELAYMAP_ENGINE_LINKORDER_H
#define CORVANE_RELAYMAP_ENGINE_LINKORDER_H

#include <memory>
#include <vector>

#include "relaymap/engine/RelaymapGraph.h"

class DistanceTable;

class LinkOrder {
 public:
  LinkOrder(const RelaymapGraph& graph, const DistanceTable& table);

  // v's out-links, ascending by weight + the neighbour's distance to the
  // target (unreachable neighbours last), ties by neighbour.
  RelaymapGraph::EdgeRange outEdges(int v);

  // Whether every link from `from` on, added to a partial chain of weight
  // `distance`, gives an estimate above `bound` as the search computes it,
  // (distance + weight) + the neighbour's distance, in doubles.
  bool beyond(double distance, const RelaymapGraph::Edge& from, double bound) const;

  // How many of v's links, added to a partial chain of weight `distance`,
  // surely give an estimate above `low` and at most `high` as the search
  // computes it; links the estimate lies too close to either to tell are
  // not counted. v's links must have been ordered (outEdges).
  std::size_t between(double distance, int v, double low, double high) const;

 private:
  const RelaymapGraph& graph;
  const DistanceTable& table;
  // Vertex v's ordered links: links[offsets[v] .. offsets[v + 1]), filled on demand.
  std::vector<std::size_t> offsets;
  std::unique_ptr<RelaymapGraph::Edge[]> links;
  std::vector<bool> ordered;
};

#endif
