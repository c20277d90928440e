// The flat word network the counter hands to the writer reads like the
// counter's Boost graph of the same words and pairs: every file the writer
// makes from one is byte for byte the file it makes from the other.
#include <boost/test/unit_test.hpp>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CounterProbeSupport.h"
#include "tessel/engine/TesselWriter.h"
#include "tessel/engine/WordCounter.h"
#include "tessel/engine/WordNetwork.h"
#include "utils/SentenceMark.h"

using counterprobe::freshFolder;
using tesselprobe::readBytes;

namespace {

using tesselprobe::kEndings;

// Writes two units (the whole text and a section) with every output and a
// section matrix whose columns name some words of the text.
template <class Graph>
void writeUnits(const Graph& graph, const std::string& base, int minWord, double minPair) {
  TesselWriter writer(base, true);
  writer.setOutputs(true, true);
  writer.setMinimums(minWord, minPair);
  writer.enableMatrix(true, {"a", "b", "longer than sixteen bytes", "missing"});
  writer.write(graph, "");
  writer.write(graph, "00001");
  writer.finish();
}

}  // namespace

BOOST_AUTO_TEST_SUITE(WordNetworks)

BOOST_AUTO_TEST_CASE(a_network_writes_the_files_its_graph_writes) {
  std::mt19937 random(4711);
  const std::vector<std::string> vocabulary = {"a",  "b",      "c", "\xC3\xA9", "longer than sixteen bytes",
                                               "Z", "x,y\"z", "w", "v",        SENTENCE_MARK};
  for (int round = 0; round < 12; ++round) {
    TesselConfig config;
    config.strength = 1 + round % 3;
    config.linkSteps = 1 + round % 5;
    config.preserveOrder = round % 4 != 3;
    WordCounter counter;
    for (int part = 0; part < 1 + round % 3; ++part) {
      std::string text;
      for (int i = 0; i < 2000 + round * 300; ++i) {
        text += vocabulary[random() % vocabulary.size()] + (i % 11 == 0 ? "\n" : " ");
      }
      std::istringstream in(text);
      counter.count(in, config);
    }
    const WordNetwork& network = counter.getNetwork();
    const WordGraph& graph = counter.getGraph();
    BOOST_TEST_CONTEXT("round " << round) {
      BOOST_TEST(num_vertices(network) == boost::num_vertices(graph));
      BOOST_TEST(num_edges(network) == boost::num_edges(graph));
      const std::string folder = freshFolder("network");
      const int minWord = round % 3;
      const double minPair = round % 2 == 0 ? 0.0 : 2.5;
      writeUnits(network, folder + "/network", minWord, minPair);
      writeUnits(graph, folder + "/graph", minWord, minPair);
      for (const char* unit : {"", "_00001"}) {
        for (const char* ending : kEndings) {
          BOOST_TEST(readBytes(folder + "/network" + unit + ending) == readBytes(folder + "/graph" + unit + ending),
                     unit << ending);
        }
      }
      BOOST_TEST(readBytes(folder + "/network.wrd.csv") == readBytes(folder + "/graph.wrd.csv"));
    }
  }
}

// A counter asked for its network keeps counting afterwards: later calls add
// to the pairs as if it had never been asked.
BOOST_AUTO_TEST_CASE(counting_goes_on_after_the_network_is_asked_for) {
  TesselConfig config;
  config.strength = LINEAR;
  WordCounter interrupted;
  WordCounter straight;
  const std::vector<std::string> parts = {"a b c a b c d", "c d a b e a b", "b a b a e e d"};
  for (const std::string& part : parts) {
    std::istringstream first(part);
    interrupted.count(first, config);
    interrupted.getNetwork();
    std::istringstream second(part);
    straight.count(second, config);
  }
  BOOST_TEST(counterprobe::vertexList(interrupted.getGraph()) == counterprobe::vertexList(straight.getGraph()));
  BOOST_TEST(counterprobe::pairList(interrupted.getGraph()) == counterprobe::pairList(straight.getGraph()));
}

BOOST_AUTO_TEST_SUITE_END()
