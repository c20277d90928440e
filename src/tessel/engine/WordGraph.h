// Tessel's word network: one vertex per distinct word with its frequency, one
// directed edge per linked word pair with its accumulated weight. Vertices are
// numbered in order of creation and out-edges are kept ordered by target, so
// walking all edges gives every output file its pair order.
#ifndef CORVANE_TESSEL_ENGINE_WORDGRAPH_H
#define CORVANE_TESSEL_ENGINE_WORDGRAPH_H

#include <cstdint>
#include <string>

// Copying an adjacency list walks its edges with an iterator that holds an
// optional; g++ 12 wrongly reports that optional as maybe uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#pragma GCC diagnostic pop

struct WordVertex {
  // Occurrences of the word. 64 bits, so a large corpus cannot overflow it.
  std::int64_t frequency = 0;
  // The word's UTF-8 bytes as they appear in the text.
  std::string word;
};

struct WordEdge {
  // The pair's weight: the sum of the weights of all its links.
  double frequency = 0.0;
};

// setS out-edge lists: one edge per ordered pair, ordered by target number.
// vecS vertices: numbered 0, 1, 2, ... without gaps.
typedef boost::adjacency_list<boost::setS, boost::vecS, boost::directedS, WordVertex, WordEdge>
    WordGraph;

typedef boost::graph_traits<WordGraph>::vertex_descriptor WordVertexId;
typedef boost::graph_traits<WordGraph>::edge_descriptor WordEdgeId;

namespace corvane {

// Calls visit(vertex) for every vertex in ascending number. Works on any
// Boost graph whose vertices can be listed.
template <class Graph, class Visit>
void walkVertices(const Graph& graph, Visit&& visit) {
  typename boost::graph_traits<Graph>::vertex_iterator vertex, vertexEnd;
  for (boost::tie(vertex, vertexEnd) = vertices(graph); vertex != vertexEnd; ++vertex) {
    visit(*vertex);
  }
}

// Calls visit(edge) for every edge in walking order: sources in ascending
// vertex number, then each source's out-edges in the graph's order (for a
// WordGraph, ascending target number). Works on any Boost adjacency list.
template <class Graph, class Visit>
void walkEdges(const Graph& graph, Visit&& visit) {
  typename boost::graph_traits<Graph>::vertex_iterator vertex, vertexEnd;
  for (boost::tie(vertex, vertexEnd) = vertices(graph); vertex != vertexEnd; ++vertex) {
    typename boost::graph_traits<Graph>::out_edge_iterator edge, edgeEnd;
    for (boost::tie(edge, edgeEnd) = out_edges(*vertex, graph); edge != edgeEnd; ++edge) {
      visit(*edge);
    }
  }
}

}  // namespace corvane

#endif
