// Writes a directed, weighted graph as a Pajek network: a vertex section that
// names every vertex and an arc section with every edge and its weight. Shared
// by every program that writes ".net" files, for any Boost graph whose
// vertices are numbered 0 to n-1.
#ifndef CORVANE_UTILS_PAJEKWRITER_H
#define CORVANE_UTILS_PAJEKWRITER_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include <boost/graph/graph_traits.hpp>
#include <boost/graph/properties.hpp>
#include <boost/property_map/property_map.hpp>

#include "utils/LineBlocks.h"

namespace corvane {
namespace pajek {

// Line builders, locale-independent; the caller's buffer collects lines so
// that a large network goes to the stream in a few big writes.
void appendVerticesLine(std::string& buffer, std::size_t vertexCount);
void appendVertexLine(std::string& buffer, std::size_t number, std::string_view name);
void appendArcsLine(std::string& buffer);
void appendArcLine(std::string& buffer, std::size_t source, std::size_t target, double weight);

// Leaves the stream's number format as the network's weights are written:
// default notation, precision 6, no width or alignment.
void setWeightFormat(std::ostream& out);

}  // namespace pajek
}  // namespace corvane

// Writes the graph: "*Vertices n", one line per vertex (its number + 1, a TAB
// and its name between double quotes, unescaped), "*Arcs", one line per edge
// (source + 1, TAB, target + 1, TAB, weight with six significant digits) by
// source, then in the graph's out-edge order. Reports nothing: the caller
// checks the stream.
template <class Graph, class NameMap, class WeightMap>
std::ostream& writePajek(const Graph& graph, std::ostream& out, NameMap names, WeightMap weights) {
  namespace pajek = corvane::pajek;
  typedef boost::graph_traits<Graph> Traits;
  auto index = get(boost::vertex_index, graph);

  std::string buffer;
  pajek::appendVerticesLine(buffer, static_cast<std::size_t>(num_vertices(graph)));
  typename Traits::vertex_iterator vertex, vertexEnd;
  for (boost::tie(vertex, vertexEnd) = vertices(graph); vertex != vertexEnd; ++vertex) {
    const std::string& name = get(names, *vertex);
    pajek::appendVertexLine(buffer, static_cast<std::size_t>(get(index, *vertex)) + 1, name);
    corvane::flushIfLarge(out, buffer);
  }
  pajek::appendArcsLine(buffer);
  pajek::setWeightFormat(out);
  for (boost::tie(vertex, vertexEnd) = vertices(graph); vertex != vertexEnd; ++vertex) {
    std::size_t sourceNumber = static_cast<std::size_t>(get(index, *vertex)) + 1;
    typename Traits::out_edge_iterator edge, edgeEnd;
    for (boost::tie(edge, edgeEnd) = out_edges(*vertex, graph); edge != edgeEnd; ++edge) {
      std::size_t targetNumber = static_cast<std::size_t>(get(index, target(*edge, graph))) + 1;
      pajek::appendArcLine(buffer, sourceNumber, targetNumber, static_cast<double>(get(weights, *edge)));
      corvane::flushIfLarge(out, buffer);
    }
  }
  corvane::flushLines(out, buffer);
  return out;
}

#endif
