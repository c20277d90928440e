// Distances to the target with a few words left out, for the deviation
// search's way-on runs. Where a chain's beginning holds a word that the
// lightest routes of many words pass through on their way to the target (a
// hub: a frequent word next to a target of few links, say), the distance
// table, which knows nothing of the beginning, underestimates the way on of
// all those words, and a run steered by it walks most of the network before
// its estimates reach the weight of the way it finds. The distances with the
// beginning's hubs left out are lower bounds of every way on that avoids the
// beginning too, and close ones. Each set of hubs gets its table once; the
// runs of all chains whose beginnings hold those hubs share it. The tables,
// with the link orders they keep, hold no more than the room they are
// given: past it no table is made and the orders are no longer kept.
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
    Table(DetourTables& owner, std::vector<double> distances, std::vector<int> next);

    // The largest finite double where the target cannot be reached.
    double distance(int v) const { return distances[static_cast<std::size_t>(v)]; }
    // The next word on a lightest route; -1 at the target and where none.
    int nextHop(int v) const { return next[static_cast<std::size_t>(v)]; }
    // v's out-links ascending by weight + the neighbour's distance (those
    // that cannot reach the target last), ties by neighbour. Ordered when
    // first asked for and kept while the tables' room allows, ordered anew
    // each time beyond it; valid until the next call of outEdges.
    RelaymapGraph::EdgeRange outEdges(int v);
    // The memory the table holds.
    std::uint64_t bytes() const { return held; }

   private:
    DetourTables& owner;
    std::vector<double> distances;
    std::vector<int> next;
    std::unordered_map<int, std::vector<RelaymapGraph::Edge>> ordered;
    std::uint64_t held;
  };

  DetourTables(const RelaymapGraph& graph, const DistanceTable& table);

  DetourTables(const DetourTables&) = delete;
  DetourTables& operator=(const DetourTables&) = delete;

  // The table without the hubs among the first `count` words; nullptr when
  // none of them is a hub, when their table would not fit in `room` bytes
  // with those made before (the link orders they keep included), or while
  // the tables are released. `room` holds for the orders kept from then on.
  Table* without(const std::vector<int>& words, std::size_t count, std::uint64_t room);

  // Frees every table and the hub marks; until reopen() no table is made.
  void release();
  void reopen() { released = false; }

  // The memory the tables, the link orders they keep, the hub marks and the
  // room for ordering a word's links anew hold: no more than the room given
  // last.
  std::uint64_t bytes() const { return held; }

 private:
  // The most hubs a table leaves out: those of the largest shares.
  static constexpr std::size_t kMostHubs = 2;

  void findHubs();
  std::unique_ptr<Table> detour(const std::vector<int>& hubs);
  // Frees the tables, keeping the hub marks.
  void dropTables();
  static std::uint64_t tableEntryBytes(const std::vector<int>& hubs);
  // Whether `bytes` more fit in the room.
  bool fits(std::uint64_t bytes) const { return held <= room && bytes <= room - held; }

  const RelaymapGraph& graph;
  const DistanceTable& table;
  bool hubsFound = false;
  bool released = false;
  std::uint64_t room = 0;
  // The hub marks and the room for one word's links; everything held.
  std::uint64_t fixedBytes = 0;
  std::uint64_t held = 0;
  // A word's links ordered where its order is not kept; room for the most
  // links a word has is counted once the hubs are found.
  std::vector<RelaymapGraph::Edge> unkept;
  // Per word: how many words' lightest routes to the target pass through
  // it, where it is a hub; 0 otherwise.
  std::vector<int> share;
  // The hubs left out, ascending, and their table.
  std::map<std::vector<int>, std::unique_ptr<Table>> tables;
};

#endif
