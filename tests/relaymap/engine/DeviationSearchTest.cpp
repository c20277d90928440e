#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "ChainGroups.h"
#include "NetworkText.h"
#include "relaymap/engine/PathSearcher.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/RelaymapPath.h"

using relaymaptest::groups;
using relaymaptest::makeGraph;
using relaymaptest::Pair;

namespace {

// A random network of `core` words (ids 1 to core) and beside it a clique of
// `clique` words joined to each other by light links, each also joined to a
// few core words: partial chains that wander through the clique weigh
// little, so the best-first search holds them by the thousand before it
// reaches the heavier chains.
std::vector<Pair> floodPairs(std::mt19937& random, int core, int clique, const std::vector<double>& frequencies,
                             const std::vector<double>& light, bool directed) {
  std::uniform_int_distribution<std::size_t> pickLight(0, light.size() - 1);
  std::uniform_int_distribution<std::size_t> pickFrequency(0, frequencies.size() - 1);
  std::uniform_int_distribution<int> coreWord(1, core);
  std::vector<Pair> pairs = relaymaptest::randomPairs(random, core, 2 * core + static_cast<int>(random() % (2 * core)),
                                                      frequencies, directed);
  for (int a = core + 1; a <= core + clique; ++a) {
    for (int b = a + 1; b <= core + clique; ++b) {
      pairs.push_back(Pair{a, b, light[pickLight(random)]});
      if (directed) pairs.push_back(Pair{b, a, light[pickLight(random)]});
    }
    for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k) {
      pairs.push_back(Pair{a, coreWord(random), frequencies[pickFrequency(random)]});
    }
  }
  return pairs;
}

struct Listed {
  std::vector<RelaymapPath> paths;
  PathSearcher::Listing listing;
  bool outgrew;
};

Listed searchWith(const RelaymapGraph& graph, int seed, int target, PathSearcher::Strategy strategy,
                  std::uint64_t bound, int count, int links, double weight) {
  PathSearcher searcher(seed, target, &graph);
  searcher.setStrategy(strategy);
  searcher.setMemoryBound(bound);
  try {
    searcher.search(count, links, weight);
  } catch (const search_bound_error&) {
    return Listed{{}, searcher.listing(), true};
  }
  return Listed{searcher.getPaths(), searcher.listing(), false};
}

void checkSameList(const std::vector<RelaymapPath>& got, const std::vector<RelaymapPath>& expected) {
  BOOST_REQUIRE_EQUAL(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    BOOST_CHECK_EQUAL(got[i].toString(" "), expected[i].toString(" "));
    BOOST_CHECK_EQUAL(got[i].getWeight(), expected[i].getWeight());
  }
}

// Whether two neighbouring chains differ in weight only in the last digits,
// as chains whose links weigh the same but are summed in another order do.
bool nearlyTied(const std::vector<RelaymapPath>& paths) {
  for (std::size_t i = 1; i < paths.size(); ++i) {
    const double a = paths[i - 1].getWeight();
    const double b = paths[i].getWeight();
    if (a != b && std::fabs(a - b) < 1e-12 * b) return true;
  }
  return false;
}

// The chains of `paths` grouped by weight, up to the weights that lie within
// rounding of the last weight of either list: there the heap's choice
// between equal priorities decides which chains get in.
std::vector<std::pair<double, std::vector<std::vector<int>>>> groupsBelowTheLast(
    const std::vector<RelaymapPath>& paths, const std::vector<RelaymapPath>& others) {
  if (paths.empty() || others.empty()) return groups(paths);
  const double last = std::min(paths.back().getWeight(), others.back().getWeight());
  std::vector<RelaymapPath> below;
  for (const RelaymapPath& path : paths) {
    if (path.getWeight() < last * (1.0 - 1e-12)) below.push_back(path);
  }
  return groups(below);
}

// A list against the plain search's: to the byte, or where chains of equal
// weight come in the search's own order, the same chains of the same weights
// but for the last weight.
void checkAsThePlainSearch(const std::vector<RelaymapPath>& paths, PathSearcher::Listing listing,
                           const std::vector<RelaymapPath>& plain) {
  if (listing == PathSearcher::Listing::DeviationOrder || listing == PathSearcher::Listing::CutOrder) {
    BOOST_CHECK(groupsBelowTheLast(paths, plain) == groupsBelowTheLast(plain, paths));
  } else {
    checkSameList(paths, plain);
  }
}

struct FloodCase {
  const char* what;
  std::vector<double> frequencies;  // of the core's pairs
  std::vector<double> light;        // of the clique's pairs
  int links;                        // the link limit; 0: 20 links and weight 20.0
};

// Bounds that give the cut search little work: all of it, or only its
// passes, or none of them run out.
const std::uint64_t kSmallBounds[] = {384u << 10, 1u << 20, 4u << 20};

const FloodCase kFloodCases[] = {
    {"weights that seldom tie", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}, {41, 43, 47, 53, 59, 61, 67, 71}, 6},
    {"the weight bound", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}, {41, 43, 47, 53, 59, 61, 67, 71}, 0},
    {"many equal weights", {1, 2, 4}, {32}, 5},
    // The weights of 3, 10 and 18 summed in another order differ in the last
    // bit: chains of the same links come out as different weights.
    {"weights that tie in one summation order only", {3, 10, 18, 3, 10, 18, 11, 14}, {40, 41}, 6},
};

// The seed (w0) next to a hub (w2) that is joined to every core word by a
// light link, the target (w1) joined to every core word: the lightest route
// of nearly every core word to the target runs back through the hub, so
// once a chain holds the hub, the way on from any later word has to leave
// that route at once, and the estimates of all such ways lie far below
// their weights.
std::vector<Pair> hubPairs(std::mt19937& random, int core, const std::vector<double>& frequencies) {
  std::uniform_int_distribution<std::size_t> pickFrequency(0, frequencies.size() - 1);
  std::vector<Pair> pairs = {{1, 3, 50}};
  for (int w = 4; w < 4 + core; ++w) {
    pairs.push_back(Pair{3, w, 40});
    pairs.push_back(Pair{w, 2, 2.0 + 0.75 * (w - 4) + frequencies[pickFrequency(random)] / 64});
  }
  std::uniform_int_distribution<int> coreWord(4, 3 + core);
  for (int k = 0; k < 2 * core; ++k) {
    const int a = coreWord(random);
    const int b = coreWord(random);
    if (a != b) pairs.push_back(Pair{a, b, frequencies[pickFrequency(random)]});
  }
  return pairs;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(DeviationSearching)

// Random networks built to flood, under each case's limits: the deviation
// search alone, and the cut search first under bounds so small that its work
// runs out early, list what the plain search lists under a bound that holds
// everything: to the byte wherever their list is the plain search's;
// otherwise, where chains of equal weight come in their own order, the same
// chains of the same weights, but for the last weight: chains within
// rounding of it come in or stay out as the heap takes them. Under the small
// bounds a long list of long chains may not fit at all.
BOOST_AUTO_TEST_CASE(ListsWhatThePlainSearchListsWhereItFloods) {
  std::mt19937 random(3939);
  std::map<PathSearcher::Listing, int> deviationListings;
  std::map<PathSearcher::Listing, int> smallBoundListings;
  int nearTies = 0;
  int outgrew = 0;
  for (const FloodCase& flood : kFloodCases) {
    for (int round = 0; round < 100; ++round) {
      const int core = 6 + static_cast<int>(random() % 14);
      const int clique = 6 + static_cast<int>(random() % 4);
      const auto graph =
          makeGraph(core + clique, floodPairs(random, core, clique, flood.frequencies, flood.light, round % 4 == 3));
      const int seed = static_cast<int>(random() % static_cast<unsigned>(core));
      const int target = static_cast<int>(random() % static_cast<unsigned>(core));
      const int count = 1 + static_cast<int>(random() % 60);
      const int links = flood.links > 0 ? flood.links : 20;
      const double weight = flood.links > 0 ? DBL_MAX : 20.0;
      BOOST_TEST_CONTEXT(flood.what << ", round " << round) {
        const Listed plain = searchWith(*graph, seed, target, PathSearcher::Strategy::PlainFirst,
                                        PathSearcher::defaultMemoryBound(), count, links, weight);
        BOOST_REQUIRE(plain.listing == PathSearcher::Listing::Plain);
        nearTies += nearlyTied(plain.paths);
        const Listed deviation = searchWith(*graph, seed, target, PathSearcher::Strategy::DeviationOnly,
                                            PathSearcher::defaultMemoryBound(), count, links, weight);
        const std::uint64_t smallBound = kSmallBounds[static_cast<std::size_t>(round) % 3];
        const Listed small =
            searchWith(*graph, seed, target, PathSearcher::Strategy::CutFirst, smallBound, count, links, weight);
        ++deviationListings[deviation.listing];
        ++smallBoundListings[small.listing];
        BOOST_CHECK(!deviation.outgrew);
        if (small.outgrew) {
          ++outgrew;
          continue;
        }
        for (const Listed* listed : {&deviation, &small}) checkAsThePlainSearch(listed->paths, listed->listing, plain.paths);
      }
    }
  }
  // Both of the deviation search's outcomes, and under the small bound the
  // deviation search's list, the plain search after it (where chains tie)
  // and the fallbacks beyond that, were all reached; some lists held chains
  // of the same links summed in another order.
  BOOST_CHECK_GT(deviationListings[PathSearcher::Listing::Deviation], 200);
  BOOST_CHECK_GT(deviationListings[PathSearcher::Listing::DeviationOrder], 40);
  BOOST_CHECK_GT(smallBoundListings[PathSearcher::Listing::Deviation], 60);
  BOOST_CHECK_GT(smallBoundListings[PathSearcher::Listing::Cut], 100);
  BOOST_CHECK_GT(smallBoundListings[PathSearcher::Listing::Plain], 30);
  BOOST_CHECK_GT(smallBoundListings[PathSearcher::Listing::DeviationOrder], 10);
  BOOST_CHECK_LT(outgrew, 10);
  BOOST_CHECK_GT(nearTies, 5);
  BOOST_TEST_MESSAGE("deviation search: fixed " << deviationListings[PathSearcher::Listing::Deviation]
                                                << ", own order " << deviationListings[PathSearcher::Listing::DeviationOrder]
                                                << "; small bound: cut " << smallBoundListings[PathSearcher::Listing::Cut]
                                                << ", deviation "
                                                << smallBoundListings[PathSearcher::Listing::Deviation] << ", plain "
                                                << smallBoundListings[PathSearcher::Listing::Plain] << ", cut order "
                                                << smallBoundListings[PathSearcher::Listing::CutOrder]
                                                << ", deviation order "
                                                << smallBoundListings[PathSearcher::Listing::DeviationOrder]
                                                << ", outgrew " << outgrew << "; near ties " << nearTies);
}

// Three routes from s to t whose links have the frequencies 3, 10 and 18 in
// other orders: summed from s, as the chains are weighed, they come out as
// three weights one or two units of the last bit apart, in the order b, c,
// a; summed from t, as a shortest-path run from the target sums them, c
// would come first and a and b would tie. The two lightest are b and c.
BOOST_AUTO_TEST_CASE(ChainsOfTheSameLinksInAnotherOrderAreWeighedFromTheSeed) {
  // Words: 1 s, 2 t, then route r: x 3 + 2r, y 4 + 2r.
  const double orders[3][3] = {{3, 10, 18}, {3, 18, 10}, {10, 18, 3}};
  std::vector<Pair> pairs;
  for (int r = 0; r < 3; ++r) {
    pairs.push_back(Pair{1, 3 + 2 * r, orders[r][0]});
    pairs.push_back(Pair{3 + 2 * r, 4 + 2 * r, orders[r][1]});
    pairs.push_back(Pair{4 + 2 * r, 2, orders[r][2]});
  }
  const auto graph = makeGraph(8, pairs);
  const Listed plain =
      searchWith(*graph, 0, 1, PathSearcher::Strategy::PlainFirst, PathSearcher::defaultMemoryBound(), 2, 6, DBL_MAX);
  BOOST_REQUIRE_EQUAL(plain.paths.size(), 2u);
  BOOST_CHECK_EQUAL(plain.paths[0].toString(" "), "w0 w4 w5 w1");
  BOOST_CHECK_EQUAL(plain.paths[1].toString(" "), "w0 w6 w7 w1");
  BOOST_CHECK(plain.paths[0].getWeight() < plain.paths[1].getWeight());
  BOOST_CHECK_LT(plain.paths[1].getWeight() - plain.paths[0].getWeight(), 1e-15);
  const Listed deviation =
      searchWith(*graph, 0, 1, PathSearcher::Strategy::DeviationOnly, PathSearcher::defaultMemoryBound(), 2, 6, DBL_MAX);
  BOOST_CHECK(deviation.listing == PathSearcher::Listing::Deviation);
  checkSameList(deviation.paths, plain.paths);
}

// Four routes of equal weight, whose middle words the word-tag file lists
// in the order a2, a0, a3, a1. Under a bound too small for the best-first
// searches' first block of partial chains, only the deviation search fits:
// it lists the chains, equal weights in the order of their words in the
// network.
BOOST_AUTO_TEST_CASE(WhereOnlyTheDeviationSearchFitsEqualWeightsComeInTheOrderOfTheirWords) {
  // s 1, t 2, c 3, a 4, d 5, b 6.
  const auto fan = makeGraph(relaymaptest::wtgText({"s", "t", "c", "a", "d", "b"}),
                             relaymaptest::ptgText({{1, 4, 2}, {1, 6, 2}, {1, 3, 2}, {1, 5, 2}, {4, 2, 2},
                                                    {6, 2, 2}, {3, 2, 2}, {5, 2, 2}, {1, 2, 0.25}}));
  for (PathSearcher::Strategy strategy : {PathSearcher::Strategy::CutFirst, PathSearcher::Strategy::PlainFirst}) {
    const Listed listed = searchWith(*fan, 0, 1, strategy, 64u << 10, 2, 20, 20.0);
    BOOST_CHECK(listed.listing == PathSearcher::Listing::DeviationOrder);
    std::vector<std::string> chains;
    for (const RelaymapPath& path : listed.paths) chains.push_back(path.toString(""));
    const std::vector<std::string> expected = {"sct", "sat", "sdt", "sbt"};
    BOOST_CHECK_EQUAL_COLLECTIONS(chains.begin(), chains.end(), expected.begin(), expected.end());
  }
}

// Networks built so that the deviation search searches far more ways on than
// it lists chains: a light clique beside the chains, whose partial chains
// the best-first searches hold by the thousand, and a target that only a hub
// reaches lightly. Under a bound so small that the cut search soon gives up,
// and under one that holds everything, the search lists what the plain search
// lists; where no two chains weigh the same, no best-first search follows
// the deviation search.
BOOST_AUTO_TEST_CASE(ManyWaysOnFewChains) {
  struct Shape {
    const char* what;
    bool hub;
    int links;
  };
  const Shape shapes[] = {{"light clique", false, 6}, {"hub before the target", true, 8}, {"hub, weight bound", true, 0}};
  const std::vector<double> frequencies = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  const std::vector<double> light = {41, 43, 47, 53, 59, 61, 67, 71};
  const std::vector<double> manyFrequencies = {2.5, 3.25, 5.125, 7.0625, 11.5, 13.75, 17.375, 19.0625, 2.75, 3.5,
                                               5.875, 7.8125, 11.25, 13.125, 17.9375, 19.6875, 6.5, 9.25, 4.125, 8.0625};
  std::mt19937 random(4646);
  std::uint64_t searches = 0;
  std::size_t chains = 0;
  int untied = 0;
  for (const Shape& shape : shapes) {
    for (int round = 0; round < 12; ++round) {
      const int core = 12 + static_cast<int>(random() % 12);
      const int clique = 8;
      const auto graph = shape.hub ? makeGraph(core + 3, hubPairs(random, core, manyFrequencies))
                                   : makeGraph(core + clique, floodPairs(random, core, clique, frequencies, light, false));
      const int seed = 0;
      const int target = 1;
      const int count = 5 + static_cast<int>(random() % 40);
      const int links = shape.links > 0 ? shape.links : 20;
      const double weight = shape.links > 0 ? DBL_MAX : 20.0;
      BOOST_TEST_CONTEXT(shape.what << ", round " << round) {
        const Listed plain = searchWith(*graph, seed, target, PathSearcher::Strategy::PlainFirst,
                                        PathSearcher::defaultMemoryBound(), count, links, weight);
        BOOST_REQUIRE(plain.listing == PathSearcher::Listing::Plain);
        bool tied = false;
        for (std::size_t i = 1; i < plain.paths.size(); ++i) {
          tied = tied || plain.paths[i].getWeight() == plain.paths[i - 1].getWeight();
        }
        untied += !tied;
        // The default bound follows the memory the machine has free: taken once.
        const std::uint64_t roomy = PathSearcher::defaultMemoryBound();
        for (std::uint64_t bound : {std::uint64_t(256) << 10, roomy}) {
          PathSearcher searcher(seed, target, graph.get());
          searcher.setMemoryBound(bound);
          searcher.search(count, links, weight);
          // Only where the plain search outgrew the small bound, in an order of its own.
          if (bound == roomy) checkSameList(searcher.getPaths(), plain.paths);
          checkAsThePlainSearch(searcher.getPaths(), searcher.listing(), plain.paths);
          if (!tied) {
            BOOST_CHECK(searcher.listing() == PathSearcher::Listing::Cut ||
                        searcher.listing() == PathSearcher::Listing::Deviation);
          }
          if (searcher.listing() == PathSearcher::Listing::Deviation) {
            searches += searcher.deviationWaySearches();
            chains += plain.paths.size();
          }
        }
      }
    }
  }
  BOOST_TEST_MESSAGE("ways searched " << searches << " for " << chains << " chains; untied lists " << untied);
  BOOST_CHECK_GT(untied, 20);
  BOOST_CHECK_GT(searches, chains);
}

// Square grids of words, each joined to its right and lower neighbour with
// frequency 2: every shortest chain between opposite corners has the same
// weight, all of them tie with the 40th. The search lists them in the plain
// search's order, and the deviation search on its own lists the same chains
// word by word. (The grids up to 12 by 12, 705,432 chains, are timed in
// bench/relaymap-grid.sh.)
BOOST_AUTO_TEST_CASE(GridsListInThePlainSearchsOrder) {
  for (int n : {8, 9}) {
    std::vector<Pair> pairs;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const int id = r * n + c + 1;
        if (c + 1 < n) pairs.push_back(Pair{id, id + 1, 2});
        if (r + 1 < n) pairs.push_back(Pair{id, id + n, 2});
      }
    }
    const auto graph = makeGraph(n * n, pairs);
    BOOST_TEST_CONTEXT(n << " by " << n) {
      const int links = 2 * n - 2;
      const Listed plain = searchWith(*graph, 0, n * n - 1, PathSearcher::Strategy::PlainFirst,
                                      PathSearcher::defaultMemoryBound(), 40, links, DBL_MAX);
      const Listed cutFirst = searchWith(*graph, 0, n * n - 1, PathSearcher::Strategy::CutFirst,
                                         PathSearcher::defaultMemoryBound(), 40, links, DBL_MAX);
      BOOST_CHECK(cutFirst.listing == PathSearcher::Listing::Plain);
      checkSameList(cutFirst.paths, plain.paths);
      if (n == 8) {
        const Listed deviation = searchWith(*graph, 0, n * n - 1, PathSearcher::Strategy::DeviationOnly,
                                            PathSearcher::defaultMemoryBound(), 40, links, DBL_MAX);
        BOOST_CHECK(deviation.listing == PathSearcher::Listing::DeviationOrder);
        BOOST_CHECK(groups(deviation.paths) == groups(plain.paths));
        std::vector<std::vector<int>> words;
        for (const RelaymapPath& path : deviation.paths) {
          words.emplace_back();
          for (std::size_t i = 0; i < path.size(); ++i) words.back().push_back(path.id(i));
        }
        BOOST_CHECK(std::is_sorted(words.begin(), words.end()));
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
