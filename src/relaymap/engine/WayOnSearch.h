// The lightest way on from the end of a partial chain to the target: a
// shortest-path search from the chain's last word that never enters its other
// words, may be barred from some first links, and ends within the link limit.
// The deviation search runs one for each word of each chain it lists.
//
// It runs over (word, links used) and keeps a word reached again only with
// fewer links than before, steered by the distance table, which stays a lower
// bound whatever words it must avoid, or by a detour table (DetourTables),
// which leaves out words it must avoid and so lies closer. It sums weights
// from the chain's weight on and checks the estimates exactly as the
// best-first search makes them, so the chain it gives has the estimates that
// search gives it. A word's links are taken one at a time, lightest estimate
// first, so that a word joined to thousands costs only the links the search
// gets to; and a run ends at the first word it reaches whose lightest route
// to the target is free to follow.
#ifndef CORVANE_RELAYMAP_ENGINE_WAYONSEARCH_H
#define CORVANE_RELAYMAP_ENGINE_WAYONSEARCH_H

#include <cstdint>
#include <utility>
#include <vector>

#include "relaymap/engine/DetourTables.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/StampSet.h"

class DistanceTable;
class HopTable;
class LinkOrder;
class SeedDistances;

class WayOnSearch {
 public:
  // Where the way on starts: the partial chain's last word, weight and links.
  struct Start {
    int vertex;
    double distance;
    int links;
  };
  enum class Outcome { Found, None };

  WayOnSearch(const RelaymapGraph& graph, const DistanceTable& table, const HopTable& hops, LinkOrder& order);

  // Finds the way on to the target with the least estimate: it never enters
  // a word of `avoided`, its first link leads to no word of `barred`, the
  // whole chain has at most maxLinks links and no estimate along it exceeds
  // `bound`. Found: `way` holds its words, start.vertex first, the target
  // last. `detour`, when given, holds distances to the target without some
  // words of `avoided`: the run is steered by them.
  Outcome find(const Start& start, const StampSet& avoided, const StampSet& barred, int maxLinks, double bound,
               DetourTables::Table* detour, std::vector<int>& way);

  // The least estimate any way on from start that find could give can
  // start with: that of the first link it may take, by `detour` where given.
  // Infinity when it may take none.
  double firstEstimate(const Start& start, const StampSet& avoided, const StampSet& barred, int maxLinks,
                       double bound, DetourTables::Table* detour);

  // The distances from the seed of the chains the runs continue; the runs
  // need them and the caller keeps them.
  void setSeedDistances(const SeedDistances* distances) { fromSeed = distances; }

  // The memory its lists hold now.
  std::uint64_t bytes() const;

 private:
  struct Label {
    int vertex;
    int links;
    int parent;
    double distance;
  };
  // The next link of a label to follow, by its position in the label's word's
  // ordered links, and the estimate it leads to.
  struct Step {
    double estimate;
    std::uint64_t order;
    int label;
    std::uint32_t position;
  };
  struct Later {
    bool operator()(const Step& a, const Step& b) const {
      return a.estimate != b.estimate ? a.estimate > b.estimate : a.order > b.order;
    }
  };

  enum class Region { NoWay, Within, TooLarge };
  // A run that has not ended after kRegionAfter steps bounds the words it
  // may enter (boundRegion), looking at no more than kRegionWork links.
  static const std::uint64_t kRegionAfter = 16;
  static const std::uint64_t kRegionWork = std::uint64_t(1) << 12;
  // How far above the bound a distance summed backwards (by the region's
  // search or a detour table) may lie and still belong to a way within it,
  // summed forwards: far more than rounding.
  static constexpr double kBackwardSlack = 1e-9;

  Region boundRegion(const Start& start, const StampSet& avoided, const StampSet& barred);
  bool regionWayFits(const Start& start) const;
  int settledLinks(int vertex) const;
  int settle(int vertex, int links, int parent, double distance);
  static const std::uint32_t kNoStep = UINT32_MAX;

  void pushNextStep(int label, std::uint32_t position, const StampSet& avoided, const StampSet* barred);
  std::uint32_t nextStep(const Label& from, std::uint32_t position, const StampSet& avoided, const StampSet* barred,
                         double& estimate);
  // The word's links in the order the run takes them: by the detour's
  // estimates where one steers it.
  RelaymapGraph::EdgeRange linksOf(int vertex);
  bool followLightestRoute(int label, const StampSet& avoided, const StampSet* barred, std::vector<int>& way);
  bool followRoute(int label, const StampSet& avoided, const StampSet* barred, bool byDetour, std::vector<int>& way);
  void collectWay(int label, std::vector<int>& way) const;

  const RelaymapGraph& graph;
  const DistanceTable& table;
  const HopTable& hops;
  LinkOrder& order;
  int target;

  // Per run.
  int maxLinks = 0;
  double bound = 0.0;
  DetourTables::Table* detour = nullptr;
  std::uint64_t pushed = 0;
  std::vector<Label> labels;
  std::vector<Step> steps;
  // The fewest links a word was reached with in this run (valid while its
  // stamp is this run's).
  std::vector<int> fewest;
  StampSet reached;
  // The label's way and the lightest route from it, while it is followed.
  StampSet onWay;
  std::vector<int> route;
  // The words a way on within the bound may enter, when inRegion.
  bool inRegion = false;
  StampSet region;
  StampSet regionSeen;
  std::vector<double> regionDistance;
  std::vector<std::pair<double, int>> regionHeap;
  std::vector<int> regionNext;
  std::vector<int> regionWay;
  const SeedDistances* fromSeed = nullptr;
};

#endif
