#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

#include "LiteralCentral.h"
#include "NetworkText.h"
#include "relaymap/engine/CentralWordFinder.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/WidestReach.h"

using relaymaptest::makeGraph;
using relaymaptest::Pair;

namespace {

// A path w0 - w1 - ... with the words numbered in `order` (a permutation).
std::unique_ptr<RelaymapGraph> pathGraph(const std::vector<int>& order, double frequency) {
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i + 1 < order.size(); ++i) pairs.push_back(Pair{order[i] + 1, order[i + 1] + 1, frequency});
  return makeGraph(static_cast<int>(order.size()), pairs);
}

// Runs that prune links always, as the network's shape decides, and never.
const double kPruneFactors[] = {0.0, 4.0, std::numeric_limits<double>::infinity()};

// The central word and every sum and reach of the fast runs against the
// literal passes, bit for bit, with every pruning choice.
void checkAgainstLiteral(const RelaymapGraph& graph, const std::vector<int>& limits, int vertexStep = 1) {
  const int literalCentre = relaymaptest::literalMostCentral(graph);
  BOOST_CHECK_EQUAL(graph.mostCentral(), literalCentre);
  for (double factor : kPruneFactors) {
    CentralWordFinder finder(graph);
    finder.setPruneFactor(factor);
    BOOST_CHECK_EQUAL(finder.mostCentral(), literalCentre);
    for (int v = 0; v < graph.vertexCount(); v += vertexStep) {
      for (int limit : limits) {
        int fastReach = limit;
        int literalReach = limit;
        const double fast = finder.boundedDistanceSum(v, fastReach);
        const double literal = relaymaptest::literalBoundedDistanceSum(graph, v, literalReach);
        BOOST_CHECK_EQUAL(fastReach, literalReach);
        if (fast != literal) {
          BOOST_ERROR("vertex " << v << " limit " << limit << " factor " << factor << ": sum " << fast
                                << " != " << literal);
        }
      }
    }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(CentralWord)

BOOST_AUTO_TEST_CASE(SmallNetworksOfTheRules) {
  BOOST_CHECK_EQUAL(makeGraph(1, {})->mostCentral(), 0);
  BOOST_CHECK_EQUAL(makeGraph(0, {})->mostCentral(), -1);
  BOOST_CHECK_EQUAL(makeGraph(2, {{1, 2, 3}})->mostCentral(), 0);
  // A star with its centre third: centre sum 4.0, a leaf's 7.0.
  auto star = makeGraph(5, {{3, 1, 1}, {3, 2, 1}, {3, 4, 1}, {3, 5, 1}});
  BOOST_CHECK_EQUAL(star->mostCentral(), 2);
  int reach = 30;
  BOOST_CHECK_EQUAL(star->boundedDistanceSum(2, reach), 4.0);
  BOOST_CHECK_EQUAL(reach, 5);
  reach = 30;
  BOOST_CHECK_EQUAL(star->boundedDistanceSum(0, reach), 7.0);
  // A single pair and a triangle: only the triangle's words reach three.
  auto two = makeGraph(5, {{1, 2, 1}, {3, 4, 1}, {4, 5, 1}, {5, 3, 2}});
  const int centre = two->mostCentral();
  BOOST_CHECK(centre >= 2 && centre <= 4);
  BOOST_CHECK_EQUAL(centre, relaymaptest::literalMostCentral(*two));
  // Words without pairs.
  BOOST_CHECK_EQUAL(makeGraph(3, {})->mostCentral(), -1);
}

BOOST_AUTO_TEST_CASE(RunsStopAtTheLimit) {
  std::vector<int> order(40);
  std::iota(order.begin(), order.end(), 0);
  auto path = pathGraph(order, 1);
  int reach = 30;
  // From the middle: 0, then 1 and 2 ... 14 on both sides, then one at 15.
  BOOST_CHECK_EQUAL(path->boundedDistanceSum(20, reach), 225.0);
  BOOST_CHECK_EQUAL(reach, 30);
  reach = 0;
  BOOST_CHECK_EQUAL(path->boundedDistanceSum(20, reach), 0.0);
  BOOST_CHECK_EQUAL(reach, 0);
  reach = 1;
  BOOST_CHECK_EQUAL(path->boundedDistanceSum(20, reach), 0.0);
  BOOST_CHECK_EQUAL(reach, 1);
}

BOOST_AUTO_TEST_CASE(PathGraphsCentreOnTheMiddleWord) {
  std::mt19937 random(7);
  for (int n : {3, 4, 9, 30, 31, 64, 101, 250}) {
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    auto path = pathGraph(order, 2);
    // The lower-numbered of two middle words wins a tie.
    int expected = order[static_cast<std::size_t>((n - 1) / 2)];
    if (n % 2 == 0) expected = std::min(expected, order[static_cast<std::size_t>(n / 2)]);
    BOOST_CHECK_EQUAL(path->mostCentral(), expected);
  }
}

BOOST_AUTO_TEST_CASE(WidestReachAndSmallestSum) {
  auto graph = makeGraph(6, {{1, 2, 1}, {2, 3, 2}, {4, 5, 1}, {5, 6, 1}});
  CandidateList candidates;
  collectWidestReach(0, 5, 30, candidates, *graph);
  BOOST_REQUIRE_EQUAL(candidates.size(), 6u);
  BOOST_CHECK_EQUAL(indexOfSmallestSum(candidates), 1);  // sums 2.5, 1.5, 2.0, 3.0, 2.0, 3.0
  collectWidestReach(std::vector<int>{5, 1, 3}, 2, candidates, *graph);
  BOOST_REQUIRE_EQUAL(candidates.size(), 3u);
  BOOST_CHECK_EQUAL(candidates[0].first, 5);
  BOOST_CHECK_EQUAL(indexOfSmallestSum(candidates), 1);  // sums 1.0, 0.5, 1.0
  BOOST_CHECK_EQUAL(indexOfSmallestSum(CandidateList()), -1);
  BOOST_CHECK_EQUAL(indexOfSmallestSum(CandidateList{{3, 2.0}, {1, 1.0}, {2, 1.0}}), 1);
}

// Random networks of every shape: sparse and dense, directed and undirected,
// with few distinct frequencies (many equal distances) or many.
BOOST_AUTO_TEST_CASE(FastPassesMatchTheLiteralPasses) {
  std::mt19937 random(1234567);
  const std::vector<std::vector<double>> frequencySets = {
      {1}, {1, 2, 3}, {3, 4, 5, 6, 7, 8, 9, 11, 13, 17}, {0.5, 1, 7}};
  for (int round = 0; round < 80; ++round) {
    const int words = 2 + static_cast<int>(random() % 70);
    const int links = static_cast<int>(random() % (4 * words + 1));
    const auto& frequencies = frequencySets[static_cast<std::size_t>(round) % frequencySets.size()];
    auto graph = makeGraph(words, relaymaptest::randomPairs(random, words, links, frequencies, round % 4 == 1));
    checkAgainstLiteral(*graph, {2, 7, 30, words}, 1 + words / 20);
  }
}

// Hubs joined to most words, so that runs from every word meet them.
BOOST_AUTO_TEST_CASE(HubNetworksMatchTheLiteralPasses) {
  std::mt19937 random(99);
  for (int round = 0; round < 4; ++round) {
    const int words = 60 + 30 * round;
    std::vector<Pair> pairs = relaymaptest::randomPairs(random, words, words, {1, 2, 3, 4}, round % 2 == 1);
    for (int hub = 1; hub <= 3; ++hub) {
      for (int w = 4; w <= words; ++w) {
        if (random() % 3 != 0) pairs.push_back(Pair{hub, w, static_cast<double>(1 + random() % 5)});
      }
    }
    auto graph = makeGraph(words, pairs);
    checkAgainstLiteral(*graph, {5, 30, words / 2}, 3);
  }
}

// Components larger than the pass-2 radius, so that pass-2 runs are cut
// short, abandoned, and pass 3 runs over whole components.
BOOST_AUTO_TEST_CASE(LargeNetworkMatchesTheLiteralPasses) {
  std::mt19937 random(4242);
  for (int round = 0; round < 2; ++round) {
    const int words = 960;
    std::vector<Pair> pairs = relaymaptest::randomPairs(random, words, 2 * words, {1, 2, 3}, round == 1);
    auto graph = makeGraph(words, pairs);
    checkAgainstLiteral(*graph, {30, 900, words}, 191);
  }
}

// A long path: within the pass-2 radius every word at least 450 links from
// both ends has the same sum, so pass 3 gets the first 30 of them by number,
// not the middle word, and only their whole-network runs tell them apart; the
// runs of the picks farther out than the best so far are abandoned half-way.
BOOST_AUTO_TEST_CASE(LongPathTiesUntilTheLastPass) {
  std::mt19937 random(2000);
  std::vector<int> order(2000);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  auto path = pathGraph(order, 1);
  const int centre = path->mostCentral();
  const long place = std::find(order.begin(), order.end(), centre) - order.begin();
  BOOST_CHECK(place >= 450 && place < 1550);
  BOOST_CHECK_EQUAL(centre, relaymaptest::literalMostCentral(*path));
}

BOOST_AUTO_TEST_SUITE_END()
