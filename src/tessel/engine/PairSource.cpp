/*
 * Streams the pairs of a graph or a network to a sink straight from its storage.
 */
#include "tessel/engine/PairSource.h"

#include <cstdint>

GraphPairs::GraphPairs(const WordGraph& graph) : graph(graph) {
  // Pairs name words by their index here, so the walk must visit vertices in ascending number.
  corvane::walkVertices(graph, [this](WordVertexId vertex) { vertices.push_back(this->graph[vertex]); });
}

void GraphPairs::passPairs(PairSink& sink) {
  corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
    sink.take(static_cast<std::uint32_t>(boost::source(edge, graph)),
              static_cast<std::uint32_t>(boost::target(edge, graph)), graph[edge].frequency);
  });
}

void NetworkPairs::passPairsOf(const WordNetwork& network, PairSink& sink) {
  for (std::size_t source = 0; source < network.vertexCount(); ++source) {
    // Equal bounds mean a source without pairs; the last source reads firstPair[vertexCount()].
    for (std::size_t pair = network.firstPair[source]; pair < network.firstPair[source + 1]; ++pair) {
      sink.take(static_cast<std::uint32_t>(source), network.targets[pair], network.weights[pair]);
    }
  }
}
