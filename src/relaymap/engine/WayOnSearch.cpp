#include "relaymap/engine/WayOnSearch.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <limits>

#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/HopTable.h"
#include "relaymap/engine/LinkOrder.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchMemory.h"
#include "relaymap/engine/SeedDistances.h"

namespace {

// As in LinkOrder: whenever a sum taken in another order, less eight units
// of rounding, lies above a bound, so does the search's own.
const double kRoundedBelow = 1.0 - 4.0 * DBL_EPSILON;

}  // namespace

WayOnSearch::WayOnSearch(const RelaymapGraph& graph, const DistanceTable& table, const HopTable& hops, LinkOrder& order)
    : graph(graph),
      table(table),
      hops(hops),
      order(order),
      target(table.getTarget()),
      fewest(static_cast<std::size_t>(graph.vertexCount()), INT_MAX),
      reached(graph.vertexCount()),
      onWay(graph.vertexCount()),
      region(graph.vertexCount()),
      regionSeen(graph.vertexCount()),
      regionDistance(static_cast<std::size_t>(graph.vertexCount()), 0.0),
      regionNext(static_cast<std::size_t>(graph.vertexCount()), -1) {}

std::uint64_t WayOnSearch::bytes() const {
  using searchmemory::arrayBytes;
  using searchmemory::listBytes;
  return listBytes(labels) + listBytes(steps) + listBytes(route) + listBytes(regionHeap) + listBytes(regionWay) +
         arrayBytes(fewest) + arrayBytes(regionDistance) + arrayBytes(regionNext) +
         4 * arrayBytes(static_cast<std::uint64_t>(graph.vertexCount()), sizeof(std::uint32_t));
}

// A search over (word, links) in which the steps leave the heap lightest
// estimate first: the first step that reaches the target ends the lightest
// way on. A word reached again with no fewer links than before is left: the
// way that reached it first weighs no more (it left the heap first) and
// leaves at least as many links for the rest, and any way on from the later
// arrival that runs through the earlier one's words can be cut short at the
// last of them.
WayOnSearch::Outcome WayOnSearch::find(const Start& start, const StampSet& avoided, const StampSet& barred,
                                     int linkLimit, double estimateBound, DetourTables::Table* detourTable,
                                     std::vector<int>& way) {
  maxLinks = linkLimit;
  bound = estimateBound;
  detour = detourTable;
  pushed = 0;
  labels.clear();
  steps.clear();
  reached.renew();
  way.clear();
  if (start.vertex == target) {
    if (start.distance > bound) return Outcome::None;
    way.push_back(target);
    return Outcome::Found;
  }
  const int first = settle(start.vertex, start.links, -1, start.distance);
  if (followLightestRoute(first, avoided, &barred, way)) return Outcome::Found;
  inRegion = false;
  pushNextStep(first, 0, avoided, &barred);
  for (std::uint64_t taken = 0; !steps.empty(); ++taken) {
    if (taken == kRegionAfter) {
      const Region bounded = boundRegion(start, avoided, barred);
      if (bounded == Region::NoWay) return Outcome::None;
      if (bounded == Region::Within && regionWayFits(start)) {
        way = regionWay;
        return Outcome::Found;
      }
      inRegion = bounded == Region::Within;
    }
    std::pop_heap(steps.begin(), steps.end(), Later());
    const Step step = steps.back();
    steps.pop_back();
    const Label from = labels[static_cast<std::size_t>(step.label)];
    const RelaymapGraph::Edge& edge = linksOf(from.vertex).begin()[step.position];
    pushNextStep(step.label, step.position + 1, avoided, from.parent < 0 ? &barred : nullptr);
    // Reached meanwhile with as few links, or beyond every way within the bound.
    if (settledLinks(edge.neighbour) <= from.links + 1) continue;
    if (inRegion && !region.contains(edge.neighbour)) continue;
    const int label = settle(edge.neighbour, from.links + 1, step.label, from.distance + edge.weight);
    if (edge.neighbour == target) {
      collectWay(label, way);
      return Outcome::Found;
    }
    if (followLightestRoute(label, avoided, nullptr, way)) return Outcome::Found;
    pushNextStep(label, 0, avoided, nullptr);
  }
  return Outcome::None;
}

int WayOnSearch::settledLinks(int vertex) const {
  return reached.contains(vertex) ? fewest[static_cast<std::size_t>(vertex)] : INT_MAX;
}

int WayOnSearch::settle(int vertex, int links, int parent, double distance) {
  reached.insert(vertex);
  fewest[static_cast<std::size_t>(vertex)] = links;
  labels.push_back(Label{vertex, links, parent, distance});
  return static_cast<int>(labels.size()) - 1;
}

// Pushes the label's first link from `position` on that may lead on.
void WayOnSearch::pushNextStep(int label, std::uint32_t position, const StampSet& avoided, const StampSet* barred) {
  double estimate = 0.0;
  position = nextStep(labels[static_cast<std::size_t>(label)], position, avoided, barred, estimate);
  if (position == kNoStep) return;
  steps.push_back(Step{estimate, pushed++, label, position});
  std::push_heap(steps.begin(), steps.end(), Later());
}

RelaymapGraph::EdgeRange WayOnSearch::linksOf(int vertex) {
  return detour != nullptr ? detour->outEdges(vertex) : order.outEdges(vertex);
}

// The position of the label's first link from `position` on that may lead
// on, and the estimate the best-first search would give the extended chain,
// or, steered by a detour table, the estimate by it, which is no smaller.
// The links come lightest estimate first: past the bound none can follow,
// and words that cannot reach the target come last. The detour's distances
// are summed backwards from the target, a way's forwards, so only an
// estimate by them that lies above the bound by more than rounding counts
// as beyond it.
std::uint32_t WayOnSearch::nextStep(const Label& from, std::uint32_t position, const StampSet& avoided,
                                   const StampSet* barred, double& estimate) {
  const RelaymapGraph::EdgeRange edges = linksOf(from.vertex);
  const int links = from.links + 1;
  const double detourBound = bound * (1.0 + kBackwardSlack);
  for (; position < edges.size(); ++position) {
    const RelaymapGraph::Edge& edge = edges.begin()[position];
    const int u = edge.neighbour;
    if (detour != nullptr) {
      const double rest = detour->distance(u);
      if (rest == DBL_MAX || (from.distance + (edge.weight + rest)) * kRoundedBelow > detourBound) return kNoStep;
    } else if (!table.reaches(u) || order.beyond(from.distance, edge, bound)) {
      return kNoStep;
    }
    if (avoided.contains(u) || (barred != nullptr && barred->contains(u))) continue;
    if (!hops.withinLimit(u, links, maxLinks) || settledLinks(u) <= links) continue;
    estimate = (from.distance + edge.weight) + table.distance(u);
    if (!(estimate <= bound)) continue;
    if (detour == nullptr) return position;
    estimate = (from.distance + edge.weight) + detour->distance(u);
    if (estimate <= detourBound) return position;
  }
  return kNoStep;
}

double WayOnSearch::firstEstimate(const Start& start, const StampSet& avoided, const StampSet& barred, int linkLimit,
                                 double estimateBound, DetourTables::Table* detourTable) {
  maxLinks = linkLimit;
  bound = estimateBound;
  detour = detourTable;
  reached.renew();
  double estimate = 0.0;
  const Label from{start.vertex, start.links, -1, start.distance};
  return nextStep(from, 0, avoided, &barred, estimate) == kNoStep ? std::numeric_limits<double>::infinity()
                                                                   : estimate;
}

// Every word's lightest link leads on along a lightest route to the target,
// whose weight is the word's distance in the table. When the route from the
// label's word enters no word to avoid and none of the label's own way,
// fits the links left and keeps every estimate within the bound, the label
// and that route are the lightest way on: no step left in the heap has a
// smaller estimate, and the table's distances are exact lower bounds. Most
// runs end this way after a few steps, where the chain's beginning blocks
// none of the lightest routes near it. Steered by a detour table, the
// detour's route comes first: its weight is the one the label was taken
// with; and the table's route where the detour's is blocked, being no
// heavier.
bool WayOnSearch::followLightestRoute(int label, const StampSet& avoided, const StampSet* barred,
                                     std::vector<int>& way) {
  return (detour != nullptr && followRoute(label, avoided, barred, true, way)) ||
         followRoute(label, avoided, barred, false, way);
}

bool WayOnSearch::followRoute(int label, const StampSet& avoided, const StampSet* barred, bool byDetour,
                             std::vector<int>& way) {
  onWay.renew();
  for (int on = label; on >= 0; on = labels[static_cast<std::size_t>(on)].parent) {
    onWay.insert(labels[static_cast<std::size_t>(on)].vertex);
  }
  const Label& from = labels[static_cast<std::size_t>(label)];
  route.clear();
  double distance = from.distance;
  int links = from.links;
  for (int x = from.vertex; x != target;) {
    int next = -1;
    double weight = 0.0;
    if (byDetour) {
      next = detour->nextHop(x);
      if (next >= 0) weight = graph.edgeWeight(x, next);
    } else {
      const RelaymapGraph::EdgeRange edges = order.outEdges(x);
      if (edges.size() > 0) {
        next = edges.begin()->neighbour;
        weight = edges.begin()->weight;
      }
    }
    if (next < 0 || links >= maxLinks) return false;
    if (!table.reaches(next) || avoided.contains(next) || onWay.contains(next)) return false;
    if (barred != nullptr && route.empty() && barred->contains(next)) return false;
    distance += weight;
    if (distance + table.distance(next) > bound) return false;
    onWay.insert(next);
    route.push_back(next);
    ++links;
    x = next;
  }
  collectWay(label, way);
  way.insert(way.end(), route.begin(), route.end());
  return true;
}

// The words a way on within the bound can pass through: a shortest-path
// search backwards from the target that never enters an avoided word nor
// passes through the start, and leaves every word whose distance to the
// target, added to the start's weight or to the word's own distance from
// the seed, lies above the bound by more than rounding. Any way on within
// the bound runs through these words only. NoWay: no link from the start
// that may be taken leads to them. Within: they are all known, and
// `regionWay` holds the lightest way on among them, whatever its links.
// TooLarge: the search stopped after kRegionWork links, the forward run
// being the cheaper then.
WayOnSearch::Region WayOnSearch::boundRegion(const Start& start, const StampSet& avoided, const StampSet& barred) {
  region.renew();
  regionSeen.renew();
  regionHeap.clear();
  const auto later = [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first > b.first; };
  const double limit = bound * (1.0 + kBackwardSlack);
  int firstWord = -1;
  double lightest = 0.0;
  std::uint64_t looked = 0;
  regionSeen.insert(target);
  regionDistance[static_cast<std::size_t>(target)] = 0.0;
  regionNext[static_cast<std::size_t>(target)] = -1;
  regionHeap.emplace_back(0.0, target);
  while (!regionHeap.empty()) {
    std::pop_heap(regionHeap.begin(), regionHeap.end(), later);
    const std::pair<double, int> top = regionHeap.back();
    regionHeap.pop_back();
    const int x = top.second;
    if (region.contains(x)) continue;
    region.insert(x);
    for (const RelaymapGraph::Edge& edge : graph.inEdges(x)) {
      if (++looked > kRegionWork) return Region::TooLarge;
        const int y = edge.neighbour;
      const double distance = top.first + edge.weight;
      if (y == start.vertex) {
        if (!barred.contains(x) && (firstWord < 0 || distance < lightest)) {
          firstWord = x;
          lightest = distance;
        }
        continue;
      }
      if (avoided.contains(y) || region.contains(y)) continue;
      if (!(std::max(start.distance, fromSeed->distance(y)) + distance <= limit)) continue;
      const std::size_t at = static_cast<std::size_t>(y);
      if (regionSeen.contains(y) && regionDistance[at] <= distance) continue;
      regionSeen.insert(y);
      regionDistance[at] = distance;
      regionNext[at] = x;
      regionHeap.emplace_back(distance, y);
      std::push_heap(regionHeap.begin(), regionHeap.end(), later);
    }
  }
  if (firstWord < 0) return Region::NoWay;
  regionWay.clear();
  regionWay.push_back(start.vertex);
  for (int x = firstWord; x >= 0; x = regionNext[static_cast<std::size_t>(x)]) regionWay.push_back(x);
  return Region::Within;
}

// Whether the way the region search found keeps to the link limit and keeps
// every estimate along it within the bound, as the best-first search sums
// them: then no way on is lighter.
bool WayOnSearch::regionWayFits(const Start& start) const {
  if (static_cast<long long>(start.links) + static_cast<long long>(regionWay.size()) - 1 > maxLinks) return false;
  double distance = start.distance;
  for (std::size_t i = 1; i < regionWay.size(); ++i) {
    distance += graph.edgeWeight(regionWay[i - 1], regionWay[i]);
    if (distance + table.distance(regionWay[i]) > bound) return false;
  }
  return true;
}

void WayOnSearch::collectWay(int label, std::vector<int>& way) const {
  for (; label >= 0; label = labels[static_cast<std::size_t>(label)].parent) {
    way.push_back(labels[static_cast<std::size_t>(label)].vertex);
  }
  std::reverse(way.begin(), way.end());
}
