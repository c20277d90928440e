// Distances to the target with a few words left out, for the deviation
// search's way-on runs. Where a chain's beginning holds a word that the
// lightest routes of many words pass through on their way to the target (a
// hub: a frequent word next to a target of few links, say), the distance
// table, which knows nothing of the beginning, underestimates the way on of
// all those words, and a run steered by it walks most of the network before
// its estimates reach the weight of the way it finds. The distances with the
// beginning's hubs left out are lower bounds of every way on that avoids the
// beginning too, and close ones. Each set of hubs gets its table once; the
// runs of all chains whose beginnings hold those hubs share it.
#ifndef CORVANE_RELAYMAP_ENGINE_DETOURTABLES_H
#define CORVANE_RELAYMAP_ENGINE_DETOURTABLES_H

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "relaymap/engine/RelaymapGraph.h"

class DistanceTable;

class DetourTables {
 public:
  // The distances to the target along link direction of the network
  // without some words, which are never entered, and the words' links in
  // the order of the estimates they lead to by these distances.
  class Table {
   public:
    Table(const RelaymapGraph& graph, std::vector<double> distances, std::vector<int> next);

    // The largest finite double where the target cannot be reached.
    double distance(int v) const { return distances[static_cast<std::size_t>(v)]; }
    // The next word on a lightest route; -1 at the target and where none.
    int nextHop(int v) const { return next[static_cast<std::size_t>(v)]; }
    // v's out-links ascending by weight + the neighbour's distance (those
    // that cannot reach the target last), ties by neighbour; ordered when
    // first asked for, and valid as long as the table.
    RelaymapGraph::EdgeRange outEdges(int v);
    // The memory the table holds.
    std::uint64_t bytes() const { return held; }

   private:
    const RelaymapGraph& graph;
    std::vector<double> distances;
    std::vector<int> next;
    std::unordered_map<int, std::vector<RelaymapGraph::Edge>> ordered;
    std::uint64_t held;
  };

  DetourTables(const RelaymapGraph& graph, const DistanceTable& table);

  // The table without the hubs among the first `count` words; nullptr when
  // none of them is a hub, or when their table would not fit in `room`
  // bytes with those made before (the links they ordered included).
  Table* without(const std::vector<int>& words, std::size_t count, std::uint64_t room);

  // The memory the tables and the hub marks hold.
  std::uint64_t bytes() const;

 private:
  // The most hubs a table leaves out: those of the largest shares.
  static constexpr std::size_t kMostHubs = 2;

  void findHubs();
  std::unique_ptr<Table> detour(const std::vector<int>& hubs) const;

  const RelaymapGraph& graph;
  const DistanceTable& table;
  bool hubsFound = false;
  // Per word: how many words' lightest routes to the target pass through
  // it, where it is a hub; 0 otherwise.
  std::vector<int> share;
  // The hubs left out, ascending, and their table.
  std::map<std::vector<int>, std::unique_ptr<Table>> tables;
};

#endif
