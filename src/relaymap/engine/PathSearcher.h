// Lists the cheapest word chains from a seed to a target: simple paths, found
// best-first with the exact distance to the target as the estimate of the
// rest, so that they come out cheapest first. Once the wanted number is found,
// only chains as heavy as the heaviest of them are still taken, so ties at
// that weight are all listed.
//
// The search holds its partial chains and the chains it found within a memory
// bound, by default half of what the process can count on. Within it the
// search runs plainly, and chains of exactly equal weight come in the order
// the heap's rules give. A search that outgrows the bound is typically one
// that keeps extending partial chains that can never be completed (fewer
// chains exist than were asked for, and the rest of the component is walked
// path by path); it starts again and this time cuts every partial chain that
// can no longer reach the target within the link limit without revisiting one
// of its words. The cut finds the same chains; only the relative order of
// chains of equal weight, which the heap's state decides, can differ. A search
// that outgrows the bound even so ends with search_bound_error.
#ifndef CORVANE_RELAYMAP_ENGINE_PATHSEARCHER_H
#define CORVANE_RELAYMAP_ENGINE_PATHSEARCHER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exceptions/ExceptionBase.h"
#include "relaymap/engine/RelaymapPath.h"

class DistanceTable;
class PathViability;
class RelaymapGraph;

// The chains asked for need more memory than the search's bound, even with
// the dead ends cut: the settings cannot be run on this network.
struct search_bound_error : virtual invalid_argument_error {
  explicit search_bound_error(std::string message) : exception_base(std::move(message)) {}
};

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
  // Throws search_bound_error, with no results, when even the cut search
  // outgrows the memory bound.
  void search(int numberOfPaths, int maxPathSize, double maxPathWeight);

  std::vector<RelaymapPath> getPaths() const { return results; }
  // The results, handed over without a copy; the searcher keeps none.
  std::vector<RelaymapPath> takePaths();

  // Stable sort of the results by weight, ascending.
  void sortPaths();

  // The bytes the search may hold: its partial chains and the chains found.
  void setMemoryBound(std::uint64_t bytes) { memoryBound = bytes; }
  // Half of the memory the process can count on.
  static std::uint64_t defaultMemoryBound();

  // Whether the search cuts dead ends from its start, without trying the
  // plain search first (self-checks compare the two).
  void setCutFromStart(bool cut) { cutFromStart = cut; }
  // Whether the last search had to cut (tests and benchmarks ask).
  bool cutDeadEnds() const { return usedCut; }

 private:
  // One best-first search; false when it outgrew the memory bound (results emptied).
  bool run(int numberOfPaths, int maxPathSize, double bound, const DistanceTable& table,
           PathViability* viability);
  void dropResults();

  const RelaymapGraph* graph;
  int seed;
  int target;
  std::vector<RelaymapPath> results;
  std::uint64_t memoryBound;
  bool cutFromStart;
  bool usedCut;
};

#endif
