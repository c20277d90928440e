// What the counter and writer checks share besides the probe's fixtures:
// counting a text into a graph and listing its words and pairs.
#ifndef CORVANE_TESTS_TESSEL_ENGINE_COUNTERPROBESUPPORT_H
#define CORVANE_TESTS_TESSEL_ENGINE_COUNTERPROBESUPPORT_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tessel/engine/TesselConfig.h"
#include "tessel/engine/WordCounter.h"
#include "tessel/engine/WordGraph.h"
#include "ProbeFixtures.h"

namespace counterprobe {

using tesselprobe::fileExists;
using tesselprobe::freshFolder;
using tesselprobe::LogCapture;
using tesselprobe::LoggedLine;
using tesselprobe::readBytes;

inline WordGraph countTexts(const std::vector<std::string>& parts, const TesselConfig& config) {
  WordCounter counter;
  for (const std::string& part : parts) {
    std::istringstream text(part);
    counter.count(text, config);
  }
  return counter.getGraph();
}

inline WordGraph countText(const std::string& text, const TesselConfig& config = TesselConfig()) {
  return countTexts({text}, config);
}

// "word:frequency" per vertex in vertex order.
inline std::vector<std::string> vertexList(const WordGraph& graph) {
  std::vector<std::string> list;
  for (WordVertexId v = 0; v < boost::num_vertices(graph); ++v) {
    list.push_back(graph[v].word + ":" + std::to_string(graph[v].frequency));
  }
  return list;
}

struct PairWeight {
  std::string source;
  std::string target;
  double weight;
  bool operator==(const PairWeight& other) const {
    // Weights are compared bit for bit: the files depend on every bit.
    return source == other.source && target == other.target && weight == other.weight;
  }
};

inline std::ostream& operator<<(std::ostream& out, const PairWeight& pair) {
  std::ostringstream weight;
  weight.precision(17);
  weight << pair.weight;
  return out << pair.source << "-" << pair.target << " " << weight.str();
}

// Every edge in walking order.
inline std::vector<PairWeight> pairList(const WordGraph& graph) {
  std::vector<PairWeight> list;
  corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
    list.push_back({graph[boost::source(edge, graph)].word, graph[boost::target(edge, graph)].word,
                    graph[edge].frequency});
  });
  return list;
}

}  // namespace counterprobe

#endif
