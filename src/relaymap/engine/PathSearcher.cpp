#include "relaymap/engine/PathSearcher.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/MemoryAllowance.h"
#include "relaymap/engine/ChainQuery.h"
#include "relaymap/engine/ChainRanking.h"
#include "relaymap/engine/DeviationSearch.h"
#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/HopTable.h"
#include "relaymap/engine/LinkOrder.h"
#include "relaymap/engine/NodeHeap.h"
#include "relaymap/engine/PathViability.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchMemory.h"
#include "relaymap/engine/SearchNodePool.h"
#include "relaymap/engine/StampSet.h"
#include "relaymap/engine/TieWatch.h"
#include "relaymap/engine/WorkBudget.h"

namespace {

using searchmemory::boundText;
using searchmemory::foundChainBytes;
using searchmemory::partialChainBytes;

// The most work the cut search's passes may do together; most queries need
// far less. Where the passes need more, the partial chains below the chains
// wanted are legion, each step on so large a heap costs many units, and the
// deviation search lists the chains faster.
const std::uint64_t kCutWork = std::uint64_t(1) << 21;

// The work the ranking of the deviation search's chains may do before it
// hands the list to the plain search: what the plain search does at the
// least for the same chains (each chain's last two partial chains taken from
// its heap, and a unit per word to build the chain), and what the cut
// search's passes may do, more.
std::uint64_t rankingWork(const std::vector<FoundChain>& chains) {
  std::uint64_t units = kCutWork;
  for (const FoundChain& chain : chains) units += 2 * WorkBudget::kStep + chain.vertices.size();
  return units;
}

// The first ceiling lies this far above the first chain's weight, relative to it.
const double kFirstCeiling = 1.0 / 16;

// How far below its parent's estimate a partial chain's can come through
// rounding, relative to it, over the most links a chain can add. A child's
// estimate is (d + w) + h(u), its parent's d + h(v), and the distance table
// makes h(v) at most h(u) + w as rounded; each of these sums of non-negative
// numbers is rounded to within a relative DBL_EPSILON / 2, so one link can
// lower the estimate by at most four such units, 2 DBL_EPSILON. The margin
// allows four times that per link, and one link more.
double ceilingMargin(int maxPathSize, int vertexCount) {
  const double links = std::min(std::max(maxPathSize, 0), vertexCount);
  return 8.0 * (links + 1.0) * DBL_EPSILON;
}

}  // namespace

// What one run of the search is given, and what it reports back.
struct PathSearcher::Pass {
  // Cut dead ends when given: a child that cannot reach the target is never pushed.
  PathViability* viability = nullptr;
  // Skip the children whose estimate exceeds it.
  double ceiling = std::numeric_limits<double>::infinity();
  // Walk each word's links lightest estimate first and stop at the bound;
  // otherwise in ascending neighbour order, which the plain search's heap
  // order of equal weights follows.
  LinkOrder* order = nullptr;
  // Watch the heap's choices between equal priorities.
  TieWatch* watch = nullptr;

  // A child within the bound that could still be completed was skipped for
  // the ceiling.
  bool ceilingCut = false;
  // The bound at the end: the weight bound, or the heaviest of the chains
  // found once the wanted number was reached.
  double bound = 0.0;
  // The work the cut search may still do, shared by its passes: a link
  // looked at counts one, taking a partial chain from the heap four.
  WorkBudget* work = nullptr;
  // Under a ceiling: the children the plain search would hold once it
  // passed the ceiling, counted where they surely lie above it and within
  // the weight bound.
  std::uint64_t plainHolds = 0;
  // The children pushed, and of them those whose estimate is at most `low`,
  // halfway between the first chain's weight and the ceiling: how fast the
  // work grows with the ceiling.
  double low = 0.0;
  std::uint64_t pushed = 0;
  std::uint64_t pushedLow = 0;
};

PathSearcher::PathSearcher() : PathSearcher(0, 0, nullptr) {}

PathSearcher::PathSearcher(int seed, int target, const RelaymapGraph* graph)
    : graph(graph),
      seed(seed),
      target(target),
      memoryBound(defaultMemoryBound()),
      strategy(Strategy::CutFirst),
      listedBy(Listing::None),
      passes(0),
      waySearches(0) {}

std::uint64_t PathSearcher::defaultMemoryBound(platform::MemoryAllowance* allowance) {
  const platform::MemoryAllowance taken = platform::memoryAllowance();
  if (allowance != nullptr) *allowance = taken;
  return std::max(taken.bytes / 2, leastMemoryBound());
}

std::uint64_t PathSearcher::leastMemoryBound() { return searchmemory::leastBound(); }

std::vector<RelaymapPath> PathSearcher::takePaths() {
  std::vector<RelaymapPath> taken;
  taken.swap(results);
  return taken;
}

// What the searches of one query share.
struct PathSearcher::Searches {
  Searches(const RelaymapGraph& graph, int target, const ChainQuery& query)
      : query(query),
        table(&graph, target),
        hops(graph, target),
        viability(graph, hops, query.maxLinks),
        order(graph, table),
        deviation(graph, table, hops, order) {}

  const ChainQuery query;
  const DistanceTable table;
  const HopTable hops;
  PathViability viability;
  LinkOrder order;
  DeviationSearch deviation;
  // A pass of the cut search showed that the plain search would outgrow the
  // memory bound: it need not run, the cut search that follows it gives the list.
  bool plainOutgrows = false;
  // The cut search without a ceiling outgrew the bound; it is the same run
  // as the one that follows a plain search beyond the bound, which would too.
  bool cutOutgrew = false;
  DeviationOutcome byDeviation = DeviationOutcome::NotRun;
};

void PathSearcher::search(int numberOfPaths, int maxPathSize, double maxPathWeight) {
  dropResults();
  listedBy = Listing::None;
  passes = 0;
  waySearches = 0;
  if (graph == nullptr || seed < 0 || seed >= graph->vertexCount() || target < 0 ||
      target >= graph->vertexCount()) {
    return;
  }
  Searches searches(*graph, target, ChainQuery{numberOfPaths, maxPathSize, maxPathWeight});
  bool listed = false;
  switch (strategy) {
    case Strategy::CutFirst:
      listed = listCutFirst(searches);
      break;
    case Strategy::PlainFirst:
      listed = listPlain(searches) || listCutOrder(searches) || listDeviationOrder(searches);
      break;
    case Strategy::CutOnly:
      listed = listCutOrder(searches) || listDeviationOrder(searches);
      break;
    case Strategy::DeviationOnly:
      listed = listDeviationOrder(searches);
      break;
  }
  if (!listed) BOOST_THROW_EXCEPTION(search_bound_error(boundText(memoryBound)));
}

// The cut search; where it floods, the deviation search, whose list is the
// list unless chains tie; where they tie, the plain search, then the cut
// search without a ceiling, then the deviation search's list in its own
// order. False when none of them fits in the memory bound.
bool PathSearcher::listCutFirst(Searches& searches) {
  // The cut search.
  const CutOutcome cut = listWithCut(searches);
  if (cut == CutOutcome::Listed) {
    listedBy = Listing::Cut;
    sortPaths();
    return true;
  }
  searches.cutOutgrew = cut == CutOutcome::OutgrewWithoutCeiling;
  // The deviation search, where the cut search flooded or showed that the
  // plain search would outgrow the bound: its list, unless chains tie.
  if (cut != CutOutcome::HeapDecides || searches.plainOutgrows) {
    searches.byDeviation = listWithDeviation(searches, false);
    if (searches.byDeviation != DeviationOutcome::Tied) return searches.byDeviation == DeviationOutcome::Listed;
  }
  // Chains tie: the plain search orders them. Where it outgrows the bound,
  // the deviation search may still show that the order is fixed.
  if (!searches.plainOutgrows) {
    if (listPlain(searches)) return true;
    if (searches.byDeviation == DeviationOutcome::NotRun) {
      searches.byDeviation = listWithDeviation(searches, false);
      if (searches.byDeviation == DeviationOutcome::Listed) return true;
    }
  }
  // Equal weights in an order of their own: the cut search without a
  // ceiling, then the deviation search.
  return listCutOrder(searches) || listDeviationOrder(searches);
}

bool PathSearcher::listPlain(Searches& searches) {
  Pass plain;
  if (run(searches.query, searches.table, plain) != RunEnd::Finished) return false;
  listedBy = Listing::Plain;
  sortPaths();
  return true;
}

// The cut search without a ceiling: chains of equal weight in its own order.
bool PathSearcher::listCutOrder(Searches& searches) {
  if (searches.cutOutgrew) return false;
  Pass cut;
  cut.viability = &searches.viability;
  if (run(searches.query, searches.table, cut) != RunEnd::Finished) return false;
  listedBy = Listing::CutOrder;
  sortPaths();
  return true;
}

// Only where none of the others fits: chains of equal weight in the
// deviation search's own order.
bool PathSearcher::listDeviationOrder(Searches& searches) {
  return searches.byDeviation != DeviationOutcome::GaveUp &&
         listWithDeviation(searches, true) == DeviationOutcome::Listed;
}

// The deviation search and the ranking of its chains. Its list is written
// when the ranking is fixed, that is when the heap's choices between equal
// priorities could not change it, or when `anyOrder` accepts its own order
// of equal weights. Its chains are dropped otherwise: the searches that
// follow need the memory. Unless `anyOrder`, the ranking's work is bounded
// (rankingWork): beyond it, the plain search lists.
PathSearcher::DeviationOutcome PathSearcher::listWithDeviation(Searches& searches, bool anyOrder) {
  dropResults();
  DeviationSearch& deviation = searches.deviation;
  const DeviationSearch::End end = deviation.run(seed, searches.query, memoryBound, !anyOrder);
  waySearches += deviation.waySearches();
  if (end == DeviationSearch::End::Tied) return DeviationOutcome::Tied;
  if (end != DeviationSearch::End::Finished) return DeviationOutcome::GaveUp;
  std::vector<FoundChain> chains = deviation.takeChains();
  WorkBudget work = anyOrder ? WorkBudget::unlimited() : WorkBudget(rankingWork(chains));
  bool fixed = false;
  const std::vector<std::size_t> listed =
      ChainRanking(*graph, searches.table).rank(chains, searches.query.wanted(), !anyOrder, work, fixed);
  if (!fixed && !anyOrder) return DeviationOutcome::Tied;
  results.reserve(listed.size());
  for (std::size_t i : listed) results.push_back(std::move(chains[i].path));
  listedBy = fixed ? Listing::Deviation : Listing::DeviationOrder;
  return DeviationOutcome::Listed;
}

// The cut search, under a ceiling while the bound can tighten below it. A
// pass under a ceiling gives the list of the search without one when it cut
// nothing for the ceiling, or when it found the wanted number of chains and
// the last of them lies so far below the ceiling that no chain cut for it
// could have come back below the bound through rounding (ceilingMargin):
// until that chain was found the partial chains leading to it kept every
// estimate above the ceiling from leaving the heap, and afterwards those
// could add nothing. Otherwise the ceiling is raised and the pass run again.
//
// Where the chains lie far out and the partial chains before them are legion,
// the passes could run for long. So the passes together may do at most
// kCutWork units of work, and under a small bound no more than the plain
// search does to fill it (it looks at a link for each partial chain it
// holds): a link looked at, by a pass or by its dead-end checks, counts one,
// a partial chain taken from the heap four. Then the deviation search
// follows. A pass that found fewer chains than wanted has expanded every partial chain
// that the plain search expands before it passes the ceiling, and the plain
// search then holds every child of them that lies above the ceiling: when
// those are more than the bound holds, the plain search would outgrow it.
PathSearcher::CutOutcome PathSearcher::listWithCut(Searches& searches) {
  const ChainQuery& query = searches.query;
  const DistanceTable& table = searches.table;
  const std::uint32_t wanted = query.wanted();
  const double infinity = std::numeric_limits<double>::infinity();
  const double first = table.distance(seed);
  double ceiling = query.number > 0 && table.reaches(seed) && first > 0.0 ? first * (1.0 + kFirstCeiling) : infinity;
  const double margin = ceilingMargin(query.maxLinks, graph->vertexCount());
  WorkBudget work(std::min(memoryBound / partialChainBytes(), kCutWork));
  for (;;) {
    if (!(ceiling < query.maxWeight)) ceiling = infinity;
    TieWatch watch;
    Pass pass;
    pass.viability = &searches.viability;
    pass.ceiling = ceiling;
    pass.watch = &watch;
    pass.work = &work;
    if (ceiling != infinity) {
      pass.order = &searches.order;
      pass.low = first + (ceiling - first) / 2;
    }
    ++passes;
    const RunEnd end = run(query, table, pass);
    if (end == RunEnd::HeapDecides) return CutOutcome::HeapDecides;
    if (end == RunEnd::Outgrew && ceiling == infinity) return CutOutcome::OutgrewWithoutCeiling;
    if (end != RunEnd::Finished) return CutOutcome::GaveUp;
    if (results.size() < wanted && pass.plainHolds > memoryBound / partialChainBytes()) {
      searches.plainOutgrows = true;
    }
    // Below a ceiling that held fewer chains than wanted, the chains found
    // belong to the list, and a choice that could change their order would
    // come again under any higher ceiling.
    if (watch.choiceMatters() && results.size() < wanted) return CutOutcome::HeapDecides;
    if (pass.ceilingCut && !(results.size() >= wanted && pass.bound < ceiling * (1.0 - margin))) {
      ceiling = nextCeiling(first, pass, wanted);
      continue;
    }
    return watch.choiceMatters() ? CutOutcome::HeapDecides : CutOutcome::Listed;
  }
}

// The next ceiling. Both the number of chains within a weight and the work of
// a pass grow about exponentially with the weight, the work faster, so an
// overshoot costs more than one more pass. The ceiling goes to where the
// chains found, extrapolated from how fast the heavier half of them came,
// would reach a quarter more than the wanted number, but no further than
// where the pushes, extrapolated alike, would reach four times this pass's;
// so the passes before the last take at most about a third of its work. The
// excess over the first chain's weight grows at least by a sixteenth and at
// most eightfold.
double PathSearcher::nextCeiling(double first, const Pass& pass, std::uint32_t wanted) const {
  const double excess = pass.ceiling - first;
  double growth = 8.0;
  if (pass.pushedLow > 0 && pass.pushed > pass.pushedLow) {
    const double rate = std::log(static_cast<double>(pass.pushed) / static_cast<double>(pass.pushedLow)) /
                        (pass.ceiling - pass.low);
    growth = std::min(growth, 1.0 + std::log(4.0) / rate / excess);
  }
  const std::size_t found = results.size();
  if (found >= 4) {
    std::vector<double> weights;
    weights.reserve(found);
    for (const RelaymapPath& path : results) weights.push_back(path.getWeight());
    std::sort(weights.begin(), weights.end());
    const double middle = weights[found / 2 - 1];
    const double last = weights.back();
    if (last > middle) {
      const double rate = std::log(static_cast<double>(found) / static_cast<double>(found / 2)) / (last - middle);
      const double aimed = last + std::log(1.25 * static_cast<double>(wanted) / static_cast<double>(found)) / rate;
      growth = std::min(growth, (aimed - first) / excess);
    }
  }
  return first + excess * std::min(std::max(growth, 1.0625), 8.0);
}

// The plain search's results are freed before the cut search starts, not
// only emptied: when the bound was outgrown by the chains found, their room
// is what the second search needs.
void PathSearcher::dropResults() { std::vector<RelaymapPath>().swap(results); }

// One best-first search, step by step: the cheapest partial chain leaves the
// heap; a complete chain is accepted, any other partial chain is extended by
// each of its links. The chains found go to `results`.
class PathSearcher::BestFirst {
 public:
  BestFirst(PathSearcher& searcher, const ChainQuery& query, const DistanceTable& table, Pass& pass)
      : graph(*searcher.graph),
        target(searcher.target),
        memoryBound(searcher.memoryBound),
        results(searcher.results),
        query(query),
        table(table),
        pass(pass),
        wanted(query.wanted()),
        bound(query.maxWeight),
        onChain(graph.vertexCount()) {}

  RunEnd run(int seed) {
    heap.push(0.0, pool.root(seed, 0.0));
    if (pass.viability != nullptr) pass.viability->takeSteps();
    while (!heap.empty()) {
      const RunEnd stop = limitReached();
      if (stop != RunEnd::Finished) return stop;
      SearchNode* node = takeCheapest();
      if (node->getVertex() == target) {
        if (acceptChain(node)) return RunEnd::HeapDecides;
        pool.release(node);
        continue;
      }
      if (node->getDepth() < query.maxLinks) extend(node);
      if (node->hasNoChildren()) pool.release(node);
    }
    pass.bound = bound;
    return RunEnd::Finished;
  }

 private:
  // Outgrew: the partial chains held and the chains found exceed the memory
  // bound. OutOfWork: the pass's work is spent.
  RunEnd limitReached() {
    if (partialChainBytes() * pool.capacity() + foundBytes > memoryBound) return RunEnd::Outgrew;
    if (pass.work != nullptr && !pass.work->takeStep()) return RunEnd::OutOfWork;
    return RunEnd::Finished;
  }

  SearchNode* takeCheapest() {
    const double priority = heap.topPriority();
    SearchNode* node = heap.top();
    heap.pop();
    if (pass.watch != nullptr) pass.watch->popped(priority, heap);
    return node;
  }

  // Accepts the chain unless it lies beyond the bound; the wanted-th chain
  // tightens the bound to the heaviest accepted. True when the heap's order
  // decides the list: the watch saw two chains accepted in one stretch while
  // no more than the wanted number were.
  bool acceptChain(const SearchNode* node) {
    if (bound < node->getDistance()) return false;
    results.push_back(node->toPath(&graph, vertices));
    foundBytes += foundChainBytes(results.back());
    if (node->getDistance() > worst) worst = node->getDistance();
    const bool tightens = results.size() == wanted;
    if (tightens) bound = worst;
    if (pass.watch == nullptr) return false;
    pass.watch->accepted(tightens);
    return pass.watch->twoAccepted() && (wanted == 0 || results.size() <= wanted);
  }

  // Pushes each child within the bound (and the ceiling) that does not
  // revisit a word of the chain and, with dead ends cut, can still reach the
  // target.
  void extend(SearchNode* node) {
    onChain.renew();
    for (const SearchNode* on = node; on != nullptr; on = on->getParent()) onChain.insert(on->getVertex());
    if (pass.viability != nullptr) pass.viability->beginExpansion(node);
    const RelaymapGraph::EdgeRange edges =
        pass.order != nullptr ? pass.order->outEdges(node->getVertex()) : graph.outEdges(node->getVertex());
    if (pass.order != nullptr && results.size() < wanted) countPlainHolds(node);
    for (const RelaymapGraph::Edge& edge : edges) {
      if (pass.order != nullptr && linksLeftAreBeyond(node->getDistance(), edge)) break;
      if (pass.work != nullptr) pass.work->spend(1);
      pushChild(node, edge);
    }
    // The dead-end checks' steps are work too: among words that are nearly
    // all joined to each other they are most of it.
    if (pass.work != nullptr && pass.viability != nullptr) pass.work->spend(pass.viability->takeSteps());
  }

  // The children the plain search would hold above the ceiling, less the
  // links into the chain itself, which it skips.
  void countPlainHolds(const SearchNode* node) {
    const std::size_t above =
        pass.order->between(node->getDistance(), node->getVertex(), pass.ceiling, query.maxWeight);
    const std::size_t onIt = static_cast<std::size_t>(node->getDepth()) + 1;
    if (above > onIt) pass.plainHolds += above - onIt;
  }

  // Links come lightest estimate first: once one lies beyond the bound, or
  // beyond the ceiling after a child was cut for it, so do the rest.
  bool linksLeftAreBeyond(double reached, const RelaymapGraph::Edge& edge) const {
    return pass.order->beyond(reached, edge, bound) || (pass.ceilingCut && pass.order->beyond(reached, edge, pass.ceiling));
  }

  void pushChild(SearchNode* node, const RelaymapGraph::Edge& edge) {
    const int u = edge.neighbour;
    if (onChain.contains(u) || !table.reaches(u)) return;
    const double distance = node->getDistance() + edge.weight;
    const double estimate = distance + table.distance(u);
    if (estimate > bound) return;
    const bool aboveCeiling = estimate > pass.ceiling;
    if (aboveCeiling && pass.ceilingCut) return;
    const bool completable =
        u == target || pass.viability == nullptr || pass.viability->viable(u, node->getDepth() + 1);
    if (aboveCeiling) {
      pass.ceilingCut = completable;
      return;
    }
    if (!completable) return;
    heap.push(estimate, pool.child(node, u, distance));
    ++pass.pushed;
    if (estimate <= pass.low) ++pass.pushedLow;
  }

  const RelaymapGraph& graph;
  const int target;
  const std::uint64_t memoryBound;
  std::vector<RelaymapPath>& results;
  const ChainQuery& query;
  const DistanceTable& table;
  Pass& pass;
  const std::uint32_t wanted;
  // The weight bound, then the heaviest accepted chain once the wanted number is reached.
  double bound;
  double worst = -1.0;
  std::uint64_t foundBytes = 0;
  // Room for the vertices of each chain accepted, while its path is built.
  std::vector<int> vertices;
  SearchNodePool pool;
  NodeHeap heap;
  StampSet onChain;
};

// Unless it finished, its results are dropped.
PathSearcher::RunEnd PathSearcher::run(const ChainQuery& query, const DistanceTable& table, Pass& pass) {
  dropResults();
  const RunEnd end = BestFirst(*this, query, table, pass).run(seed);
  if (end != RunEnd::Finished) dropResults();
  return end;
}

// The best-first searches find their chains nearly always in this order
// already; then sorting would move every chain for nothing.
void PathSearcher::sortPaths() {
  const auto lighter = [](const RelaymapPath& a, const RelaymapPath& b) { return a.getWeight() < b.getWeight(); };
  if (std::is_sorted(results.begin(), results.end(), lighter)) return;
  std::stable_sort(results.begin(), results.end(), lighter);
}
