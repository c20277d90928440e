// The shortest distance from one word to every other along link direction:
// a lower bound of the weight of any chain's beginning that ends in a word,
// which tells the deviation search's runs which words no chain within a
// weight can pass through.
#ifndef CORVANE_RELAYMAP_ENGINE_SEEDDISTANCES_H
#define CORVANE_RELAYMAP_ENGINE_SEEDDISTANCES_H

#include <cfloat>
#include <vector>

class RelaymapGraph;

class SeedDistances {
 public:
  SeedDistances(const RelaymapGraph& graph, int seed);

  // The largest finite double when the seed cannot reach v.
  double distance(int v) const { return distances[static_cast<std::size_t>(v)]; }

 private:
  std::vector<double> distances;
};

#endif
