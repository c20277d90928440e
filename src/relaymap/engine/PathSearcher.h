// Lists the cheapest word chains from a seed to a target: simple paths, found
// best-first with the exact distance to the target as the estimate of the
// rest, so that they come out cheapest first. Once the wanted number is found,
// only chains as heavy as the heaviest of them are still taken, so ties at
// that weight are all listed.
//
// Which chains are listed, and their order wherever their weights differ, do
// not depend on the heap: only chains of exactly equal weight come in the
// order its rules give, and every partial chain ever pushed shapes that order.
// So the search first runs cut: it drops every partial chain that can no
// longer reach the target within the link limit without revisiting one of
// its words, keeps only partial chains whose estimate stays below a ceiling
// (raised, and the search run again, while that finds too few chains) and
// watches whether the heap ever chose between entries of equal priority in a
// way that could change the list (TieWatch). When it never did, the list is
// the plain search's. Otherwise the plain search runs, which keeps every
// partial chain, and its order of equal weights is the list's.
//
// Where partial chains below the wanted chains are legion (light links among
// words whose distance to the target is small), the cut search's work runs
// out, or it shows that the plain search would outgrow its memory bound.
// Then the deviation search collects the chains from shortest-path runs
// (DeviationSearch), whatever work that takes, and ChainRanking decides what
// the plain search lists; unless chains of equal weight could come in
// another order, that list is written. Where they tie, the plain search
// runs; the cut search and the deviation search stop at the first tie that
// puts the list in the heap's order.
//
// Every search holds its partial chains and the chains it found within a
// memory bound, by default half of what the process can count on. A
// deviation search that outgrows it ends the search with
// search_bound_error. Where chains tie and the plain search outgrows the
// bound (or a pass showed that it would), the cut search runs again without
// a ceiling and lists chains of equal weight in its own order, and where
// that too outgrows the bound, the deviation search lists them in its own.
// A search that outgrows the bound even so ends with search_bound_error:
// its chains cannot be held.
#ifndef CORVANE_RELAYMAP_ENGINE_PATHSEARCHER_H
#define CORVANE_RELAYMAP_ENGINE_PATHSEARCHER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exceptions/ExceptionBase.h"
#include "platform/MemoryAllowance.h"
#include "relaymap/engine/RelaymapPath.h"

class DistanceTable;
class RelaymapGraph;
struct ChainQuery;

// The chains asked for need more memory than the search's bound, even with
// the dead ends cut: the settings cannot be run on this network.
struct search_bound_error : virtual invalid_argument_error {
  explicit search_bound_error(std::string message) : exception_base(std::move(message)) {}
};

class PathSearcher {
 public:
  // Which searches run (self-checks and benchmarks compare them).
  enum class Strategy {
    CutFirst,    // the cut search, the plain one only where the heap's order decides
    PlainFirst,  // the plain search, the cut one only when it outgrows the bound
    CutOnly,     // the cut search without a ceiling, in its own order of equal weights
    DeviationOnly,  // the deviation search, in its own order of equal weights where they tie
  };
  // Which search made the last list.
  enum class Listing {
    None,      // none ran: no network, or a seed or target outside it
    Cut,       // the cut search, whose list is the plain search's
    Plain,     // the plain search
    CutOrder,  // the cut search without a ceiling, in its own order of equal weights
    Deviation,       // the deviation search, whose list is the plain search's
    DeviationOrder,  // the deviation search, in its own order of equal weights
  };

  PathSearcher();
  PathSearcher(int seed, int target, const RelaymapGraph* graph);

  void setSeed(int vertex) { seed = vertex; }
  void setTarget(int vertex) { target = vertex; }
  void setGraph(const RelaymapGraph* network) { graph = network; }

  // Fills the results: chains of at most maxPathSize links and weight at most
  // maxPathWeight, the numberOfPaths cheapest (and the ties of the last),
  // ascending by weight. numberOfPaths counts as an unsigned 32-bit number.
  // Throws search_bound_error, with no results, when no search that may
  // give the list fits in the memory bound.
  void search(int numberOfPaths, int maxPathSize, double maxPathWeight);

  std::vector<RelaymapPath> getPaths() const { return results; }
  // The results, handed over without a copy; the searcher keeps none.
  std::vector<RelaymapPath> takePaths();

  // Stable sort of the results by weight, ascending.
  void sortPaths();

  // The bytes the search may hold: its partial chains and the chains found.
  void setMemoryBound(std::uint64_t bytes) { memoryBound = bytes; }
  // Half of what the run may still take (platform::memoryAllowance), raised
  // to leastMemoryBound(); `allowance`, where given, receives what it was
  // half of.
  static std::uint64_t defaultMemoryBound(platform::MemoryAllowance* allowance = nullptr);
  // The least bound a run is given (searchmemory::leastBound).
  static std::uint64_t leastMemoryBound();

  void setStrategy(Strategy chosen) { strategy = chosen; }
  Listing listing() const { return listedBy; }
  // How many times the last search ran the cut search under a ceiling or
  // watching the heap's choices (one pass per ceiling).
  int cutPasses() const { return passes; }
  // How many ways on the deviation search searched in the last search.
  std::uint64_t deviationWaySearches() const { return waySearches; }

 private:
  struct Pass;
  struct Searches;
  class BestFirst;
  enum class CutOutcome { Listed, HeapDecides, GaveUp, OutgrewWithoutCeiling };
  // Tied: it finished, but the heap's order of equal weights decides the list.
  enum class DeviationOutcome { NotRun, Listed, Tied, GaveUp };
  // How a run ended; unless Finished, its results were emptied. HeapDecides:
  // it watched the heap, and two chains of equal weight that both belong to
  // the list came in the order of the heap.
  enum class RunEnd { Finished, Outgrew, OutOfWork, HeapDecides };

  // The steps of the searches; each list* step that lists returns true.
  bool listCutFirst(Searches& searches);
  bool listPlain(Searches& searches);
  bool listCutOrder(Searches& searches);
  bool listDeviationOrder(Searches& searches);
  // Notes in `searches` when a pass showed that the plain search would
  // outgrow the memory bound.
  CutOutcome listWithCut(Searches& searches);
  DeviationOutcome listWithDeviation(Searches& searches, bool anyOrder);
  double nextCeiling(double first, const Pass& pass, std::uint32_t wanted) const;
  // One best-first search (BestFirst).
  RunEnd run(const ChainQuery& query, const DistanceTable& table, Pass& pass);
  void dropResults();

  const RelaymapGraph* graph;
  int seed;
  int target;
  std::vector<RelaymapPath> results;
  std::uint64_t memoryBound;
  Strategy strategy;
  Listing listedBy;
  int passes;
  std::uint64_t waySearches;
};

#endif
