// Checks of the one rule by which the writer's minimums keep words and
// pairs: for each case at the rule's edges (a frequency or weight exactly at
// its minimum or just below, a pair between a kept and a dropped word,
// minimums of zero and below), the graph filter, the files the writer writes
// and the merge of spilled pair counts keep the same words and pairs.
#include <boost/test/unit_test.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/PairMerge.h"
#include "tessel/engine/PairRuns.h"
#include "tessel/engine/TesselWriter.h"
#include "CounterProbeSupport.h"

namespace {

// The records of a file the writer wrote: its lines but the header.
std::size_t recordsIn(const std::string& path) {
  const std::string bytes = tesselprobe::readBytes(path);
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  return lines > 0 ? lines - 1 : 0;
}

class CountPairs : public PairSink {
 public:
  void take(std::uint32_t, std::uint32_t, double) override { ++count; }
  std::size_t count = 0;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(FrequencyMinimumsRule)

BOOST_AUTO_TEST_CASE(the_filter_the_files_and_the_merge_keep_by_one_rule) {
  // Two words and the pair from the first to the second.
  struct Case {
    const char* name;
    FrequencyMinimums minimums;
    int sourceFrequency;
    int targetFrequency;
    double weight;
    std::size_t wordsKept;
    bool pairKept;
  };
  const double belowThree = std::nextafter(3.0, 0.0);
  const Case cases[] = {
      {"frequencies and weight exactly at the minimums", {3, 3.0}, 3, 3, 3.0, 2, true},
      {"weight just below the pair minimum", {3, 3.0}, 3, 3, belowThree, 2, false},
      {"the source below the word minimum", {3, 3.0}, 2, 3, 10.0, 1, false},
      {"the target below the word minimum", {3, 3.0}, 3, 2, 10.0, 1, false},
      {"both words below", {3, 0.0}, 1, 2, 10.0, 0, false},
      {"minimums of zero keep a pair of weight zero", {0, 0.0}, 1, 1, 0.0, 2, true},
      {"minimums below zero", {-5, -1.0}, 1, 1, 0.5, 2, true},
      {"a fractional pair minimum", {1, 0.5}, 1, 1, 0.5, 2, true},
  };
  corvane_test::ScratchFolder folder("keep-rule");
  int serial = 0;
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const FrequencyMinimums& keep = c.minimums;
      BOOST_TEST(std::size_t(keep.keepsWord(c.sourceFrequency)) + keep.keepsWord(c.targetFrequency) == c.wordsKept);
      BOOST_TEST(keep.keepsPair(keep.keepsWord(c.sourceFrequency), keep.keepsWord(c.targetFrequency), c.weight) ==
                 c.pairKept);

      WordGraph graph;
      boost::add_vertex(WordVertex{c.sourceFrequency, "alpha"}, graph);
      boost::add_vertex(WordVertex{c.targetFrequency, "beta"}, graph);
      boost::add_edge(0, 1, WordEdge{c.weight}, graph);
      TesselWriter writer(folder.path() + "/unit" + std::to_string(++serial), true);
      writer.setMinimums(keep.minWordFreq, keep.minPairFreq);
      const WordGraph filtered = writer.filterGraph(graph);
      BOOST_TEST(boost::num_vertices(filtered) == c.wordsKept);
      BOOST_TEST(boost::num_edges(filtered) == std::size_t(c.pairKept));

      writer.write(graph, "");
      const std::string unit = folder.path() + "/unit" + std::to_string(serial);
      BOOST_TEST(recordsIn(unit + ".wtg") == c.wordsKept);
      BOOST_TEST(recordsIn(unit + ".ptg") == std::size_t(c.pairKept));
      BOOST_TEST(recordsIn(unit + ".pr") == std::size_t(c.pairKept));

      PairRuns runs(folder.path(), 4096);
      runs.openRun();
      runs.add(PairCount{pairKey(0, 1), c.weight});
      runs.closeRun();
      const std::vector<WordVertex> words = {WordVertex{c.sourceFrequency, "alpha"},
                                             WordVertex{c.targetFrequency, "beta"}};
      PairMerge merge({&runs}, words.size(), PairMerge::leastBytes());
      CountPairs merged;
      merge.mergeTo(merged, keep, words, 1e300);
      BOOST_TEST(merged.count == std::size_t(c.pairKept));
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
