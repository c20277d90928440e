// The numbers the best-first search gives the partial chains along one chain:
// each beginning's weight, summed link by link from the seed in doubles as
// the search sums it, and its estimate of the whole chain (that weight plus
// the distance table's rest). The search takes the chain's partial chains
// from its heap by these estimates, so they tell when it reaches the chain.
#ifndef CORVANE_RELAYMAP_ENGINE_CHAINESTIMATES_H
#define CORVANE_RELAYMAP_ENGINE_CHAINESTIMATES_H

#include <vector>

class DistanceTable;
class RelaymapGraph;

class ChainEstimates {
 public:
  // `vertices` from the seed to the target, each joined to the next.
  ChainEstimates(const RelaymapGraph& graph, const DistanceTable& table, const std::vector<int>& vertices);

  std::size_t links() const { return distances.size() - 1; }
  // The weight of the first `i` links; distance (links ()) is the chain's,
  // the distance its node carries when the search accepts it.
  double distance(std::size_t i) const { return distances[i]; }
  // The priority of the partial chain of `i` links in the heap: 0 for the
  // seed alone, and the chain's weight for the whole chain.
  double estimate(std::size_t i) const { return estimates[i]; }
  // The partial chain of `i` links enters the heap when the one of i - 1
  // links leaves it, which is when the heap's priorities first reach the
  // largest estimate before it (for i >= 1).
  double entersAt(std::size_t i) const { return runningMax[i - 1]; }
  // When the chain leaves the heap: the largest estimate along it. Of two
  // chains the one with the smaller key is always accepted first.
  double key() const { return runningMax.back(); }

 private:
  std::vector<double> distances;
  std::vector<double> estimates;
  std::vector<double> runningMax;
};

#endif
