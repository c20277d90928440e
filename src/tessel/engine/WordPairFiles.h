// The word and pair files that the rest of the suite reads: word-tag (.wtg),
// word (.wrd), pair-tag (.ptg) and pair (.pr). Word columns are as wide as the
// longest word plus two, in bytes; numbers are zero-filled to ten digits; pair
// weights are rounded half away from zero. Words are written as they are.
#ifndef CORVANE_TESSEL_ENGINE_WORDPAIRFILES_H
#define CORVANE_TESSEL_ENGINE_WORDPAIRFILES_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include <boost/graph/graph_traits.hpp>
#include <boost/graph/properties.hpp>
#include <boost/property_map/property_map.hpp>

#include "tessel/engine/FieldFormat.h"
#include "tessel/engine/WordGraph.h"
#include "utils/LineBlocks.h"

// x + 0.5 truncated toward zero for x >= 0, x - 0.5 truncated otherwise:
// 2.5 gives 3, -2.5 gives -3, 0.4 gives 0. Values beyond the int range give
// the nearest bound.
int roundHalfAway(double x);

namespace corvane {
namespace field {

// roundHalfAway without the int limit, so that a pair file never shows a
// wrapped weight; it agrees with roundHalfAway on the whole int range.
std::int64_t roundHalfAwayWide(double x);

}  // namespace field
}  // namespace corvane

// The greatest byte length of a word of the graph; 0 without vertices.
template <class Graph, class WordMap>
std::size_t maxWordLength(const Graph& graph, WordMap words) {
  std::size_t longest = 0;
  corvane::walkVertices(graph, [&](const auto& vertex) {
    const std::size_t length = get(words, vertex).size();
    if (length > longest) longest = length;
  });
  return longest;
}

// ".wtg": the header, then per word: the word, its id (vertex number + 1)
// and its frequency.
template <class Graph, class WordMap, class FrequencyMap>
std::ostream& writeWordsByTag(const Graph& graph, std::ostream& out, WordMap words,
                              FrequencyMap frequencies) {
  namespace field = corvane::field;
  const std::size_t width = maxWordLength(graph, words) + 2;
  auto index = get(boost::vertex_index, graph);
  std::string lines;
  field::appendLeft(lines, "WORD", width);
  lines += "  ";
  field::appendLeft(lines, "ID NUMBER", 18);
  lines += "FREQUENCY\n";
  field::writeVertexLines(graph, out, lines, [&](const auto& vertex) {
    field::appendLeft(lines, get(words, vertex), width);
    lines += "  ";
    field::appendN10(lines, static_cast<std::int64_t>(get(index, vertex)) + 1);
    lines += "        ";
    field::appendN10(lines, static_cast<std::int64_t>(get(frequencies, vertex)));
    lines += '\n';
  });
  return out;
}

// ".wrd": the header, then per word: the word and its frequency.
template <class Graph, class WordMap, class FrequencyMap>
std::ostream& writeWordsByWord(const Graph& graph, std::ostream& out, WordMap words,
                               FrequencyMap frequencies) {
  namespace field = corvane::field;
  const std::size_t width = maxWordLength(graph, words) + 2;
  std::string lines;
  field::appendLeft(lines, "WORD", width);
  lines += "  FREQUENCY\n";
  field::writeVertexLines(graph, out, lines, [&](const auto& vertex) {
    field::appendLeft(lines, get(words, vertex), width);
    lines += "  ";
    field::appendN10(lines, static_cast<std::int64_t>(get(frequencies, vertex)));
    lines += '\n';
  });
  return out;
}

// ".ptg": the header, then per pair: the ids of its two words and its
// rounded weight.
template <class Graph, class WeightMap>
std::ostream& writePairsByTags(const Graph& graph, std::ostream& out, WeightMap weights) {
  namespace field = corvane::field;
  auto index = get(boost::vertex_index, graph);
  std::string lines;
  field::appendLeft(lines, "WORD 1", 18);
  field::appendLeft(lines, "WORD 2", 18);
  lines += "FREQUENCY\n";
  field::writeEdgeLines(graph, out, lines, [&](const auto& edge) {
    field::appendN10(lines, static_cast<std::int64_t>(get(index, source(edge, graph))) + 1);
    lines += "        ";
    field::appendN10(lines, static_cast<std::int64_t>(get(index, target(edge, graph))) + 1);
    lines += "        ";
    field::appendN10(lines, field::roundHalfAwayWide(get(weights, edge)));
    lines += '\n';
  });
  return out;
}

// ".pr": the header, then per pair: its two words and its rounded weight.
template <class Graph, class WordMap, class WeightMap>
std::ostream& writePairsByWords(const Graph& graph, std::ostream& out, WordMap words,
                                WeightMap weights) {
  namespace field = corvane::field;
  const std::size_t width = maxWordLength(graph, words) + 2;
  std::string lines;
  field::appendLeft(lines, "WORD 1", width);
  lines += "  ";
  field::appendLeft(lines, "WORD 2", width);
  lines += "  FREQUENCY\n";
  field::writeEdgeLines(graph, out, lines, [&](const auto& edge) {
    field::appendLeft(lines, get(words, source(edge, graph)), width);
    lines += "  ";
    field::appendLeft(lines, get(words, target(edge, graph)), width);
    lines += "  ";
    field::appendN10(lines, field::roundHalfAwayWide(get(weights, edge)));
    lines += '\n';
  });
  return out;
}

#endif
