// The predicates that decide which words and pairs of a graph are written,
// by the rule of FrequencyMinimums: a word needs a frequency of at least the
// word minimum, a pair a weight of at least the pair minimum.
// Default-constructible, as Boost's filtered graphs want them.
#ifndef CORVANE_TESSEL_ENGINE_FREQUENCYFILTERS_H
#define CORVANE_TESSEL_ENGINE_FREQUENCYFILTERS_H

#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/WordGraph.h"

class VertexFrequencyFilter {
 public:
  VertexFrequencyFilter() {}
  VertexFrequencyFilter(int threshold, const WordGraph& graph) : graph(&graph) { minimums.minWordFreq = threshold; }

  bool operator()(WordVertexId vertex) const { return minimums.keepsWord((*graph)[vertex].frequency); }

 private:
  FrequencyMinimums minimums;
  const WordGraph* graph = nullptr;
};

class EdgeFrequencyFilter {
 public:
  EdgeFrequencyFilter() {}
  EdgeFrequencyFilter(double threshold, const WordGraph& graph) : graph(&graph) { minimums.minPairFreq = threshold; }

  // A weight that is not a number fails.
  bool operator()(const WordEdgeId& edge) const { return minimums.keepsWeight((*graph)[edge].frequency); }

 private:
  FrequencyMinimums minimums;
  const WordGraph* graph = nullptr;
};

#endif
