// One network through the engine: the log lines of each outcome, the stops and
// progress steps a front end sees, and the file it leaves.
#include <boost/test/unit_test.hpp>

#include <fstream>
#include <iterator>

#include <boost/filesystem.hpp>

#include "NetworkText.h"
#include "log/Log.h"
#include "log/LogHandler.h"
#include "log/LogHandlerScope.h"
#include "relaymap/engine/RelaymapBase.h"

namespace {

class CapturedLog : public LogHandler {
 public:
  explicit CapturedLog(std::vector<std::pair<int, std::string>>& lines) : lines(lines) {}
  void write(int level, std::string message, std::string, int) override { write(level, message); }
  void write(int level, std::string message) override { lines.emplace_back(level, message); }

 private:
  std::vector<std::pair<int, std::string>>& lines;
};

class ScriptedEngine : public RelaymapBase {
 public:
  explicit ScriptedEngine(int cancelAt = 0) : cancelAt(cancelAt) {}
  bool isCancelled() override {
    ++questions;
    return cancelAt > 0 && questions >= cancelAt;
  }
  void setProgress(double fraction) override { progress.push_back(fraction); }

  int cancelAt;
  int questions = 0;
  std::vector<double> progress;
};

void writeFile(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The triangle a-b-c of the path-list example, in its own folder.
struct Network {
  Network() {
    folder = boost::filesystem::unique_path("engine-%%%%-%%%%").string();
    boost::filesystem::create_directory(folder);
    writeFile(folder + "/n.wtg", relaymaptest::wtgText({"a", "b", "c", "lone"}));
    writeFile(folder + "/n.ptg", relaymaptest::ptgText({{1, 2, 2}, {2, 3, 4}, {1, 3, 1}}));
  }
  ~Network() { boost::filesystem::remove_all(folder); }

  struct Run {
    PathListOutcome outcome;
    std::vector<std::pair<int, std::string>> lines;
  };

  Run run(RelaymapBase& engine, const std::string& ptg = "n.ptg", const std::string& output = "n.relaymap.txt") {
    Run result;
    LogHandlerScope capture(new CapturedLog(result.lines));
    result.outcome = engine.processFile(folder + "/n.wtg", folder + "/" + ptg, folder + "/" + output);
    return result;
  }

  std::string folder;
};

bool logged(const Network::Run& run, int level, const std::string& message) {
  for (const auto& line : run.lines) {
    if (line.first == level && line.second == message) return true;
  }
  return false;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(Engine)

BOOST_AUTO_TEST_CASE(ChainsAreListed) {
  Network network;
  ScriptedEngine engine;
  engine.seedWord = "a";
  engine.targetWord = "c";
  const Network::Run run = network.run(engine);
  BOOST_CHECK(run.outcome == PathListOutcome::Written);
  BOOST_REQUIRE_GE(run.lines.size(), 7u);
  BOOST_CHECK(run.lines[0] == std::make_pair(2, "WTG file: " + network.folder + "/n.wtg"));
  BOOST_CHECK(run.lines[1] == std::make_pair(2, "PTG file: " + network.folder + "/n.ptg"));
  BOOST_CHECK(run.lines[2] == std::make_pair(2, std::string("Seed word: a")));
  BOOST_CHECK(run.lines[3] == std::make_pair(2, std::string("Target word: c")));
  BOOST_CHECK(logged(run, 1, "Reading files."));
  BOOST_CHECK(logged(run, 1, "Processing data."));
  BOOST_CHECK(logged(run, 3, "Writing paths list to: " + network.folder + "/n.relaymap.txt"));
  BOOST_CHECK_EQUAL(run.lines.back().first, 1);
  BOOST_CHECK_EQUAL(run.lines.back().second.rfind("The program processed the file in ", 0), 0u);
  const std::vector<double> steps = {0.01, 0.2, 0.9};
  BOOST_CHECK_EQUAL_COLLECTIONS(engine.progress.begin(), engine.progress.end(), steps.begin(), steps.end());
  BOOST_CHECK_EQUAL(engine.questions, 5);
  BOOST_CHECK_EQUAL(readFile(network.folder + "/n.relaymap.txt"),
                    "[Distance] path (Average pair frequency) \r\n\r\n"
                    "Strings with low average pair frequency: \r\n[1.0000] a -> c  (1.0000)\r\n\r\n"
                    "Strings with high average pair frequency: \r\n[0.7500] a -> b -> c  (3.0000)\r\n\r\n\r\n"
                    "All paths\r\n[0.7500] a -> b -> c  (3.0000)\r\n[1.0000] a -> c  (1.0000)\r\n");
}

BOOST_AUTO_TEST_CASE(CentralWordIsTheTarget) {
  Network network;
  ScriptedEngine engine;
  engine.seedWord = "a";
  engine.useCentralWord = true;
  const Network::Run run = network.run(engine);
  BOOST_CHECK(logged(run, 2, "Using Central Word for the target"));
  // Sums of distances: a 1.25, b 0.75, c 1.0.
  BOOST_CHECK_EQUAL(engine.targetWord, "b");
  BOOST_CHECK_EQUAL(engine.targetIndex, 1);
  const std::vector<double> steps = {0.01, 0.2, 0.5, 0.9};
  BOOST_CHECK_EQUAL_COLLECTIONS(engine.progress.begin(), engine.progress.end(), steps.begin(), steps.end());
}

BOOST_AUTO_TEST_CASE(FailuresAreLoggedAndLeaveNoFile) {
  struct Case {
    std::string seed;
    std::string target;
    bool central;
    std::string ptg;
    int level;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"x", "c", false, "n.ptg", 5, "Seed word could not be found."},
      {"a", "x", false, "n.ptg", 5, "Target word could not be found."},
      {"a", "lone", false, "n.ptg", 4, "No string found to connect 'a' to 'lone'."},
      {"lone", "", true, "n.ptg", 4, "No string found to connect 'lone' to the central word (b)."},
      {"a", "c", false, "missing.ptg", 5, "Failed to open file"},
  };
  for (const Case& c : cases) {
    Network network;
    ScriptedEngine engine;
    engine.seedWord = c.seed;
    engine.targetWord = c.target;
    engine.useCentralWord = c.central;
    const Network::Run run = network.run(engine, c.ptg);
    BOOST_CHECK(run.outcome == PathListOutcome::NotWritten);
    bool found = false;
    for (const auto& line : run.lines) found = found || (line.first == c.level && line.second.find(c.message) == 0);
    BOOST_CHECK_MESSAGE(found, "no line " << c.message);
    BOOST_CHECK(!boost::filesystem::exists(network.folder + "/n.relaymap.txt"));
  }
}

BOOST_AUTO_TEST_CASE(CentralWordMissingInANetworkWithoutPairs) {
  Network network;
  writeFile(network.folder + "/n.ptg", relaymaptest::ptgText({}));
  ScriptedEngine engine;
  engine.seedWord = "a";
  engine.useCentralWord = true;
  const Network::Run run = network.run(engine);
  BOOST_CHECK(logged(run, 5, "Central word was not found."));
}

BOOST_AUTO_TEST_CASE(EveryStopIsLoggedAndLeavesNoFile) {
  for (int stopAt = 1; stopAt <= 5; ++stopAt) {
    Network network;
    ScriptedEngine engine(stopAt);
    engine.seedWord = "a";
    engine.targetWord = "c";
    const Network::Run run = network.run(engine);
    BOOST_CHECK_EQUAL(engine.questions, stopAt);
    BOOST_CHECK(run.outcome == PathListOutcome::NotWritten);
    BOOST_CHECK(run.lines.back() == std::make_pair(4, std::string("Processing was stopped.")));
    BOOST_CHECK(!boost::filesystem::exists(network.folder + "/n.relaymap.txt"));
  }
}

BOOST_AUTO_TEST_CASE(UnwritableListIsAnError) {
  Network network;
  boost::filesystem::create_directory(network.folder + "/taken");
  ScriptedEngine engine;
  engine.seedWord = "a";
  engine.targetWord = "c";
  const Network::Run run = network.run(engine, "n.ptg", "taken");
  BOOST_CHECK(run.outcome == PathListOutcome::WriteFailed);
  bool found = false;
  for (const auto& line : run.lines) {
    found = found || (line.first == 5 && line.second.find("Problem with path list : Failed to open file") == 0);
  }
  BOOST_CHECK(found);
}

BOOST_AUTO_TEST_SUITE_END()
