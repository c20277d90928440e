#include "relaymap/engine/DetourTables.h"

#include <algorithm>
#include <cfloat>
#include <utility>

#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/LightestDistances.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchMemory.h"

namespace {

// A word is a hub when the lightest routes of at least this share of the
// words that reach the target pass through it, and of at least kFewestRouted.
const int kShareDivisor = 32;
const int kFewestRouted = 32;

}  // namespace

DetourTables::DetourTables(const RelaymapGraph& graph, const DistanceTable& table) : graph(graph), table(table) {}

// Each word's lightest route goes on to the neighbour of least link weight
// plus distance, among those strictly nearer the target, so that the routes
// form a tree; the words are counted into it farthest first.
void DetourTables::findHubs() {
  hubsFound = true;
  const std::size_t count = static_cast<std::size_t>(graph.vertexCount());
  std::vector<int> byDistance;
  std::size_t widest = 0;
  for (int v = 0; v < graph.vertexCount(); ++v) {
    if (table.reaches(v)) byDistance.push_back(v);
    widest = std::max(widest, graph.outEdges(v).size());
  }
  std::sort(byDistance.begin(), byDistance.end(), [this](int a, int b) {
    return table.distance(a) != table.distance(b) ? table.distance(a) > table.distance(b) : a < b;
  });
  std::vector<int> routed(count, 0);
  for (int v : byDistance) {
    int next = -1;
    double lightest = DBL_MAX;
    for (const RelaymapGraph::Edge& edge : graph.outEdges(v)) {
      if (!(table.distance(edge.neighbour) < table.distance(v))) continue;
      const double via = edge.weight + table.distance(edge.neighbour);
      if (next < 0 || via < lightest) {
        next = edge.neighbour;
        lightest = via;
      }
    }
    if (next >= 0) routed[static_cast<std::size_t>(next)] += routed[static_cast<std::size_t>(v)] + 1;
  }
  const int least = std::max(kFewestRouted, static_cast<int>(byDistance.size()) / kShareDivisor);
  share.assign(count, 0);
  for (std::size_t v = 0; v < count; ++v) {
    if (routed[v] >= least && static_cast<int>(v) != table.getTarget()) share[v] = routed[v];
  }
  fixedBytes = searchmemory::arrayBytes(share) + searchmemory::arrayBytes(widest, sizeof(RelaymapGraph::Edge));
  held = fixedBytes;
}

DetourTables::Table::Table(DetourTables& owner, std::vector<double> distances, std::vector<int> next)
    : owner(owner),
      distances(std::move(distances)),
      next(std::move(next)),
      held(searchmemory::arrayBytes(this->distances) + searchmemory::arrayBytes(this->next)) {}

RelaymapGraph::EdgeRange DetourTables::Table::outEdges(int v) {
  auto at = ordered.find(v);
  if (at == ordered.end()) {
    const RelaymapGraph::EdgeRange edges = owner.graph.outEdges(v);
    std::vector<RelaymapGraph::Edge>& links = owner.unkept;
    links.assign(edges.begin(), edges.end());
    // Stable: links of equal sum keep their ascending neighbour order.
    std::stable_sort(links.begin(), links.end(), [this](const RelaymapGraph::Edge& a, const RelaymapGraph::Edge& b) {
      return a.weight + distance(a.neighbour) < b.weight + distance(b.neighbour);
    });
    // The links, the map's node and its share of the buckets.
    const std::uint64_t kept = searchmemory::arrayBytes(links.size(), sizeof(RelaymapGraph::Edge)) +
                               searchmemory::allocationBytes(sizeof(*at)) + searchmemory::listBytes(1, sizeof(void*));
    if (!owner.fits(kept)) return RelaymapGraph::EdgeRange(links.data(), links.data() + links.size());
    at = ordered.emplace(v, std::vector<RelaymapGraph::Edge>(links.begin(), links.end())).first;
    held += kept;
    owner.held += kept;
  }
  const std::vector<RelaymapGraph::Edge>& links = at->second;
  return RelaymapGraph::EdgeRange(links.data(), links.data() + links.size());
}

DetourTables::Table* DetourTables::without(const std::vector<int>& words, std::size_t count, std::uint64_t room) {
  if (released) return nullptr;
  this->room = room;
  if (!hubsFound) findHubs();
  // A smaller room than before: the tables made go.
  if (held > room) {
    dropTables();
    if (held > room) {
      release();
      return nullptr;
    }
  }
  std::vector<int> hubs;
  for (std::size_t i = 0; i < count; ++i) {
    if (share[static_cast<std::size_t>(words[i])] > 0) hubs.push_back(words[i]);
  }
  if (hubs.empty()) return nullptr;
  if (hubs.size() > kMostHubs) {
    std::partial_sort(hubs.begin(), hubs.begin() + kMostHubs, hubs.end(), [this](int a, int b) {
      const int shareA = share[static_cast<std::size_t>(a)];
      const int shareB = share[static_cast<std::size_t>(b)];
      return shareA != shareB ? shareA > shareB : a < b;
    });
    hubs.resize(kMostHubs);
  }
  std::sort(hubs.begin(), hubs.end());
  // Past the room no table is made: the runs go without.
  const auto known = tables.find(hubs);
  if (known != tables.end()) return known->second.get();
  const std::uint64_t vertices = static_cast<std::uint64_t>(graph.vertexCount());
  const std::uint64_t one = searchmemory::arrayBytes(vertices, sizeof(double)) +
                            searchmemory::arrayBytes(vertices, sizeof(int)) + tableEntryBytes(hubs);
  if (!fits(one)) return nullptr;
  std::unique_ptr<Table>& made = tables[hubs];
  made = detour(hubs);
  held += made->bytes() + tableEntryBytes(hubs);
  return made.get();
}

void DetourTables::release() {
  released = true;
  hubsFound = false;
  tables.clear();
  std::vector<int>().swap(share);
  std::vector<RelaymapGraph::Edge>().swap(unkept);
  fixedBytes = 0;
  held = 0;
}

void DetourTables::dropTables() {
  tables.clear();
  held = fixedBytes;
}

// The distances to the target of the network without the hubs: no distance
// lies below the table's.
std::unique_ptr<DetourTables::Table> DetourTables::detour(const std::vector<int>& hubs) {
  std::vector<bool> leftOut(static_cast<std::size_t>(graph.vertexCount()), false);
  for (int hub : hubs) leftOut[static_cast<std::size_t>(hub)] = true;
  std::vector<double> distances;
  std::vector<int> next;
  lightestdistances::search(graph, table.getTarget(), lightestdistances::Direction::ToWord, leftOut, distances,
                            &next);
  return std::unique_ptr<Table>(new Table(*this, std::move(distances), std::move(next)));
}

// A table's hubs and the map's node, beside the table's own memory.
std::uint64_t DetourTables::tableEntryBytes(const std::vector<int>& hubs) {
  return searchmemory::arrayBytes(hubs) +
         searchmemory::allocationBytes(sizeof(std::pair<const std::vector<int>, std::unique_ptr<Table>>) +
                                       sizeof(Table));
}
