// Lists the cheapest word chains from a seed to a target: simple paths, found
// best-first with the exact distance to the target as the estimate of the
// rest, so that they come out cheapest first. Once the wanted number is found,
// only chains as heavy as the heaviest of them are still taken, so ties at
// that weight are all listed.
//
// The search first runs plainly, within a budget of tree nodes. A search that
// outgrows the budget is one that keeps extending partial chains that can
// never be completed (typically when fewer chains exist than were asked for
// and the rest of the component is walked path by path); it starts again and
// this time cuts every partial chain that can no longer reach the target
// within the link limit without revisiting one of its words. The cut finds the
// same chains; only the relative order of chains of exactly equal weight, which
// the heap's state decides, can differ from what the plain search would have
// listed had it ever finished.
#ifndef CORVANE_RELAYMAP_ENGINE_PATHSEARCHER_H
#define CORVANE_RELAYMAP_ENGINE_PATHSEARCHER_H

#include <cstddef>
#include <vector>

#include "relaymap/engine/RelaymapPath.h"

class DistanceTable;
class PathViability;
class RelaymapGraph;

class PathSearcher {
 public:
  PathSearcher();
  PathSearcher(int seed, int target, const RelaymapGraph* graph);

  void setSeed(int vertex) { seed = vertex; }
  void setTarget(int vertex) { target = vertex; }
  void setGraph(const RelaymapGraph* network) { graph = network; }

  // Fills the results: chains of at most maxPathSize links and weight at most
  // maxPathWeight, the numberOfPaths cheapest (and the ties of the last),
  // ascending by weight. numberOfPaths counts as an unsigned 32-bit number.
  void search(int numberOfPaths, int maxPathSize, double maxPathWeight);

  std::vector<RelaymapPath> getPaths() const { return results; }

  // Stable sort of the results by weight, ascending.
  void sortPaths();

  // Tree nodes the plain search may create before it starts again with the
  // cut; 0 means no limit.
  void setNodeBudget(std::size_t nodes) { nodeBudget = nodes; }
  // Whether the last search had to cut (tests and benchmarks ask).
  bool cutDeadEnds() const { return usedCut; }

 private:
  // One best-first search; false when it outgrew `budget` (results emptied).
  bool run(int numberOfPaths, int maxPathSize, double bound, const DistanceTable& table,
           PathViability* viability, std::size_t budget);

  const RelaymapGraph* graph;
  int seed;
  int target;
  std::vector<RelaymapPath> results;
  std::size_t nodeBudget;
  bool usedCut;
};

#endif
