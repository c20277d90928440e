/*
 * Checks the printed chain lists: their full text, the number of chains a section may take, and
 * which chains the low and high sections choose. Star supplies one-link chains with one listed
 * frequency each, while the exactness cases build two chains that share only their end words.
 * Selections are rendered to text and compared with literal lines, with pathLine, or with a slow
 * count of ranks. Paths are built on a raw graph pointer, so the graph or the Star owning it is
 * kept in a named variable while they are used.
 */
#include <boost/test/unit_test.hpp>

#include <random>
#include <sstream>

#include "NetworkText.h"
#include "relaymap/engine/PathList.h"
#include "relaymap/engine/RelaymapPath.h"

using relaymaptest::makeGraph;
using relaymaptest::Pair;

namespace {

// A hub word "h" (vertex 0) joined to leaves l1, l2, ... with the given pair
// frequencies, so that the chain h -> li has average pair frequency f_i.
struct Star {
  std::unique_ptr<RelaymapGraph> graph;

  explicit Star(const std::vector<double>& frequencies) {
    std::vector<std::string> words = {"h"};
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
      words.push_back("l" + std::to_string(i + 1));
      // Ids are one above vertex numbers: the hub is id 1, and frequencies[0] belongs to l1, which
      // is vertex 1 and id 2.
      pairs.push_back(Pair{1, static_cast<int>(i) + 2, frequencies[i]});
    }
    graph = makeGraph(relaymaptest::wtgText(words), relaymaptest::ptgText(pairs));
  }

  std::vector<RelaymapPath> chains() const {
    std::vector<RelaymapPath> paths;
    // Chains come out in leaf order, so paths[i] ends at leaf i + 1. An empty frequency list
    // leaves the hub alone and gives no chains.
    for (int leaf = 1; leaf < graph->vertexCount(); ++leaf) {
      paths.emplace_back(graph.get());
      paths.back().addWord(0);
      paths.back().addWord(leaf);
    }
    return paths;
  }
};

std::string selected(const std::vector<RelaymapPath>& paths, int quota, bool low) {
  std::ostringstream out;
  writeSelectedPaths(paths, quota, low, out);
  return out.str();
}

// Each chain's rank counted against every later chain, as written.
std::string selectedByCounting(const std::vector<RelaymapPath>& paths, int quota, bool low) {
  std::string text;
  // Earlier chains need no counting, because each one taken has already lowered the quota.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    int beyond = 0;
    for (std::size_t j = i + 1; j < paths.size(); ++j) {
      const double a = paths[i].averagePairFrequency();
      const double b = paths[j].averagePairFrequency();
      // Strict, so a later chain of equal average does not push an earlier one down.
      if (low ? b < a : b > a) ++beyond;
    }
    // With averages 5, 1, 1, a quota of 1 and low set, the first chain has two beyond it and is
    // passed over, the second has none and is taken, and the third then meets a quota of 0.
    if (beyond + 1 <= quota) {
      text += pathLine(paths[i]) + "\n";
      --quota;
    }
  }
  return text;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(PathLists)

BOOST_AUTO_TEST_CASE(TheWholeListOfTwoChains) {
  auto graph = makeGraph(relaymaptest::wtgText({"a", "b", "c"}),
                         relaymaptest::ptgText({{1, 2, 2}, {2, 3, 4}, {1, 3, 1}}));
  std::vector<RelaymapPath> paths(2, RelaymapPath(graph.get()));
  for (int v : {0, 1, 2}) paths[0].addWord(v);
  for (int v : {0, 2}) paths[1].addWord(v);
  std::ostringstream out;
  writePathList(paths, out);
  // The distance adds the reciprocals of the pair frequencies, 1/2 + 1/4 = 0.75 for the longer
  // chain, while its average is (2 + 4) / 2 = 3. Two chains allow one per section, and the full
  // list keeps the input order.
  BOOST_CHECK_EQUAL(out.str(),
                    "[Distance] path (Average pair frequency) \n"
                    "\n"
                    "Strings with low average pair frequency: \n"
                    "[1.0000] a -> c  (1.0000)\n"
                    "\n"
                    "Strings with high average pair frequency: \n"
                    "[0.7500] a -> b -> c  (3.0000)\n"
                    "\n"
                    "\n"
                    "All paths\n"
                    "[0.7500] a -> b -> c  (3.0000)\n"
                    "[1.0000] a -> c  (1.0000)\n");
}

BOOST_AUTO_TEST_CASE(QuotaByNumberOfChains) {
  // Chain count, then expected quota. Several neighbours straddle a step: 3 to 4 goes from 1 to 2,
  // 7 to 8 from 2 to 3, and 12 to 13 from 3 to 4.
  const std::vector<std::pair<std::size_t, int>> quotas = {{0, 0},  {1, 1},  {3, 1},  {4, 2},  {7, 2},  {8, 3},
                                                           {12, 3}, {13, 4}, {15, 4}, {16, 4}, {19, 5}, {40, 10}};
  for (const auto& entry : quotas) BOOST_CHECK_EQUAL(selectionQuota(entry.first), entry.second);
}

BOOST_AUTO_TEST_CASE(SelectionsPreferEarlierChainsOnTies) {
  const Star star({5, 1, 1});
  const std::vector<RelaymapPath> paths = star.chains();
  BOOST_CHECK_EQUAL(selected(paths, 1, true), "[1.0000] h -> l2  (1.0000)\n");
  BOOST_CHECK_EQUAL(selected(paths, 1, false), "[0.2000] h -> l1  (5.0000)\n");
  // With room for two, both tied chains appear in list order, and l1 with its 5 stays out.
  BOOST_CHECK_EQUAL(selected(paths, 2, true), "[1.0000] h -> l2  (1.0000)\n[1.0000] h -> l3  (1.0000)\n");
  // Here the tie is for the highest average and does not start the list, so l2 must displace l1
  // and still hold off l3.
  const Star tied({2, 5, 5, 1});
  BOOST_CHECK_EQUAL(selected(tied.chains(), 1, false), "[0.2000] h -> l2  (5.0000)\n");
  BOOST_CHECK_EQUAL(selected(tied.chains(), 0, false), "");
}

BOOST_AUTO_TEST_CASE(SelectionsMatchRankCounting) {
  // A fixed seed repeats the same networks on every run.
  std::mt19937 random(5);
  for (int round = 0; round < 80; ++round) {
    std::vector<double> frequencies;
    const int count = static_cast<int>(random() % 60);
    // Values run from 1 to 1 + round % 7, so ties are common, and in rounds 0, 7, 14 and so on
    // every chain ties.
    for (int i = 0; i < count; ++i) frequencies.push_back(static_cast<double>(1 + random() % (1 + round % 7)));
    const Star star(frequencies);
    const std::vector<RelaymapPath> paths = star.chains();
    const int quota = selectionQuota(paths.size());
    for (bool low : {true, false}) {
      BOOST_CHECK_EQUAL(selected(paths, quota, low), selectedByCounting(paths, quota, low));
    }
  }
}

// Averages compared as the fractions the listed frequencies give: equal
// where floating-point sums differ (1 / (1 / 49) is not 49), and different
// where they round to the same sum (1e20 + 1 and 1e20 + 2); chains of
// different numbers of links compared by their averages, not their sums,
// in sums of 64 bits and in wider ones (1e20 + 1 in units of 1); a decimal
// as the double read.
BOOST_AUTO_TEST_CASE(SelectionsCompareAveragesExactly) {
  struct Case {
    const char* what;
    std::vector<double> first;   // the first chain's pair frequencies
    std::vector<double> second;  // the second's
    int lowTakes;                // which chain each section takes (0 or 1)
    int highTakes;
  };
  // Equal averages expect 0, 0, since the earlier chain wins the tie in both sections. Unequal
  // ones split: 2 against (1 + 2) / 2 = 1.5 sends the second chain to low and the first to high.
  // Many cases appear in both orders, so that a tie or a difference is seen from either side.
  const Case cases[] = {
      {"58/4 both", {6, 18, 32, 2}, {2, 5, 49, 2}, 0, 0},
      {"58/4 both, the other way", {2, 5, 49, 2}, {6, 18, 32, 2}, 0, 0},
      {"98 both", {98, 98}, {49, 147}, 0, 0},
      {"96 both", {96, 96}, {93, 99}, 0, 0},
      {"1e20 + 1 below 1e20 + 2", {1e20, 1}, {1e20, 2}, 0, 1},
      {"1e20 + 2 above 1e20 + 1", {1e20, 2}, {1e20, 1}, 1, 0},
      {"0.1 + 0.2 below 0.3 + 1e-10", {0.1, 0.2}, {0.3, 1e-10}, 0, 1},
      {"3 against (1 + 5) / 2", {3}, {1, 5}, 0, 0},
      {"(1 + 5) / 2 against 3", {1, 5}, {3}, 0, 0},
      {"2 above (1 + 2) / 2", {2}, {1, 2}, 1, 0},
      {"(1 + 2 + 3) / 3 below 2.5", {1, 2, 3}, {2.5}, 0, 1},
      {"(1e20 + 1e20) / 2 against 1e20", {1e20, 1e20}, {1e20}, 0, 0},
      {"1e20 against (1e20 + 1e20) / 2", {1e20}, {1e20, 1e20}, 0, 0},
      {"(1e20 + 1e20) / 2 below 1.5e20", {1e20, 1e20}, {1.5e20}, 0, 1},
      {"(1e20 + 1e20 + 1 + 1) / 4 against (1e20 + 1) / 2", {1e20, 1e20, 1, 1}, {1e20, 1}, 0, 0},
      {"(1e20 + 1) / 2 against (1e20 + 1e20 + 1 + 1) / 4", {1e20, 1}, {1e20, 1e20, 1, 1}, 0, 0},
      {"1.5e20 above (1e20 + 1e20 + 1) / 3", {1.5e20}, {1e20, 1e20, 1}, 1, 0},
      {"0.1 + 0.2 above 0.15 + 0.15, as the doubles read", {0.1, 0.2}, {0.15, 0.15}, 1, 0},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      // s (1) -> first chain's words -> t (2), s -> second chain's words -> t.
      std::vector<std::string> words = {"s", "t"};
      std::vector<Pair> pairs;
      std::vector<std::vector<int>> vertices;
      for (const std::vector<double>* frequencies : {&c.first, &c.second}) {
        vertices.push_back({0});
        // Every link but the last adds a new word, and the last goes to t, vertex 1. Four
        // frequencies in the first chain give vertices 0, 2, 3, 4, 1, and four in the second give
        // 0, 5, 6, 7, 1. A single frequency links s straight to t, so a case must not give one to
        // both chains, or they would share that pair.
        for (std::size_t i = 0; i < frequencies->size(); ++i) {
          const bool last = i + 1 == frequencies->size();
          if (!last) words.push_back("w" + std::to_string(words.size()));
          const int to = last ? 1 : static_cast<int>(words.size()) - 1;
          // The link starts at the chain's last vertex so far, so the pair has to be recorded
          // before the new vertex is appended.
          pairs.push_back(Pair{vertices.back().back() + 1, to + 1, (*frequencies)[i]});
          vertices.back().push_back(to);
        }
      }
      auto graph = makeGraph(relaymaptest::wtgText(words), relaymaptest::ptgText(pairs), 0);
      const std::vector<RelaymapPath> paths = {RelaymapPath(graph.get(), vertices[0]),
                                               RelaymapPath(graph.get(), vertices[1])};
      // Stops the case if the second path does not hold all its vertices, as the averages compared
      // below would then not be the listed ones.
      BOOST_REQUIRE_EQUAL(paths[1].size(), vertices[1].size());
      // Averages that differ can still print alike, but the words between s and t tell the two
      // lines apart.
      BOOST_CHECK_EQUAL(selected(paths, 1, true), pathLine(paths[static_cast<std::size_t>(c.lowTakes)]) + "\n");
      BOOST_CHECK_EQUAL(selected(paths, 1, false), pathLine(paths[static_cast<std::size_t>(c.highTakes)]) + "\n");
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
