// The shortest distance from every vertex to one target, along edge
// direction: the exact lower bound that steers the chain search.
#ifndef CORVANE_RELAYMAP_ENGINE_DISTANCETABLE_H
#define CORVANE_RELAYMAP_ENGINE_DISTANCETABLE_H

#include <cfloat>
#include <vector>

class RelaymapGraph;

class DistanceTable {
 public:
  DistanceTable(const RelaymapGraph* graph, int target);

  int getTarget() const { return target; }
  // The largest finite double when v cannot reach the target.
  double distance(int v) const { return distances[static_cast<std::size_t>(v)]; }
  bool reaches(int v) const { return distance(v) != DBL_MAX; }

 private:
  int target;
  std::vector<double> distances;
};

#endif
