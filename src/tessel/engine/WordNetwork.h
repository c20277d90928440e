// Tessel's word network as the counter hands it to the writer: the words in
// vertex order, and the pairs in flat arrays ordered by source, then target
// (the pairs of source v are those from firstPair[v] up to firstPair[v + 1]).
// It is filled once from the counter's sorted pairs, with no allocation per
// pair, and reads exactly like a WordGraph of the same words and pairs: the
// same vertex numbers, edges walked by source then target, one edge per
// ordered pair, the same values. It offers the part of the Boost graph
// interface that the file writers use.
#ifndef CORVANE_TESSEL_ENGINE_WORDNETWORK_H
#define CORVANE_TESSEL_ENGINE_WORDNETWORK_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include <boost/graph/graph_traits.hpp>
#include <boost/graph/properties.hpp>
#include <boost/iterator/counting_iterator.hpp>

#include "tessel/engine/WordGraph.h"

class WordNetwork {
 public:
  // A pair: its source and its place in the pair arrays.
  struct Edge {
    std::size_t source;
    std::size_t index;
    bool operator==(const Edge& other) const { return index == other.index; }
    bool operator!=(const Edge& other) const { return index != other.index; }
  };

  // Walks the pairs of one source in target order.
  class OutEdgeIterator {
   public:
    typedef std::forward_iterator_tag iterator_category;
    typedef Edge value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const Edge* pointer;
    typedef Edge reference;

    OutEdgeIterator() : edge{0, 0} {}
    OutEdgeIterator(std::size_t source, std::size_t index) : edge{source, index} {}
    Edge operator*() const { return edge; }
    OutEdgeIterator& operator++() {
      ++edge.index;
      return *this;
    }
    OutEdgeIterator operator++(int) {
      OutEdgeIterator before = *this;
      ++edge.index;
      return before;
    }
    bool operator==(const OutEdgeIterator& other) const { return edge.index == other.edge.index; }
    bool operator!=(const OutEdgeIterator& other) const { return edge.index != other.edge.index; }

   private:
    Edge edge;
  };

  WordNetwork() : firstPair(1, 0) {}

  std::size_t vertexCount() const { return vertices.size(); }
  std::size_t pairCount() const { return targets.size(); }

  WordVertex& operator[](std::size_t vertex) { return vertices[vertex]; }
  const WordVertex& operator[](std::size_t vertex) const { return vertices[vertex]; }

  // Every word with its frequency, numbered by position.
  std::vector<WordVertex> vertices;
  // vertexCount() + 1 entries: where each source's pairs begin, and the end.
  std::vector<std::size_t> firstPair;
  // Per pair, in walking order: the target and the weight.
  std::vector<std::uint32_t> targets;
  std::vector<double> weights;
};

namespace boost {

template <>
struct graph_traits<WordNetwork> {
  struct traversal_category : incidence_graph_tag, vertex_list_graph_tag {};
  typedef std::size_t vertex_descriptor;
  typedef WordNetwork::Edge edge_descriptor;
  typedef directed_tag directed_category;
  typedef disallow_parallel_edge_tag edge_parallel_category;
  typedef counting_iterator<std::size_t> vertex_iterator;
  typedef WordNetwork::OutEdgeIterator out_edge_iterator;
  typedef std::size_t vertices_size_type;
  typedef std::size_t edges_size_type;
  typedef std::size_t degree_size_type;
  static vertex_descriptor null_vertex() { return ~static_cast<std::size_t>(0); }
};

}  // namespace boost

// The Boost graph functions for a network, found by argument-dependent lookup.
inline std::pair<boost::counting_iterator<std::size_t>, boost::counting_iterator<std::size_t>> vertices(
    const WordNetwork& network) {
  return {boost::counting_iterator<std::size_t>(0), boost::counting_iterator<std::size_t>(network.vertexCount())};
}

inline std::size_t num_vertices(const WordNetwork& network) { return network.vertexCount(); }
inline std::size_t num_edges(const WordNetwork& network) { return network.pairCount(); }

inline std::pair<WordNetwork::OutEdgeIterator, WordNetwork::OutEdgeIterator> out_edges(std::size_t source,
                                                                                        const WordNetwork& network) {
  return {WordNetwork::OutEdgeIterator(source, network.firstPair[source]),
          WordNetwork::OutEdgeIterator(source, network.firstPair[source + 1])};
}

inline std::size_t out_degree(std::size_t source, const WordNetwork& network) {
  return network.firstPair[source + 1] - network.firstPair[source];
}

inline std::size_t source(const WordNetwork::Edge& edge, const WordNetwork&) { return edge.source; }
inline std::size_t target(const WordNetwork::Edge& edge, const WordNetwork& network) {
  return network.targets[edge.index];
}

// Property maps: a vertex's number, a field of its WordVertex, a pair's weight.
struct NetworkIndexMap {};
inline std::size_t get(const NetworkIndexMap&, std::size_t vertex) { return vertex; }
inline NetworkIndexMap get(boost::vertex_index_t, const WordNetwork&) { return NetworkIndexMap(); }

template <class Field>
struct NetworkVertexMap {
  const WordNetwork* network;
  Field WordVertex::*field;
};
template <class Field>
const Field& get(const NetworkVertexMap<Field>& map, std::size_t vertex) {
  return map.network->vertices[vertex].*(map.field);
}
template <class Field>
NetworkVertexMap<Field> get(Field WordVertex::*field, const WordNetwork& network) {
  return NetworkVertexMap<Field>{&network, field};
}

struct NetworkWeightMap {
  const WordNetwork* network;
};
inline double get(const NetworkWeightMap& map, const WordNetwork::Edge& edge) {
  return map.network->weights[edge.index];
}
inline NetworkWeightMap get(double WordEdge::*, const WordNetwork& network) { return NetworkWeightMap{&network}; }

#endif
