#include <boost/test/unit_test.hpp>

#include <cfloat>
#include <string>
#include <vector>

#include "NetworkText.h"
#include "relaymap/engine/ChainEstimates.h"
#include "relaymap/engine/ChainRanking.h"
#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/PathSearcher.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/WorkBudget.h"

using relaymaptest::makeGraph;
using relaymaptest::Pair;

namespace {

// s 1, t 2, then the middle words a 3, b 4, c 5, d 6, e 7: s - x - t for
// each, with the pair frequencies below, and a longer route s - a - b - t.
// Weights: s a t 1.0, s b t 0.5, s c t 1.5, s d t 1.0 (as s a t), s e t 2.0,
// s a b t 0.875.
std::unique_ptr<RelaymapGraph> fan() {
  return makeGraph(relaymaptest::wtgText({"s", "t", "a", "b", "c", "d", "e"}),
                   relaymaptest::ptgText({{1, 3, 2}, {3, 2, 2}, {1, 4, 4}, {4, 2, 4}, {1, 5, 1}, {5, 2, 2},
                                          {1, 6, 2}, {6, 2, 2}, {1, 7, 1}, {7, 2, 1}, {3, 4, 8}}));
}

std::vector<FoundChain> chainsOf(const RelaymapGraph& graph, const DistanceTable& table,
                                 const std::vector<std::string>& words) {
  std::vector<FoundChain> chains;
  for (const std::string& text : words) {
    std::vector<int> vertices;
    for (char c : text) vertices.push_back(graph.indexOf(std::string(1, c)));
    const ChainEstimates estimates(graph, table, vertices);
    chains.push_back(FoundChain{vertices, RelaymapPath(&graph, vertices), estimates.distance(estimates.links()),
                                estimates.key()});
  }
  return chains;
}

struct RankingCase {
  const char* what;
  std::vector<std::string> chains;  // as the deviation search hands them over
  std::uint32_t wanted;
  bool fixed;
  std::vector<std::string> listed;  // in list order
};

const RankingCase kRankingCases[] = {
    {"weights that differ", {"sct", "sbt", "sat"}, 2, true, {"sbt", "sat"}},
    {"all chains, weights that differ", {"sct", "sbt", "sabt"}, 0, true, {"sbt", "sabt", "sct"}},
    {"a heavier chain after the wanted ones stays out", {"sbt", "sat", "sabt", "sct"}, 2, true, {"sbt", "sabt"}},
    // Two chains of one weight both listed: the heap orders them; in the
    // ranking's own order they come word by word.
    {"equal weights both listed", {"sdt", "sbt", "sat"}, 3, false, {"sbt", "sat", "sdt"}},
    {"equal weights, all chains", {"set", "sdt", "sat", "sbt"}, 0, false, {"sbt", "sat", "sdt", "set"}},
    // The wanted-th and the next chain share a key: either could tighten.
    {"a tie at the wanted-th chain", {"sdt", "sat", "sbt"}, 2, false, {"sbt", "sat", "sdt"}},
    {"a tie below a heavier wanted-th chain", {"sdt", "sat", "sbt", "sct"}, 4, false, {"sbt", "sat", "sdt", "sct"}},
    {"a tie beyond the wanted chains", {"sdt", "sat", "sbt", "sct"}, 1, true, {"sbt"}},
};

}  // namespace

BOOST_AUTO_TEST_SUITE(ChainRankings)

// Each case: the list and whether it is fixed, and with stopAtTie no list
// where it is not. With stopAtTie the ranking also stops, as not fixed, when
// its budget is one unit short of its work, and not when it is just enough.
BOOST_AUTO_TEST_CASE(FixedAgainstTied) {
  const auto graph = fan();
  const DistanceTable table(graph.get(), graph->indexOf("t"));
  const ChainRanking ranking(*graph, table);
  for (const RankingCase& c : kRankingCases) {
    BOOST_TEST_CONTEXT(c.what) {
      const std::vector<FoundChain> chains = chainsOf(*graph, table, c.chains);
      bool fixed = !c.fixed;
      WorkBudget unlimited = WorkBudget::unlimited();
      const std::vector<std::size_t> listed = ranking.rank(chains, c.wanted, false, unlimited, fixed);
      BOOST_CHECK_EQUAL(fixed, c.fixed);
      std::vector<std::string> texts;
      for (std::size_t i : listed) texts.push_back(chains[i].path.toString(""));
      BOOST_CHECK_EQUAL_COLLECTIONS(texts.begin(), texts.end(), c.listed.begin(), c.listed.end());
      WorkBudget counted = WorkBudget::unlimited();
      const std::vector<std::size_t> stopped = ranking.rank(chains, c.wanted, true, counted, fixed);
      BOOST_CHECK_EQUAL(fixed, c.fixed);
      BOOST_CHECK_EQUAL(stopped.size(), c.fixed ? listed.size() : 0u);
      const std::uint64_t units = WorkBudget::unlimited().unitsLeft() - counted.unitsLeft();
      BOOST_CHECK_GE(units, 2 * WorkBudget::kStep * chains.size());
      // Without stopAtTie the ranking never stops, whatever its budget.
      WorkBudget none(0);
      BOOST_CHECK_EQUAL(ranking.rank(chains, c.wanted, false, none, fixed).size(), listed.size());
      BOOST_CHECK_EQUAL(fixed, c.fixed);
      if (c.fixed) {
        WorkBudget enough(units);
        BOOST_CHECK_EQUAL(ranking.rank(chains, c.wanted, true, enough, fixed).size(), listed.size());
        BOOST_CHECK(fixed);
        BOOST_CHECK_EQUAL(enough.unitsLeft(), 0u);
        WorkBudget oneShort(units - 1);
        BOOST_CHECK(ranking.rank(chains, c.wanted, true, oneShort, fixed).empty());
        BOOST_CHECK(!fixed);
      }
    }
  }
}

// A network where a partial chain enters the heap at exactly the priority of
// the chain that tightens the bound, off the way to every chain accepted by
// then: whichever order the heap takes, the plain search lists three chains.
// The ranking's own order lists the same three, equal weights word by word,
// and not s d e f g h t as a fourth.
BOOST_AUTO_TEST_CASE(TheOwnOrderListsNoChainThatNoHeapOrderLists) {
  // The frequencies written out in full: 10 / 3 and 10 / 7 as doubles.
  const auto graph = makeGraph(relaymaptest::wtgText({"s", "t", "h", "a", "b", "c", "g", "d", "e", "f"}),
                               "WORD1 WORD2 FREQUENCY\n8 1 3.3333333333333335\n2 4 1.4285714285714286\n8 5 5\n"
                               "3 2 10\n1 5 10\n1 4 5\n7 3 10\n6 1 5\n9 10 53\n9 6 3.3333333333333335\n"
                               "9 8 5\n10 7 5\n");
  std::vector<std::vector<std::string>> lists;
  for (PathSearcher::Strategy strategy : {PathSearcher::Strategy::PlainFirst, PathSearcher::Strategy::DeviationOnly}) {
    PathSearcher searcher(graph->indexOf("s"), graph->indexOf("t"), graph.get());
    searcher.setStrategy(strategy);
    searcher.search(3, 20, 20.0);
    std::vector<std::string> texts;
    for (const RelaymapPath& path : searcher.getPaths()) texts.push_back(path.toString(" "));
    lists.push_back(texts);
  }
  const std::vector<std::string> plain = {"s a t", "s c e f g h t", "s b d e f g h t"};
  const std::vector<std::string> own = {"s a t", "s b d e f g h t", "s c e f g h t"};
  BOOST_CHECK_EQUAL_COLLECTIONS(lists[0].begin(), lists[0].end(), plain.begin(), plain.end());
  BOOST_CHECK_EQUAL_COLLECTIONS(lists[1].begin(), lists[1].end(), own.begin(), own.end());
}

// A chain from the seed to itself is the seed alone, of weight 0: within a
// weight bound of 0, beyond a negative one, for every search alike.
BOOST_AUTO_TEST_CASE(TheSeedAsTargetKeepsToTheWeightBound) {
  const auto graph = fan();
  for (PathSearcher::Strategy strategy : {PathSearcher::Strategy::PlainFirst, PathSearcher::Strategy::CutFirst,
                                          PathSearcher::Strategy::DeviationOnly}) {
    for (double bound : {0.0, -1.0}) {
      BOOST_TEST_CONTEXT("strategy " << static_cast<int>(strategy) << ", bound " << bound) {
        PathSearcher searcher(0, 0, graph.get());
        searcher.setStrategy(strategy);
        searcher.search(3, 20, bound);
        BOOST_CHECK_EQUAL(searcher.getPaths().size(), bound < 0.0 ? 0u : 1u);
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
