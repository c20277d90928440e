#include <boost/test/unit_test.hpp>

#include <cfloat>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "NetworkText.h"
#include "relaymap/engine/DetourTables.h"
#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/PathSearcher.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/RelaymapPath.h"

using relaymaptest::makeGraph;
using relaymaptest::Pair;

namespace wayonruns {

// Networks in which a chain's way on from nearly every word looks as light as
// the chain itself but leads nowhere or only to chains too heavy to be
// listed. The chains run from the seed s (w0) through a hub x (w2) and then
// through `width` corridors of `layers` words each, a word joined to the
// next word of its corridor and one in six also to one of another corridor,
// the last words to the target t (w1). Beside the chains lie light cliques,
// in one of two ways:
// - a trap: x is joined lightly to t and, through a tail of light links, to
//   a clique to which every corridor word is joined, all of it leading only
//   towards x (the network is directed). The lightest route of every
//   corridor word to t runs through the trap and x, far lighter than its way
//   along the corridor: every chain leaves the target's shortest-path tree
//   at x, and the way on from any later word has an estimate far below its
//   weight. Distances to t without x see through it: the deviation search
//   then searches about one way on per chain.
// - pockets: every corridor word has a clique of its own, joined to it
//   alone. The way on into its pocket looks as light as the chain itself,
//   but leads nowhere, and the deviation search searches it from most words
//   of the chains it takes: five and more ways on per chain it lists.
// The best-first searches walk the cliques from every corridor word.
struct Shape {
  const char* what;
  int layers;
  int width;
  int tail;    // the trap's tail; 0: no trap, but pockets
  int clique;  // the trap's clique, or each pocket's
  bool directed;
  int links;  // the link limit; 0: 20 links and weight 20.0
};

const Shape kShapes[] = {
    {"trap", 10, 4, 2, 5, true, 16},
    {"trap, weight bound", 12, 4, 1, 4, true, 0},
    {"pockets", 8, 2, 0, 2, false, 16},
    {"pockets, weight bound", 12, 2, 0, 2, false, 0},
    {"pockets, directed", 12, 3, 0, 2, true, 20},
    {"pockets, directed, weight bound", 10, 2, 0, 2, true, 0},
};

int wordCount(const Shape& shape) {
  const int corridors = shape.layers * shape.width;
  return 3 + corridors + (shape.tail > 0 ? shape.tail + shape.clique : corridors * shape.clique);
}

std::vector<Pair> corridorPairs(std::mt19937& random, const Shape& shape) {
  // Frequencies of many values, so that chains seldom weigh the same.
  std::uniform_real_distribution<double> moderate(2.0, 40.0);
  std::uniform_real_distribution<double> light(40.0, 80.0);
  std::uniform_int_distribution<int> pickWidth(0, shape.width - 1);
  std::uniform_int_distribution<int> pickClique(0, shape.clique - 1);
  const int s = 1;
  const int t = 2;
  const int x = 3;
  const auto corridor = [&shape](int layer, int k) { return 4 + layer * shape.width + k; };
  int next = corridor(shape.layers, 0);
  // A link from `a` to `b`; in a directed network from `b` to `a` as well
  // where `both`.
  std::vector<Pair> pairs;
  const auto join = [&](int a, int b, double frequency, bool both) {
    pairs.push_back(Pair{a, b, frequency});
    if (shape.directed && both) pairs.push_back(Pair{b, a, frequency});
  };
  // A clique of new words, each joined to `to`; returns its first word.
  const auto clique = [&](int to, bool both) {
    const int first = next;
    next += shape.clique;
    for (int a = first; a < next; ++a) {
      join(a, to, light(random), both);
      for (int b = a + 1; b < next; ++b) join(a, b, light(random), true);
    }
    return first;
  };
  join(s, x, 50, false);
  int trap = 0;
  if (shape.tail > 0) {
    join(x, t, 20, false);
    int end = x;
    for (int i = 0; i < shape.tail; ++i, ++next) {
      join(next, end, light(random), false);
      end = next;
    }
    trap = clique(end, false);
  }
  for (int layer = 0; layer < shape.layers; ++layer) {
    for (int k = 0; k < shape.width; ++k) {
      const int word = corridor(layer, k);
      if (layer == 0) join(x, word, moderate(random), false);
      if (layer + 1 == shape.layers) {
        join(word, t, moderate(random), false);
      } else {
        join(word, corridor(layer + 1, k), moderate(random), false);
        if (random() % 6 == 0) {
          join(word, corridor(layer + 1, (k + 1 + pickWidth(random)) % shape.width), moderate(random), false);
        }
      }
      if (shape.tail > 0) {
        join(word, trap + pickClique(random), 10, false);
      } else {
        clique(word, true);
      }
    }
  }
  return pairs;
}

struct Searched {
  std::vector<RelaymapPath> paths;
  PathSearcher::Listing listing;
  std::uint64_t waySearches;
};

Searched searchFor(const RelaymapGraph& graph, PathSearcher::Strategy strategy, std::uint64_t bound, int count,
                   int links, double weight) {
  PathSearcher searcher(0, 1, &graph);
  searcher.setStrategy(strategy);
  searcher.setMemoryBound(bound);
  searcher.search(count, links, weight);
  return Searched{searcher.getPaths(), searcher.listing(), searcher.deviationWaySearches()};
}

bool anyTie(const std::vector<RelaymapPath>& paths) {
  for (std::size_t i = 1; i < paths.size(); ++i) {
    if (paths[i].getWeight() == paths[i - 1].getWeight()) return true;
  }
  return false;
}

// A directed network of a hub and dense layers: s (w0) -> x (w2) -> t (w1)
// lightly, and from x `layers` layers of `width` words each, every word
// joined to every word of the next layer, the last layer to t. Every layer
// word is also joined to a word that leads only back to x, so that x lies on
// the lightest route of every word to t: the deviation search steers its
// runs by distances without x, and each word's many links get an order of
// their own by them.
std::vector<Pair> denseLayerPairs(int layers, int width) {
  std::mt19937 random(51);
  std::uniform_real_distribution<double> moderate(2.0, 40.0);
  const int s = 1;
  const int t = 2;
  const int x = 3;
  const int back = 4;
  const auto word = [width](int layer, int k) { return 5 + layer * width + k; };
  std::vector<Pair> pairs = {{s, x, 50}, {x, t, 20}, {back, x, 60}};
  for (int layer = 0; layer < layers; ++layer) {
    for (int k = 0; k < width; ++k) {
      if (layer == 0) pairs.push_back(Pair{x, word(layer, k), moderate(random)});
      if (layer + 1 == layers) {
        pairs.push_back(Pair{word(layer, k), t, moderate(random)});
      } else {
        for (int j = 0; j < width; ++j) pairs.push_back(Pair{word(layer, k), word(layer + 1, j), moderate(random)});
      }
      pairs.push_back(Pair{word(layer, k), back, 10});
    }
  }
  return pairs;
}

}  // namespace wayonruns

BOOST_AUTO_TEST_SUITE(WayOnRuns)

// The search, under a bound so small that the cut search soon gives up and
// under one that holds everything, and the deviation search on its own list
// what the plain search lists, to the byte. Where no two chains weigh the
// same, no best-first search follows the deviation search; on its own it
// searched at least five ways on for every chain it listed beside pockets,
// and at most two beside a trap.
BOOST_AUTO_TEST_CASE(ChainsThatLeaveTheTargetsTreeEarly) {
  using namespace wayonruns;
  for (const Shape& shape : kShapes) {
    std::mt19937 random(4747 + static_cast<unsigned>(&shape - kShapes));
    std::uint64_t searches = 0;
    std::size_t chains = 0;
    int untied = 0;
    for (int round = 0; round < 6; ++round) {
      const int words = wordCount(shape);
      const auto graph = makeGraph(words, corridorPairs(random, shape), shape.directed ? 0 : 1);
      const int count = 3 + static_cast<int>(random() % 10);
      const int links = shape.links > 0 ? shape.links : 20;
      const double weight = shape.links > 0 ? DBL_MAX : 20.0;
      BOOST_TEST_CONTEXT(shape.what << ", round " << round) {
        const Searched plain = searchFor(*graph, PathSearcher::Strategy::PlainFirst,
                                         PathSearcher::defaultMemoryBound(), count, links, weight);
        BOOST_REQUIRE(plain.listing == PathSearcher::Listing::Plain);
        const bool tied = anyTie(plain.paths);
        untied += !tied;
        const std::uint64_t small = std::uint64_t(256) << 10;
        for (const auto& run : {std::make_pair(PathSearcher::Strategy::CutFirst, small),
                                std::make_pair(PathSearcher::Strategy::CutFirst, PathSearcher::defaultMemoryBound()),
                                std::make_pair(PathSearcher::Strategy::DeviationOnly, small)}) {
          const Searched listed = searchFor(*graph, run.first, run.second, count, links, weight);
          BOOST_REQUIRE_EQUAL(listed.paths.size(), plain.paths.size());
          for (std::size_t i = 0; i < listed.paths.size(); ++i) {
            BOOST_CHECK_EQUAL(listed.paths[i].toString(" "), plain.paths[i].toString(" "));
            BOOST_CHECK_EQUAL(listed.paths[i].getWeight(), plain.paths[i].getWeight());
          }
          if (tied) continue;
          BOOST_CHECK(listed.listing == PathSearcher::Listing::Cut ||
                      listed.listing == PathSearcher::Listing::Deviation);
          if (run.first == PathSearcher::Strategy::DeviationOnly) {
            BOOST_CHECK(listed.listing == PathSearcher::Listing::Deviation);
            searches += listed.waySearches;
            chains += listed.paths.size();
          }
        }
      }
    }
    BOOST_TEST_MESSAGE(shape.what << ": ways searched " << searches << " for " << chains << " chains, untied lists "
                                  << untied);
    BOOST_CHECK_GE(untied, 3);
    if (shape.tail > 0) {
      BOOST_CHECK_LE(searches, 2 * chains);
    } else {
      BOOST_CHECK_GE(searches, 5 * chains);
    }
  }
}

// The detour tables' link orders stay within the room the tables are given,
// and a word's links come in the same order whether the order is kept or
// made anew.
BOOST_AUTO_TEST_CASE(DetourTablesKeepWithinTheirRoom) {
  using namespace wayonruns;
  const int layers = 8;
  const int width = 40;
  const auto graph = makeGraph(5 + layers * width, denseLayerPairs(layers, width), 0);
  const DistanceTable distances(graph.get(), 1);
  const std::vector<int> beginning = {0, 2};
  DetourTables roomy(*graph, distances);
  DetourTables::Table* all = roomy.without(beginning, 2, std::uint64_t(1) << 30);
  BOOST_REQUIRE(all != nullptr);
  for (const std::uint64_t room : {std::uint64_t(8) << 10, std::uint64_t(24) << 10, std::uint64_t(64) << 10}) {
    BOOST_TEST_CONTEXT("room " << room) {
      DetourTables tables(*graph, distances);
      DetourTables::Table* table = tables.without(beginning, 2, room);
      BOOST_REQUIRE(table != nullptr);
      for (int round = 0; round < 2; ++round) {
        for (int v = 0; v < graph->vertexCount(); ++v) {
          const RelaymapGraph::EdgeRange got = table->outEdges(v);
          const RelaymapGraph::EdgeRange want = all->outEdges(v);
          BOOST_REQUIRE_EQUAL(got.size(), want.size());
          for (std::size_t i = 0; i < got.size(); ++i) {
            BOOST_CHECK_EQUAL(got.begin()[i].neighbour, want.begin()[i].neighbour);
          }
          BOOST_CHECK_LE(tables.bytes(), room);
        }
      }
      // A smaller room later: the tables made go.
      BOOST_CHECK(tables.without(beginning, 2, 4096) == nullptr);
      BOOST_CHECK_LE(tables.bytes(), 4096u);
    }
  }
  // Released, the tables hold nothing and none is made until reopened.
  DetourTables tables(*graph, distances);
  BOOST_REQUIRE(tables.without(beginning, 2, std::uint64_t(1) << 20) != nullptr);
  BOOST_CHECK_GT(tables.bytes(), 0u);
  tables.release();
  BOOST_CHECK_EQUAL(tables.bytes(), 0u);
  BOOST_CHECK(tables.without(beginning, 2, std::uint64_t(1) << 20) == nullptr);
  BOOST_CHECK_EQUAL(tables.bytes(), 0u);
  tables.reopen();
  DetourTables::Table* again = tables.without(beginning, 2, std::uint64_t(1) << 20);
  BOOST_REQUIRE(again != nullptr);
  BOOST_CHECK_EQUAL(again->outEdges(5).begin()->neighbour, all->outEdges(5).begin()->neighbour);
}

// A bound that holds the deviation search's chains, but not with every
// word's links ordered by the detour tables as well: the tables keep within
// their share, and the search lists what the plain search lists, with a
// run or two per chain.
BOOST_AUTO_TEST_CASE(DetourTablesNeverEndASearch) {
  using namespace wayonruns;
  const int layers = 8;
  const int width = 40;
  const auto graph = makeGraph(5 + layers * width, denseLayerPairs(layers, width), 0);
  const int count = 20;
  const Searched plain = searchFor(*graph, PathSearcher::Strategy::PlainFirst, PathSearcher::defaultMemoryBound(),
                                   count, 16, DBL_MAX);
  BOOST_REQUIRE_EQUAL(plain.paths.size(), static_cast<std::size_t>(count));
  for (const std::uint64_t kilobytes : {74, 84, 93, 110}) {
    BOOST_TEST_CONTEXT("bound " << kilobytes << " KB") {
      Searched listed;
      BOOST_REQUIRE_NO_THROW(listed = searchFor(*graph, PathSearcher::Strategy::DeviationOnly, kilobytes << 10,
                                                count, 16, DBL_MAX));
      BOOST_REQUIRE_EQUAL(listed.paths.size(), plain.paths.size());
      for (std::size_t i = 0; i < listed.paths.size(); ++i) {
        BOOST_CHECK_EQUAL(listed.paths[i].toString(" "), plain.paths[i].toString(" "));
        BOOST_CHECK_EQUAL(listed.paths[i].getWeight(), plain.paths[i].getWeight());
      }
      BOOST_CHECK_LE(listed.waySearches, 2u * listed.paths.size());
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
