#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "NetworkText.h"
#include "relaymap/engine/PathSearcher.h"
#include "relaymap/engine/RelaymapGraph.h"

#ifndef CORVANE_TIED_GRID_LARGEST
#define CORVANE_TIED_GRID_LARGEST 12
#endif

namespace {

// An n by n grid of words, word r * n + c joined to its right and its lower
// neighbour with frequency 2, so every link weighs 0.5.
std::unique_ptr<RelaymapGraph> tiedGrid(int n) {
  std::vector<relaymaptest::Pair> pairs;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const int id = r * n + c + 1;
      if (c + 1 < n) pairs.push_back(relaymaptest::Pair{id, id + 1, 2});
      if (r + 1 < n) pairs.push_back(relaymaptest::Pair{id, id + n, 2});
    }
  }
  return relaymaptest::makeGraph(n * n, pairs);
}

// The number of ways through an n by n grid from corner to corner by right
// and down steps, by Pascal's rule: C(2n - 2, n - 1).
std::uint64_t cornerToCornerWays(int n) {
  std::vector<std::uint64_t> row(static_cast<std::size_t>(n), 1);
  for (int r = 1; r < n; ++r) {
    for (std::size_t c = 1; c < row.size(); ++c) row[c] += row[c - 1];
  }
  return row.back();
}

// The chain as its steps, one bit each (1 down, 0 right), first step
// highest; -1 when it is not a corner-to-corner chain of right and down steps.
std::int64_t gridSteps(const RelaymapPath& path, int n) {
  if (path.size() != static_cast<std::size_t>(2 * n - 1) || path.id(0) != 0) return -1;
  std::int64_t steps = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int step = path.id(i) - path.id(i - 1);
    if (step == n) {
      steps = steps * 2 + 1;
    } else if (step == 1 && path.id(i) % n != 0) {
      steps = steps * 2;
    } else {
      return -1;
    }
  }
  return path.id(path.size() - 1) == n * n - 1 ? steps : -1;
}

std::vector<RelaymapPath> searchGrid(const RelaymapGraph& graph, int n, PathSearcher::Strategy strategy,
                                     PathSearcher::Listing& listing) {
  PathSearcher searcher(0, n * n - 1, &graph);
  searcher.setStrategy(strategy);
  searcher.search(40, 2 * n - 2, DBL_MAX);
  listing = searcher.listing();
  return searcher.takePaths();
}

}  // namespace

BOOST_AUTO_TEST_SUITE(TiedGrids)

// With just enough links for the shortest chains between opposite corners,
// every one of them ties with the 40th, and all are listed: C(2n - 2, n - 1)
// distinct chains of right and down steps, 705,432 in the 12 by 12 grid
// (the sanitizer build stops at a smaller one). The plain search orders
// them, and the search lists them as the plain search does on its own.
BOOST_AUTO_TEST_CASE(EveryShortestChainInThePlainSearchsOrder) {
  for (int n = 10; n <= CORVANE_TIED_GRID_LARGEST; ++n) {
    BOOST_TEST_CONTEXT(n << " by " << n) {
      const auto graph = tiedGrid(n);
      PathSearcher::Listing listing = PathSearcher::Listing::None;
      const std::vector<RelaymapPath> listed = searchGrid(*graph, n, PathSearcher::Strategy::CutFirst, listing);
      BOOST_CHECK(listing == PathSearcher::Listing::Plain);
      BOOST_REQUIRE_EQUAL(listed.size(), cornerToCornerWays(n));
      std::vector<std::int64_t> steps;
      steps.reserve(listed.size());
      for (const RelaymapPath& path : listed) {
        steps.push_back(gridSteps(path, n));
        if (steps.back() < 0 || path.getWeight() != 0.5 * (2 * n - 2)) {
          BOOST_ERROR("not a shortest chain: " << path.toString(" "));
          break;
        }
      }
      std::sort(steps.begin(), steps.end());
      BOOST_CHECK(std::adjacent_find(steps.begin(), steps.end()) == steps.end());

      const std::vector<RelaymapPath> plain = searchGrid(*graph, n, PathSearcher::Strategy::PlainFirst, listing);
      BOOST_CHECK(listing == PathSearcher::Listing::Plain);
      BOOST_REQUIRE_EQUAL(plain.size(), listed.size());
      for (std::size_t i = 0; i < listed.size(); ++i) {
        if (gridSteps(listed[i], n) != gridSteps(plain[i], n)) {
          BOOST_ERROR("chain " << i << ": " << listed[i].toString(" ") << " where the plain search lists "
                               << plain[i].toString(" "));
          break;
        }
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
