// Reads a pair file (header line, then "word word weight" per line) into a
// directed graph with named vertices and weighted edges. Every faulty line is
// collected with its number and text, and all of them are reported together
// at the end, so a user sees every problem of a file at once.
#ifndef CORVANE_CONVERTERS_ENGINE_PRREADER_H
#define CORVANE_CONVERTERS_ENGINE_PRREADER_H

#include <algorithm>
#include <cstddef>
#include <istream>
#include <locale>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "converters/engine/PairGraph.h"
#include "converters/engine/PairSlots.h"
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
  // Words get numbers in order of first appearance, the graph's order too.
  // No order of the words themselves shows anywhere, so a hash map does.
  std::unordered_map<std::string, std::size_t> numberOf;
  std::vector<Vertex> vertexOf;
  auto numberFor = [&](const std::string& word) {
    auto found = numberOf.find(word);
    if (found != numberOf.end()) return found->second;
    const Vertex vertex = add_vertex(graph);
    put(names, vertex, word);
    vertexOf.push_back(vertex);
    numberOf.emplace(word, vertexOf.size() - 1);
    return vertexOf.size() - 1;
  };
  // The pairs are collected first and entered sorted by source and target,
  // so every vertex lists its out-edges by target and a repeated pair costs
  // one lookup instead of a search of its source's edges.
  struct Pair {
    std::size_t source;
    std::size_t target;
    double weight;
  };
  std::vector<Pair> pairs;
  PairSlots slotOf;

  std::string line;
  readTextLine(in, line);  // the header line, line 1
  int lineNumber = 1;
  std::istringstream fields;
  fields.imbue(std::locale::classic());
  // Memory that runs out while a weight is read is no faulty line.
  throwWhenBad(fields);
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

    const std::size_t source = numberFor(first);
    const std::size_t target = numberFor(second);
    bool entered = false;
    const std::size_t entry = slotOf.findOrEnter(source, target, pairs.size(), entered);
    if (entered) {
      pairs.push_back(Pair{source, target, weight});
    } else {
      // The pair keeps one edge, which takes the weight of its last line.
      errors.addError("Failed to add an edge to graph.", lineNumber, line);
      pairs[entry].weight = weight;
    }
  }

  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return a.source != b.source ? a.source < b.source : a.target < b.target;
  });
  for (const Pair& pair : pairs) {
    auto added = add_edge(vertexOf[pair.source], vertexOf[pair.target], graph);
    CORVANE_ASSERT(added.second);
    put(weights, added.first, pair.weight);
  }
  if (errors.getErrorCount() > 0) throw errors;
}

// The same for the network type Ordmesh works on, with its own name and
// weight maps: the entry point of callers that need no other graph.
void readPr(std::istream& in, PairGraph& graph);

#endif
