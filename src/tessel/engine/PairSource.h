// What the writer reads a unit's counts from: its words, numbered as the
// pairs name them, and its pairs, handed one at a time in ascending (source,
// target) order as often as the writer asks, so that no file needs every pair
// at once. Sources for a word graph and a word network beside the counter's.
#ifndef CORVANE_TESSEL_ENGINE_PAIRSOURCE_H
#define CORVANE_TESSEL_ENGINE_PAIRSOURCE_H

#include <vector>

#include "tessel/engine/PairSink.h"
#include "tessel/engine/WordGraph.h"
#include "tessel/engine/WordNetwork.h"

class PairSource {
 public:
  virtual ~PairSource() = default;
  // Every word with its frequency, by vertex number. Asked for first.
  virtual const std::vector<WordVertex>& words() = 0;
  // Hands the sink every pair, in order; each call hands them all again.
  virtual void passPairs(PairSink& sink) = 0;
};

// The words and edges of a graph.
class GraphPairs : public PairSource {
 public:
  explicit GraphPairs(const WordGraph& graph);
  const std::vector<WordVertex>& words() override { return vertices; }
  void passPairs(PairSink& sink) override;

 private:
  const WordGraph& graph;
  std::vector<WordVertex> vertices;
};

// The words and pairs of a network.
class NetworkPairs : public PairSource {
 public:
  explicit NetworkPairs(const WordNetwork& network) : network(network) {}
  const std::vector<WordVertex>& words() override { return network.vertices; }
  void passPairs(PairSink& sink) override { passPairsOf(network, sink); }

  // What passPairs does, for a network held elsewhere.
  static void passPairsOf(const WordNetwork& network, PairSink& sink);

 private:
  const WordNetwork& network;
};

#endif
