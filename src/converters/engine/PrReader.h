// Reads a pair file (header line, then "word word weight" per line) into a
// directed graph with named vertices and weighted edges. Every faulty line is
// collected with its number and text, and all of them are reported together
// at the end, so a user sees every problem of a file at once.
#ifndef CORVANE_CONVERTERS_ENGINE_PRREADER_H
#define CORVANE_CONVERTERS_ENGINE_PRREADER_H

#include <istream>
#include <locale>
#include <sstream>
#include <string>
#include <unordered_map>

#include "converters/engine/PairGraph.h"
#include "exceptions/Assert.h"
#include "streamfilters/InputFormatException.h"
#include "utils/StreamFunc.h"

// Reads from where the stream stands (a byte-order mark already skipped) to
// its end into an empty graph. Each distinct word (compared byte for byte)
// becomes one vertex, numbered in order of first appearance; each line adds
// the edge from its first word to its second with its weight. Throws
// InputFormatException "Failed to read PR file." after the last line when a
// line had no usable weight ("Failed to read a line.") or repeated a pair
// ("Failed to add an edge to graph."); such lines are still entered, and the
// caller discards the graph.
template <class Graph, class NameMap, class WeightMap>
void readPr(std::istream& in, Graph& graph, NameMap names, WeightMap weights) {
  typedef typename boost::graph_traits<Graph>::vertex_descriptor Vertex;
  CORVANE_ASSERT(num_vertices(graph) == 0);
  CORVANE_ASSERT(num_edges(graph) == 0);

  InputFormatException errors("Failed to read PR file.");
  // No order of the words shows anywhere, so a hash map does.
  std::unordered_map<std::string, Vertex> vertexOf;
  auto vertexFor = [&](const std::string& word) {
    auto found = vertexOf.find(word);
    if (found != vertexOf.end()) return found->second;
    Vertex vertex = add_vertex(graph);
    put(names, vertex, word);
    vertexOf.emplace(word, vertex);
    return vertex;
  };

  std::string line;
  readTextLine(in, line);  // the header line, line 1
  int lineNumber = 1;
  std::istringstream fields;
  fields.imbue(std::locale::classic());
  std::string first;
  std::string second;
  while (in.good()) {
    if (!readTextLine(in, line)) break;
    ++lineNumber;
    if (line.empty()) continue;

    fields.clear();
    fields.str(line);
    double weight = -1.0;
    readWord(fields, first);
    readWord(fields, second);
    // A failed read keeps the -1, so "a b x" is reported, not stored as 0.
    extractValue(fields, weight);
    if (weight < 0) errors.addError("Failed to read a line.", lineNumber, line);

    const Vertex source = vertexFor(first);
    const Vertex target = vertexFor(second);
    auto added = add_edge(source, target, graph);
    if (!added.second) errors.addError("Failed to add an edge to graph.", lineNumber, line);
    put(weights, added.first, weight);
  }
  if (errors.getErrorCount() > 0) throw errors;
}

// The same for the network type Ordmesh works on, with its own name and
// weight maps: the entry point of callers that need no other graph.
void readPr(std::istream& in, PairGraph& graph);

#endif
