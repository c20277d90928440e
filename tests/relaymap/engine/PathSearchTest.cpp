#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <cfloat>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <tuple>

#include "ChainGroups.h"
#include "NetworkText.h"
#include "relaymap/engine/PathSearcher.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/RelaymapPath.h"

using relaymaptest::groups;
using relaymaptest::makeGraph;
using relaymaptest::Pair;

namespace {

// Words named by single letters in the given order; pairs by letter.
struct Letters {
  std::string names;
  std::unique_ptr<RelaymapGraph> graph;

  Letters(const std::string& names, const std::vector<std::tuple<char, char, double>>& pairs) : names(names) {
    std::vector<std::string> words;
    for (char c : names) words.push_back(std::string(1, c));
    std::vector<Pair> records;
    for (const auto& pair : pairs) {
      records.push_back(Pair{static_cast<int>(names.find(std::get<0>(pair))) + 1,
                             static_cast<int>(names.find(std::get<1>(pair))) + 1, std::get<2>(pair)});
    }
    graph = makeGraph(relaymaptest::wtgText(words), relaymaptest::ptgText(records));
  }

  std::vector<std::string> chains(char seed, char target, int count, int links, double weight) const {
    PathSearcher searcher(static_cast<int>(names.find(seed)), static_cast<int>(names.find(target)), graph.get());
    searcher.search(count, links, weight);
    std::vector<std::string> found;
    for (const RelaymapPath& path : searcher.getPaths()) found.push_back(path.toString(""));
    return found;
  }
};

const Letters kTriangle("abc", {{'a', 'b', 2}, {'b', 'c', 4}, {'a', 'c', 1}});

void checkChains(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  BOOST_CHECK_EQUAL_COLLECTIONS(got.begin(), got.end(), expected.begin(), expected.end());
}

}  // namespace

BOOST_AUTO_TEST_SUITE(PathSearch)

BOOST_AUTO_TEST_CASE(TheTriangleOfTheRules) {
  checkChains(kTriangle.chains('a', 'c', 1, 20, 20.0), {"abc"});
  checkChains(kTriangle.chains('a', 'c', 2, 20, 20.0), {"abc", "ac"});
  checkChains(kTriangle.chains('a', 'c', 40, 1, DBL_MAX), {"ac"});
  checkChains(kTriangle.chains('a', 'c', 40, 20, 0.5), {});
  checkChains(kTriangle.chains('b', 'b', 40, 20, 20.0), {"b"});
  checkChains(kTriangle.chains('a', 'c', 40, 0, 20.0), {});
  checkChains(kTriangle.chains('c', 'c', 40, 0, 20.0), {"c"});
  checkChains(kTriangle.chains('a', 'c', 40, -3, 20.0), {});
  // A count of 0 or less never tightens the bound.
  checkChains(kTriangle.chains('a', 'c', 0, 20, 20.0), {"abc", "ac"});
  checkChains(kTriangle.chains('a', 'c', -1, 20, 20.0), {"abc", "ac"});

  PathSearcher searcher(0, 2, kTriangle.graph.get());
  searcher.search(1, 20, 20.0);
  const std::vector<RelaymapPath> paths = searcher.getPaths();
  BOOST_REQUIRE_EQUAL(paths.size(), 1u);
  BOOST_CHECK_EQUAL(paths[0].getWeight(), 0.75);
  BOOST_CHECK_EQUAL(paths[0].averagePairFrequency(), 3.0);
  BOOST_CHECK_EQUAL(paths[0].averageWordFrequency(), 3.0);
}

BOOST_AUTO_TEST_CASE(UnreachableTargetGivesNoChain) {
  const Letters directed("abcd", {{'a', 'b', 1}, {'b', 'a', 1}, {'c', 'b', 1}, {'d', 'a', 2}});
  checkChains(directed.chains('a', 'c', 40, 20, DBL_MAX), {});
  checkChains(directed.chains('c', 'a', 40, 20, DBL_MAX), {"cba"});
}

BOOST_AUTO_TEST_CASE(TiesAtTheLastWeightAreAllListed) {
  const Letters ties("sxabct", {{'s', 'x', 4}, {'x', 't', 4}, {'s', 'a', 2}, {'a', 't', 2}, {'s', 'b', 2},
                                {'b', 't', 2}, {'s', 'c', 2}, {'c', 't', 2}, {'s', 't', 0.5}});
  const std::vector<std::string> chains = ties.chains('s', 't', 2, 20, 20.0);
  BOOST_REQUIRE_EQUAL(chains.size(), 4u);
  BOOST_CHECK_EQUAL(chains[0], "sxt");
}

BOOST_AUTO_TEST_CASE(EqualWeightsComeInHeapOrder) {
  // Three equal routes: the heap's sift rules list them a, c, b.
  const Letters fan("sabct", {{'s', 'a', 1}, {'s', 'b', 1}, {'s', 'c', 1}, {'a', 't', 1}, {'b', 't', 1},
                              {'c', 't', 1}});
  checkChains(fan.chains('s', 't', 40, 20, 20.0), {"sat", "sct", "sbt"});
}

BOOST_AUTO_TEST_CASE(PathsCarryTheirSums) {
  auto graph = makeGraph(relaymaptest::wtgText({"x", "y", "z"}, {5, 7, 9}),
                         relaymaptest::ptgText({{1, 2, 4}, {2, 3, 2}}));
  RelaymapPath path(graph.get());
  BOOST_CHECK_EQUAL(path.toString(" -> "), "");
  BOOST_CHECK_EQUAL(path.averagePairFrequency(), 0.0);
  BOOST_CHECK_EQUAL(path.averageWordFrequency(), 0.0);
  BOOST_CHECK(path.addWord(0));
  BOOST_CHECK_EQUAL(path.averagePairFrequency(), 0.0);
  BOOST_CHECK(!path.addWord(3));
  BOOST_CHECK(!path.addWord(-1));
  BOOST_CHECK(path.addWord(1));
  BOOST_CHECK(path.addWord(2));
  BOOST_CHECK_EQUAL(path.size(), 3u);
  BOOST_CHECK_EQUAL(path.toString(" -> "), "x -> y -> z");
  BOOST_CHECK_EQUAL(path.getWeight(), 0.75);
  BOOST_CHECK_EQUAL(path.averagePairFrequency(), 3.0);
  BOOST_CHECK_EQUAL(path.averageWordFrequency(), 7.0);
  BOOST_CHECK_EQUAL(path.word(1), "y");
  BOOST_CHECK_EQUAL(path.id(2), 2);
}

// The seed's only neighbour is the target's only neighbour: every other
// partial chain from the seed runs into a dense component and can never come
// back. The plain search would walk every simple path of the component and
// outgrow a small bound; with one chain there is no tie, so the cut search's
// list is the list, also under that bound.
BOOST_AUTO_TEST_CASE(WithoutTiesTheCutSearchListsUnderABoundThePlainOneOutgrows) {
  const int clique = 14;
  std::vector<Pair> pairs;
  for (int a = 1; a <= clique; ++a) {
    for (int b = a + 1; b <= clique; ++b) pairs.push_back(Pair{a, b, static_cast<double>(1 + (a * b) % 4)});
  }
  const int target = clique + 1;
  pairs.push_back(Pair{1, target, 3});
  auto graph = makeGraph(target, pairs);
  PathSearcher searcher(0, target - 1, graph.get());
  searcher.setMemoryBound(4u << 20);
  searcher.search(40, 20, DBL_MAX);
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::Cut);
  const std::vector<RelaymapPath> paths = searcher.getPaths();
  BOOST_REQUIRE_EQUAL(paths.size(), 1u);
  BOOST_CHECK_EQUAL(paths[0].toString(" "), "w0 w14");

  // The plain search first: it outgrows the bound and the cut search follows.
  searcher.setStrategy(PathSearcher::Strategy::PlainFirst);
  searcher.search(40, 20, DBL_MAX);
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::CutOrder);
  BOOST_REQUIRE_EQUAL(searcher.getPaths().size(), 1u);
}

// The example network of the user's page: three routes of equal weight from s
// to t and two more of equal weight, s also in a clique that leads nowhere.
// The plain search lists the ties in the order its heap gives; the cut search
// holds other partial chains and gives another order, so the plain one runs.
BOOST_AUTO_TEST_CASE(WhereChainsTieThePlainSearchsOrderWins) {
  const std::string names = "stxyzabcdefghijklm";
  std::vector<std::tuple<char, char, double>> pairs = {{'s', 'x', 1}, {'s', 'y', 1}, {'s', 'z', 1}, {'x', 't', 1},
                                                       {'y', 't', 1}, {'z', 't', 1}, {'x', 'y', 1}};
  const std::string clique = "sabcdefghijklm";
  for (std::size_t i = 0; i < clique.size(); ++i) {
    for (std::size_t j = i + 1; j < clique.size(); ++j) pairs.emplace_back(clique[i], clique[j], 2);
  }
  const Letters example(names, pairs);
  const std::vector<std::string> plainOrder = {"sxt", "syt", "szt", "sxyt", "syxt"};

  PathSearcher searcher(0, 1, example.graph.get());
  searcher.search(40, 6, DBL_MAX);
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::Plain);
  std::vector<std::string> listed;
  for (const RelaymapPath& path : searcher.getPaths()) listed.push_back(path.toString(""));
  checkChains(listed, plainOrder);
  searcher.setStrategy(PathSearcher::Strategy::CutOnly);
  searcher.search(40, 6, DBL_MAX);
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::CutOrder);
  std::vector<std::string> cutOrder;
  for (const RelaymapPath& path : searcher.getPaths()) cutOrder.push_back(path.toString(""));
  BOOST_CHECK(cutOrder != plainOrder);
  std::sort(cutOrder.begin(), cutOrder.end());
  std::vector<std::string> sortedPlain = plainOrder;
  std::sort(sortedPlain.begin(), sortedPlain.end());
  BOOST_CHECK(cutOrder == sortedPlain);
}

// Ten routes of distinct weights from s to t, seven wanted: the first
// ceiling, just above the lightest route, holds one, so it is raised until
// the seventh is found below it.
BOOST_AUTO_TEST_CASE(TheCeilingIsRaisedUntilTheWantedChainsLieBelowIt) {
  std::vector<Pair> fan;
  for (int i = 0; i < 10; ++i) {
    fan.push_back(Pair{1, i + 3, static_cast<double>(40 - 3 * i)});
    fan.push_back(Pair{i + 3, 2, static_cast<double>(41 - 3 * i)});
  }
  auto graph = makeGraph(12, fan);
  PathSearcher searcher(0, 1, graph.get());
  searcher.search(7, 20, 20.0);
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::Cut);
  BOOST_CHECK_GT(searcher.cutPasses(), 1);
  std::vector<std::string> got;
  for (const RelaymapPath& path : searcher.getPaths()) got.push_back(path.toString(" "));
  checkChains(got, {"w0 w2 w1", "w0 w3 w1", "w0 w4 w1", "w0 w5 w1", "w0 w6 w1", "w0 w7 w1", "w0 w8 w1"});
}

// Chains that really exist cannot be cut: when more of them tie than the
// bound holds, the search fails, names its bound and keeps nothing.
BOOST_AUTO_TEST_CASE(ASearchBeyondTheBoundEvenWithTheCutFails) {
  const int routes = 5000;
  std::vector<Pair> fan;
  for (int i = 0; i < routes; ++i) {
    fan.push_back(Pair{1, i + 3, 2});
    fan.push_back(Pair{i + 3, 2, 2});
  }
  auto graph = makeGraph(routes + 2, fan);
  PathSearcher searcher(0, 1, graph.get());
  searcher.setMemoryBound(3u << 20);
  BOOST_CHECK_EXCEPTION(searcher.search(1, 2, DBL_MAX), search_bound_error, [](const search_bound_error& e) {
    return std::string(e.what()) == "The search for strings outgrew its memory bound of 3 MB.";
  });
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::None);
  BOOST_CHECK(searcher.getPaths().empty());

  // Within a bound that holds them, every tied chain is listed, in the plain
  // search's order.
  searcher.setMemoryBound(PathSearcher::defaultMemoryBound());
  searcher.search(1, 2, DBL_MAX);
  BOOST_CHECK(searcher.listing() == PathSearcher::Listing::Plain);
  BOOST_CHECK_EQUAL(searcher.getPaths().size(), std::size_t(routes));

  // A bound below a megabyte, such as the least, is named in kilobytes.
  searcher.setMemoryBound(PathSearcher::leastMemoryBound());
  BOOST_CHECK_EXCEPTION(searcher.search(1, 2, DBL_MAX), search_bound_error, [](const search_bound_error& e) {
    return std::regex_match(e.what(), std::regex("The search for strings outgrew its memory bound of [1-9][0-9]* KB\\."));
  });
}

// The least bound holds the partial chains of a search's first steps and the
// chains it finds beside them: 40 chains of 200 that differ in weight are
// listed as under a roomy bound, by the cut search. A run's own bound is
// never below it.
BOOST_AUTO_TEST_CASE(TheLeastBoundListsTheFirstChains) {
  const int routes = 200;
  std::vector<Pair> fan;
  for (int i = 0; i < routes; ++i) {
    fan.push_back(Pair{1, i + 3, static_cast<double>(i + 1)});
    fan.push_back(Pair{i + 3, 2, 1000});
  }
  auto graph = makeGraph(routes + 2, fan);
  PathSearcher roomy(0, 1, graph.get());
  roomy.search(40, 20, DBL_MAX);
  PathSearcher least(0, 1, graph.get());
  least.setMemoryBound(PathSearcher::leastMemoryBound());
  least.search(40, 20, DBL_MAX);
  BOOST_CHECK(least.listing() == PathSearcher::Listing::Cut);
  std::vector<std::string> expected;
  for (const RelaymapPath& path : roomy.getPaths()) expected.push_back(path.toString(" "));
  std::vector<std::string> got;
  for (const RelaymapPath& path : least.getPaths()) got.push_back(path.toString(" "));
  BOOST_CHECK_EQUAL(expected.size(), std::size_t(40));
  BOOST_CHECK(got == expected);
  BOOST_CHECK_GE(PathSearcher::defaultMemoryBound(), PathSearcher::leastMemoryBound());
}

// The three strategies on random networks, from few words with many equal
// weights to some dozens of words with weights that rarely tie: the cut
// search first gives the plain search's list to the byte, order included;
// the cut search alone gives the same chains with the same weights, chains of
// equal weight as the same set.
BOOST_AUTO_TEST_CASE(TheCutSearchFirstListsWhatThePlainSearchLists) {
  std::mt19937 random(31337);
  const std::vector<std::vector<double>> frequencySets = {
      {1, 2, 4, 8}, {1}, {3, 4, 5, 7, 11}, {1, 2}, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}};
  std::map<PathSearcher::Listing, int> listings;
  int raised = 0;
  int identicalCutOrders = 0;
  int tieRounds = 0;
  for (int round = 0; round < 240; ++round) {
    const int words = round / 5 % 2 == 0 ? 3 + static_cast<int>(random() % 9) : 10 + static_cast<int>(random() % 30);
    const int links = words + static_cast<int>(random() % (3 * words));
    auto graph = makeGraph(words, relaymaptest::randomPairs(random, words, links,
                                                            frequencySets[static_cast<std::size_t>(round) % 5],
                                                            round % 3 == 2));
    const int seed = static_cast<int>(random() % static_cast<unsigned>(words));
    const int target = static_cast<int>(random() % static_cast<unsigned>(words));
    const int count = 1 + static_cast<int>(random() % 60);
    const int maxLinks = 1 + static_cast<int>(random() % 7);
    const double maxWeight = round / 10 % 2 == 0 ? DBL_MAX : 2.5;

    std::vector<std::vector<RelaymapPath>> lists;
    for (PathSearcher::Strategy strategy :
         {PathSearcher::Strategy::PlainFirst, PathSearcher::Strategy::CutFirst, PathSearcher::Strategy::CutOnly}) {
      PathSearcher searcher(seed, target, graph.get());
      searcher.setStrategy(strategy);
      searcher.search(count, maxLinks, maxWeight);
      lists.push_back(searcher.getPaths());
      if (strategy == PathSearcher::Strategy::CutFirst) {
        ++listings[searcher.listing()];
        if (searcher.cutPasses() > 1) ++raised;
      }
    }
    const std::vector<RelaymapPath>& plain = lists[0];
    for (std::size_t i = 1; i < plain.size(); ++i) {
      if (plain[i].getWeight() == plain[i - 1].getWeight()) {
        ++tieRounds;
        break;
      }
    }
    BOOST_REQUIRE_EQUAL(lists[1].size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      BOOST_CHECK_EQUAL(lists[1][i].toString(" "), plain[i].toString(" "));
      BOOST_CHECK_EQUAL(lists[1][i].getWeight(), plain[i].getWeight());
    }
    BOOST_REQUIRE_EQUAL(lists[2].size(), plain.size());
    BOOST_CHECK(groups(lists[2]) == groups(plain));
    bool sameOrder = true;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      sameOrder = sameOrder && lists[2][i].toString(" ") == plain[i].toString(" ");
    }
    if (sameOrder) ++identicalCutOrders;
  }
  // Both ways through the searcher and raised ceilings were taken, and the
  // cut search's own order differed from the plain one's often enough.
  BOOST_CHECK_GT(listings[PathSearcher::Listing::Cut], 100);
  BOOST_CHECK_GT(listings[PathSearcher::Listing::Plain], 15);
  BOOST_CHECK_GT(raised, 40);
  BOOST_CHECK_LT(identicalCutOrders, 235);
  BOOST_TEST_MESSAGE("cut " << listings[PathSearcher::Listing::Cut] << ", plain " << listings[PathSearcher::Listing::Plain]
                            << ", ties " << tieRounds << ", raised ceilings " << raised << ", cut order identical " << identicalCutOrders
                            << " of 240");
}

// A random network of `core` words (word 1 is the seed's) with a trap of
// `trap` words that lead back only to the seed, and every core word links
// into the trap. Every partial chain into the trap is a dead end: the plain
// search holds them, the cut search never does. A small trap is joined every
// way, so that the plain search also walks chains within it.
std::vector<Pair> trappedPairs(std::mt19937& random, int core, int trap, const std::vector<double>& frequencies) {
  std::uniform_int_distribution<std::size_t> pick(0, frequencies.size() - 1);
  std::vector<Pair> pairs = relaymaptest::randomPairs(random, core, core * (2 + static_cast<int>(random() % 4)),
                                                      frequencies, true);
  for (int a = core + 1; a <= core + trap; ++a) {
    for (int b = core + 1; b <= core + trap && trap <= 16; ++b) {
      if (a != b) pairs.push_back(Pair{a, b, frequencies[pick(random)]});
    }
    pairs.push_back(Pair{a, 1, frequencies[pick(random)]});
  }
  for (int a = 1; a <= core; ++a) {
    for (int b = core + 1; b <= core + trap; ++b) pairs.push_back(Pair{a, b, frequencies[pick(random)]});
  }
  return pairs;
}

// Under bounds of a few blocks of partial chains: wherever the searches give
// up early (the cut search's work runs out, or its passes show that the plain
// search cannot fit), the cut search first must still end as the plain search
// first does, with the same list to the byte or the same error.
BOOST_AUTO_TEST_CASE(UnderASmallBoundBothStrategiesEndAlike) {
  std::mt19937 random(4242);
  const std::vector<std::vector<double>> frequencySets = {{1}, {1, 2}, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}};
  const std::vector<std::uint64_t> bounds = {512u << 10, 1u << 20, 3u << 20};
  std::map<std::string, int> endings;
  for (int round = 0; round < 120; ++round) {
    const int core = 10 + static_cast<int>(random() % 30);
    const int trap = round % 2 == 0 ? 6 + static_cast<int>(random() % 11) : 50 + static_cast<int>(random() % 250);
    auto graph = makeGraph(core + trap, trappedPairs(random, core, trap, frequencySets[static_cast<std::size_t>(round) % 3]));
    const int target = 1 + static_cast<int>(random() % static_cast<unsigned>(core - 1));
    const int count = 1 + static_cast<int>(random() % 2000);
    const int maxLinks = 3 + static_cast<int>(random() % 8);
    const std::uint64_t bound = bounds[static_cast<std::size_t>(round / 3) % bounds.size()];

    std::vector<std::string> outcomes;
    for (PathSearcher::Strategy strategy : {PathSearcher::Strategy::PlainFirst, PathSearcher::Strategy::CutFirst}) {
      PathSearcher searcher(0, target, graph.get());
      searcher.setStrategy(strategy);
      searcher.setMemoryBound(bound);
      std::string outcome;
      try {
        searcher.search(count, maxLinks, DBL_MAX);
        for (const RelaymapPath& path : searcher.getPaths()) outcome += path.toString(" ") + "\n";
      } catch (const search_bound_error&) {
        outcome = "outgrew";
      }
      if (strategy == PathSearcher::Strategy::PlainFirst) {
        ++endings[outcome == "outgrew" ? "outgrew" : searcher.listing() == PathSearcher::Listing::CutOrder ? "cut order" : "plain"];
      }
      outcomes.push_back(outcome);
    }
    BOOST_CHECK_EQUAL(outcomes[1], outcomes[0]);
  }
  // The plain search fitted, outgrew the bound before the cut search listed,
  // and outgrew it with the cut search too.
  BOOST_CHECK_GT(endings["plain"], 10);
  BOOST_CHECK_GT(endings["cut order"], 10);
  BOOST_CHECK_GT(endings["outgrew"], 3);
  BOOST_TEST_MESSAGE("plain " << endings["plain"] << ", cut order " << endings["cut order"] << ", outgrew "
                              << endings["outgrew"] << " of 120");
}

BOOST_AUTO_TEST_SUITE_END()
