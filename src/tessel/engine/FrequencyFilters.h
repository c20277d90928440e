// The predicates that decide which words and pairs are written: a word needs
// a frequency of at least the word minimum, a pair a weight of at least the
// pair minimum. Default-constructible, as Boost's filtered graphs want them.
#ifndef CORVANE_TESSEL_ENGINE_FREQUENCYFILTERS_H
#define CORVANE_TESSEL_ENGINE_FREQUENCYFILTERS_H

#include "tessel/engine/WordGraph.h"

class VertexFrequencyFilter {
 public:
  VertexFrequencyFilter() {}
  VertexFrequencyFilter(int threshold, const WordGraph& graph) : threshold(threshold), graph(&graph) {}

  bool operator()(WordVertexId vertex) const { return (*graph)[vertex].frequency >= threshold; }

 private:
  int threshold = 0;
  const WordGraph* graph = nullptr;
};

class EdgeFrequencyFilter {
 public:
  EdgeFrequencyFilter() {}
  EdgeFrequencyFilter(double threshold, const WordGraph& graph) : threshold(threshold), graph(&graph) {}

  // A weight that is not a number fails.
  bool operator()(const WordEdgeId& edge) const { return (*graph)[edge].frequency >= threshold; }

 private:
  double threshold = 0.0;
  const WordGraph* graph = nullptr;
};

#endif
