// The word network of a pair file: one vertex per distinct word, one directed,
// weighted edge per pair, and the in-edges too, so a vertex lists the words
// linked to it as cheaply as those it links to. readPr enters at most one edge
// per ordered pair and every vertex's out-edges by target, which is the order
// the extracts and their Pajek files follow.
#ifndef CORVANE_CONVERTERS_ENGINE_PAIRGRAPH_H
#define CORVANE_CONVERTERS_ENGINE_PAIRGRAPH_H

#include <string>

// Copying an adjacency list walks its edges with an iterator that holds an
// optional; g++ 12 wrongly reports that optional as maybe uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#pragma GCC diagnostic pop

struct PairVertex {
  // The word's UTF-8 bytes as the pair file holds them.
  std::string name;
};

struct PairEdge {
  double weight = 0.0;
};

// vecS vertices: numbered 0, 1, 2, ... in order of creation. Edges in plain
// vectors, the properties too, so that a network of millions of pairs costs
// no allocation per edge; edges are never removed.
typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS, PairVertex, PairEdge,
                              boost::no_property, boost::vecS>
    PairGraph;

typedef boost::graph_traits<PairGraph>::vertex_descriptor PairVertexId;

#endif
