// The word and pair statistics tables (.stw.csv, .stp.csv) for spreadsheets:
// totals, averages and entropies of the written graph, then one row per word
// or pair with its proportion, entropy term and, for pairs, mutual
// information. Doubles in fixed notation with six decimals; nothing quoted.
#ifndef CORVANE_TESSEL_ENGINE_STATISTICSFILES_H
#define CORVANE_TESSEL_ENGINE_STATISTICSFILES_H

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include <boost/graph/graph_traits.hpp>
#include <boost/property_map/property_map.hpp>

#include "tessel/engine/FieldFormat.h"
#include "tessel/engine/WordGraph.h"
#include "utils/LineBlocks.h"

// (-1 * p) * ln(p) with p = a / b.
double entropyTerm(double a, double b);

// ".stw.csv": number of words N (sum of frequencies), number of unique
// words, average frequency, entropy; an empty line; then per word in vertex
// order its frequency, proportion and entropy term.
template <class Graph, class FrequencyMap, class WordMap>
std::ostream& writeWordStatistics(const Graph& graph, std::ostream& out, FrequencyMap frequencies,
                                  WordMap words) {
  namespace field = corvane::field;
  std::int64_t totalWords = 0;
  std::int64_t uniqueWords = 0;
  corvane::walkVertices(graph, [&](const auto& vertex) {
    totalWords += static_cast<std::int64_t>(get(frequencies, vertex));
    ++uniqueWords;
  });
  const double total = static_cast<double>(totalWords);
  double entropy = 0.0;
  corvane::walkVertices(graph, [&](const auto& vertex) {
    entropy += entropyTerm(static_cast<double>(get(frequencies, vertex)), total);
  });

  std::string lines = "Number of words,";
  field::appendInteger(lines, totalWords);
  lines += "\nNumber of unique words,";
  field::appendInteger(lines, uniqueWords);
  lines += "\nAverage word frequency,";
  field::appendFixed6(lines, total / static_cast<double>(uniqueWords));
  lines += "\nEntropy,";
  field::appendFixed6(lines, entropy);
  lines += "\n\nWord,Frequency,Proportion,Entropy Term\n";
  field::writeVertexLines(graph, out, lines, [&](const auto& vertex) {
    const double frequency = static_cast<double>(get(frequencies, vertex));
    lines += get(words, vertex);
    lines += ',';
    field::appendInteger(lines, static_cast<std::int64_t>(get(frequencies, vertex)));
    lines += ',';
    field::appendFixed6(lines, frequency / total);
    lines += ',';
    field::appendFixed6(lines, entropyTerm(frequency, total));
    lines += '\n';
  });
  return out;
}

// ".stp.csv": the sum of pair weights P, number of unique pairs, average
// weight, pair entropy; an empty line; then per pair in walking order its
// weight, proportion, entropy term and mutual information
// ln((w / P) / ((fs / N) * (ft / N))).
template <class Graph, class FrequencyMap, class WordMap, class WeightMap>
std::ostream& writePairStatistics(const Graph& graph, std::ostream& out, FrequencyMap frequencies,
                                  WordMap words, WeightMap weights) {
  namespace field = corvane::field;
  std::int64_t totalWords = 0;
  corvane::walkVertices(graph, [&](const auto& vertex) {
    totalWords += static_cast<std::int64_t>(get(frequencies, vertex));
  });
  double totalWeight = 0.0;
  std::int64_t uniquePairs = 0;
  corvane::walkEdges(graph, [&](const auto& edge) {
    totalWeight += static_cast<double>(get(weights, edge));
    ++uniquePairs;
  });
  double entropy = 0.0;
  corvane::walkEdges(graph, [&](const auto& edge) {
    entropy += entropyTerm(static_cast<double>(get(weights, edge)), totalWeight);
  });

  const double wordTotal = static_cast<double>(totalWords);
  std::string lines = "Number of pairs,";
  field::appendFixed6(lines, totalWeight);
  lines += "\nNumber of unique pairs,";
  field::appendInteger(lines, uniquePairs);
  lines += "\nAverage pair frequency,";
  field::appendFixed6(lines, totalWeight / static_cast<double>(uniquePairs));
  lines += "\nPair entropy,";
  field::appendFixed6(lines, entropy);
  lines += "\n\nPair,Frequency,Proportion,Entropy Term,Mutual Information\n";
  field::writeEdgeLines(graph, out, lines, [&](const auto& edge) {
    const auto from = source(edge, graph);
    const auto to = target(edge, graph);
    const double weight = static_cast<double>(get(weights, edge));
    const double pairShare = weight / totalWeight;
    const double sourceShare = static_cast<double>(get(frequencies, from)) / wordTotal;
    const double targetShare = static_cast<double>(get(frequencies, to)) / wordTotal;
    const double expected = sourceShare * targetShare;
    lines += get(words, from);
    lines += ' ';
    lines += get(words, to);
    lines += ',';
    field::appendFixed6(lines, weight);
    lines += ',';
    field::appendFixed6(lines, pairShare);
    lines += ',';
    field::appendFixed6(lines, entropyTerm(weight, totalWeight));
    lines += ',';
    field::appendFixed6(lines, std::log(pairShare / expected));
    lines += '\n';
  });
  return out;
}

#endif
