// Collects the lightest chains by deviations, for the queries where the
// best-first search would hold exponentially many partial chains: the
// lightest chain first; then, from each chain taken, for each of its words
// from the one where it left the chain it came from, the lightest way on to
// the target that avoids the chain's earlier words and the links already
// taken from that same beginning (WayOnSearch). Those ways are the candidates,
// and the lightest candidate is the next chain. Each chain costs at most one
// shortest-path run per word, however many partial chains lie below it; and
// a run waits until the least estimate its first link allows comes first
// among the candidates, so that the runs for parts of the chains too heavy
// to matter are never made. Where the beginning holds words that the
// lightest routes of many words to the target pass through, those estimates
// and the runs take distances to the target without them (DetourTables),
// which the beginning does not make so far too low.
//
// It collects what ChainRanking needs to decide the best-first search's
// list: every chain within the limits whose key lies at or below that of the
// wanted-th, and the few whose keys lie so near it that the rounding of the
// runs could hide their order. It holds its chains and candidates within a
// memory bound, whatever work the list takes.
#ifndef CORVANE_RELAYMAP_ENGINE_DEVIATIONSEARCH_H
#define CORVANE_RELAYMAP_ENGINE_DEVIATIONSEARCH_H

#include <cstdint>
#include <queue>
#include <vector>

#include "relaymap/engine/ChainQuery.h"
#include "relaymap/engine/ChainRanking.h"
#include "relaymap/engine/DetourTables.h"
#include "relaymap/engine/StampSet.h"
#include "relaymap/engine/WayOnSearch.h"

class DistanceTable;
class HopTable;
class LinkOrder;
class RelaymapGraph;

class DeviationSearch {
 public:
  // Tied: two chains it took tie so that the heap's order decides the list.
  enum class End { Finished, Outgrew, Tied };

  DeviationSearch(const RelaymapGraph& graph, const DistanceTable& table, const HopTable& hops, LinkOrder& order);

  // Collects the chains from seed to the table's target within the query's
  // link limit whose estimates all lie within its weight limit, as
  // ChainRanking needs them for the wanted number of chains, whatever work
  // that takes. Unless Finished, the chains are dropped. With `stopAtTie` it ends
  // Tied as soon as it takes a chain of the key and weight of one taken
  // before while it has taken no more than the wanted number: both are
  // listed then (but where rounding hides a lighter key), in the heap's order.
  End run(int seed, const ChainQuery& query, std::uint64_t memoryBound, bool stopAtTie);

  // How many ways on the last run searched (WayOnSearch::find).
  std::uint64_t waySearches() const { return searches; }

  // The chains collected by the last run that finished, in the order they
  // were taken; the search keeps none.
  std::vector<FoundChain> takeChains();

 private:
  static constexpr std::uint64_t kDetourRoom = std::uint64_t(64) << 20;

  // A part of the chains not yet taken: those that begin as chain `parent`
  // does up to its word `deviation`, whose beginning ends in trie node
  // `branch`, and then go on to a word no chain taken went on to from there.
  // It waits for its shortest-path run among the candidates with a lower
  // bound of its chains' keys as its key.
  struct PendingPart {
    double key;
    std::uint64_t order;
    int parent;
    int deviation;
    int branch;
    double distance;  // the beginning's weight
  };
  // The lightest chain of a part, found by its run: its words, key and
  // weight, and where it left the chain it came from.
  struct CandidateChain {
    double key;
    std::uint64_t order;
    std::vector<int> vertices;
    double distance;
    int deviation;
    int branch;
  };
  // The candidates come lightest key first, of equal keys the one made
  // first: pending parts and chains found alike.
  struct Heavier {
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.key != b.key ? a.key > b.key : a.order > b.order;
    }
  };
  // The chains taken share their beginnings in a trie: the children of a
  // node are the words the taken chains went on to from that beginning.
  struct TrieNode {
    int vertex;
    int firstChild;
    int nextSibling;
  };

  void start(const ChainQuery& query, std::uint64_t memoryBound);
  End collect(int seed, bool stopAtTie);
  void takeChain(const CandidateChain& chain);
  bool finished() const;
  // The greatest key a chain can have and still be listed or change the
  // list: the wanted-th key known, taken or not, and the rounding margin.
  double keyBound() const;
  // Whether the lightest candidate is a pending part.
  bool partComesFirst() const;
  PendingPart takePart();
  CandidateChain takeCandidateChain();
  std::vector<int> addToTrie(const CandidateChain& chain);
  void addParts(const CandidateChain& chain, const std::vector<int>& nodes);
  void searchWayOn(const PendingPart& part);
  void markBeginning(const std::vector<int>& beginning, std::size_t deviation, int branch);
  void addPart(PendingPart part);
  void addCandidateChain(CandidateChain chain);
  bool withinMemory();
  std::uint64_t detourRoom() const;
  bool tiesWithTaken(const FoundChain& chain);
  // Keeps the key when it is among the wanted number smallest of `keys`.
  void keepIfAmongWanted(std::priority_queue<double>& keys, double key);

  const RelaymapGraph& graph;
  const DistanceTable& table;
  WayOnSearch waySearch;
  // Kept from run to run: they depend on the network and the target only.
  DetourTables detours;

  // Per run.
  ChainQuery query{0, 0, 0.0};
  std::uint32_t wanted = 0;
  std::uint64_t memoryBound = 0;
  double margin = 0.0;
  std::vector<FoundChain> found;
  // The candidates, each list a heap (Heavier).
  std::vector<PendingPart> parts;
  std::vector<CandidateChain> candidateChains;
  std::uint64_t candidatesMade = 0;
  std::vector<TrieNode> trie;
  // The smallest `wanted` keys of the chains taken, and of those together
  // with the candidates: the largest of them is the wanted-th.
  std::priority_queue<double> takenKeys;
  std::priority_queue<double> knownKeys;
  std::uint64_t heldBytes = 0;
  std::uint64_t searches = 0;
  // The weights of the chains taken with the key of the last one taken.
  double lastKey = 0.0;
  std::vector<double> weightsAtLastKey;
  StampSet avoided;
  StampSet barred;
  // The way on the last shortest-path run found.
  std::vector<int> wayOn;
};

#endif
