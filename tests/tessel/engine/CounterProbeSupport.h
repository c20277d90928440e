// Small fixtures shared by the counter and writer checks: a log handler that
// records what is logged, a fresh folder per test, byte-exact file reading,
// and counting a text into a graph.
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

#include "log/Log.h"
#include "log/LogHandler.h"
#include "tessel/engine/TesselConfig.h"
#include "tessel/engine/WordCounter.h"
#include "tessel/engine/WordGraph.h"

namespace counterprobe {

struct LoggedLine {
  int level;
  std::string message;
  bool operator==(const LoggedLine& other) const {
    return level == other.level && message == other.message;
  }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedLine& line) {
  return out << line.level << ":" << line.message;
}

// Installs a handler for the life of the fixture and keeps every message.
class LogCapture {
 public:
  LogCapture() : handler(new Recorder(lines)) { Log::getInstance().addHandler(handler); }
  ~LogCapture() { Log::getInstance().removeHandler(handler); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LoggedLine> lines;

  std::vector<LoggedLine> atLevel(int level) const {
    std::vector<LoggedLine> found;
    for (const LoggedLine& line : lines) {
      if (line.level == level) found.push_back(line);
    }
    return found;
  }

 private:
  class Recorder : public LogHandler {
   public:
    explicit Recorder(std::vector<LoggedLine>& lines) : lines(lines) {}
    void write(int level, std::string message, std::string, int) override { write(level, message); }
    void write(int level, std::string message) override { lines.push_back({level, std::move(message)}); }

   private:
    std::vector<LoggedLine>& lines;
  };

  Recorder* handler;
};

// A new, empty folder below the scratch working folder.
inline std::string freshFolder(const std::string& name) {
  std::filesystem::path folder = std::filesystem::current_path() / ("counterprobe-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// The file names in a folder, sorted.
inline std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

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
