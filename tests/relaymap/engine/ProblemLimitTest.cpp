// The pair records a word-tag file does not know are reported one line each,
// the first hundred of them, then one line that counts the rest: a word-tag
// file of another run must not flood the console.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "NetworkText.h"

using relaymaptest::makeGraph;
using relaymaptest::Pair;
using relaymaptest::ptgText;
using relaymaptest::wtgText;

BOOST_AUTO_TEST_CASE(UnknownIdsReportedUpToAHundred) {
  const std::string wtg = wtgText({"a", "b"});
  struct Case {
    int unknown;
    std::size_t lines;
    std::string last;
  };
  const Case cases[] = {
      {100, 100, "Word with ID 102 caused problem!"},
      {101, 101, "... and 1 more."},
      {1000, 101, "... and 900 more."},
  };
  for (const Case& c : cases) {
    // Known pairs between the unknown ones are still read.
    std::vector<Pair> pairs = {{1, 2, 4}};
    for (int i = 0; i < c.unknown; ++i) pairs.push_back(Pair{1, 3 + i, 2});
    pairs.push_back(Pair{2, 1, 5});
    std::ostringstream problems;
    auto graph = makeGraph(wtg, ptgText(pairs), 0, &problems);
    std::vector<std::string> lines;
    std::istringstream text(problems.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    BOOST_TEST(lines.size() == c.lines, c.unknown);
    BOOST_TEST(lines.front() == "Word with ID 3 caused problem!");
    BOOST_TEST(lines.back() == c.last, c.unknown);
    BOOST_TEST(graph->pairFrequency(0, 1) == 4.0);
    BOOST_TEST(graph->pairFrequency(1, 0) == 5.0);
  }
}
