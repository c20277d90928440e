// One network through the engine: the log lines of each outcome, the stops and
// progress steps a front end sees, and the file it leaves.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "FileBytes.h"
#include "LogCapture.h"
#include "NetworkText.h"
#include "ScratchFolder.h"
#include "relaymap/engine/RelaymapBase.h"

namespace {

using corvane_test::LoggedLine;
using corvane_test::readBytes;
using corvane_test::writeBytes;

// Plays the front end for the engine: it answers the cancel questions by a script and keeps the
// progress steps it is given. With the default cancelAt of 0 it never asks for a stop.
class ScriptedEngine : public RelaymapBase {
 public:
  explicit ScriptedEngine(int cancelAt = 0) : cancelAt(cancelAt) {}
  bool isCancelled() override {
    // Counted before the comparison, so a cancelAt of 1 stops at the first question; because of >=
    // the answer stays yes for any later one.
    ++questions;
    return cancelAt > 0 && questions >= cancelAt;
  }
  void setProgress(double fraction) override { progress.push_back(fraction); }
  using RelaymapBase::setProblemStream;

  int cancelAt;
  int questions = 0;
  std::vector<double> progress;
};

// The triangle a-b-c of the path-list example, in its own folder.
struct Network {
  // A link weighs the reciprocal of its frequency: a-b 1/2, b-c 1/4, a-c 1/1. The detour a-b-c at
  // 0.75 is therefore lighter than the direct link at 1.0, and no pair names lone, so nothing
  // reaches it.
  Network() {
    writeBytes(folder / "n.wtg", relaymaptest::wtgText({"a", "b", "c", "lone"}));
    writeBytes(folder / "n.ptg", relaymaptest::ptgText({{1, 2, 2}, {2, 3, 4}, {1, 3, 1}}));
  }

  struct Run {
    bool wentThrough;
    std::vector<LoggedLine> lines;
  };

  Run run(RelaymapBase& engine, const std::string& ptg = "n.ptg", const std::string& output = "n.relaymap.txt") {
    Run result;
    // The capture has to exist before the engine runs, and its lines are copied out while it is
    // still in scope.
    corvane_test::LogCapture capture;
    result.wentThrough = engine.processFile(folder / "n.wtg", folder / ptg, folder / output);
    result.lines = capture.lines;
    return result;
  }

  // Declared last, yet ready when the constructor writes into it, since members are initialised
  // before the constructor's body runs.
  corvane_test::ScratchFolder folder{"engine"};
};

// Wants the whole message at exactly this level, anywhere in the run; a text with a varying tail
// needs a prefix comparison instead.
bool logged(const Network::Run& run, int level, const std::string& message) {
  for (const auto& line : run.lines) {
    if (line.level == level && line.message == message) return true;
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
  BOOST_CHECK(run.wentThrough);
  // A requirement and not a mere check, because the lines below index into the list and take its
  // last element.
  BOOST_REQUIRE_GE(run.lines.size(), 7u);
  BOOST_CHECK((run.lines[0] == LoggedLine{2, "WTG file: " + (network.folder / "n.wtg")}));
  BOOST_CHECK((run.lines[1] == LoggedLine{2, "PTG file: " + (network.folder / "n.ptg")}));
  BOOST_CHECK((run.lines[2] == LoggedLine{2, "Seed word: a"}));
  BOOST_CHECK((run.lines[3] == LoggedLine{2, "Target word: c"}));
  BOOST_CHECK(logged(run, 1, "Reading files."));
  BOOST_CHECK(logged(run, 1, "Processing data."));
  BOOST_CHECK(logged(run, 3, "Writing paths list to: " + (network.folder / "n.relaymap.txt")));
  BOOST_CHECK_EQUAL(run.lines.back().level, 1);
  // The time taken varies, so only the start is compared: rfind from position 0 returns 0 just
  // when the message begins with the text.
  BOOST_CHECK_EQUAL(run.lines.back().message.rfind("The program processed the file in ", 0), 0u);
  const std::vector<double> steps = {0.01, 0.2, 0.9};
  BOOST_CHECK_EQUAL_COLLECTIONS(engine.progress.begin(), engine.progress.end(), steps.begin(), steps.end());
  // The loop of EveryStopIsLoggedAndLeavesNoFile runs to the same number, so a question added to
  // the engine has to be carried into both tests.
  BOOST_CHECK_EQUAL(engine.questions, 5);
  // The average for a -> b -> c is (2 + 4) / 2 = 3 against 1 for a -> c, which decides their
  // lists; the full list goes by distance, 0.75 before 1.0.
  BOOST_CHECK_EQUAL(readBytes(network.folder / "n.relaymap.txt"),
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
  // Indices count from 0 while the ids in the files count from 1, so b with ID 2 has index 1.
  BOOST_CHECK_EQUAL(engine.targetIndex, 1);
  // The search for the central word adds the step 0.5 to the three steps of a run with a given
  // target.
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
    bool wentThrough;  // no chain within the limits is an answer too
  };
  // In the fourth case the target is left empty: the engine chooses b, which lone cannot reach,
  // and the message names the chosen word. The two cases without a chain are warnings at level 4
  // and still count as gone through.
  const std::vector<Case> cases = {
      {"x", "c", false, "n.ptg", 5, "Seed word could not be found.", false},
      {"a", "x", false, "n.ptg", 5, "Target word could not be found.", false},
      {"a", "lone", false, "n.ptg", 4, "No string found to connect 'a' to 'lone'.", true},
      {"lone", "", true, "n.ptg", 4, "No string found to connect 'lone' to the central word (b).", true},
      {"a", "c", false, "missing.ptg", 5, "Failed to open file", false},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so that a list left by one case could not be taken for the
    // output of the next.
    Network network;
    ScriptedEngine engine;
    engine.seedWord = c.seed;
    engine.targetWord = c.target;
    engine.useCentralWord = c.central;
    const Network::Run run = network.run(engine, c.ptg);
    BOOST_CHECK_MESSAGE(run.wentThrough == c.wentThrough, c.message);
    bool found = false;
    for (const auto& line : run.lines) found = found || (line.level == c.level && line.message.find(c.message) == 0);
    BOOST_CHECK_MESSAGE(found, "no line " << c.message);
    BOOST_CHECK(!boost::filesystem::exists(network.folder / "n.relaymap.txt"));
  }
}

BOOST_AUTO_TEST_CASE(CentralWordMissingInANetworkWithoutPairs) {
  Network network;
  writeBytes(network.folder / "n.ptg", relaymaptest::ptgText({}));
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
    // Equality shows that the engine asks nothing more once it has been told to stop.
    BOOST_CHECK_EQUAL(engine.questions, stopAt);
    BOOST_CHECK(!run.wentThrough);
    BOOST_CHECK((run.lines.back() == LoggedLine{4, "Processing was stopped."}));
    BOOST_CHECK(!boost::filesystem::exists(network.folder / "n.relaymap.txt"));
  }
}

BOOST_AUTO_TEST_CASE(UnwritableListIsAnError) {
  Network network;
  // A folder already bears the output's name, so opening the list for writing fails although the
  // search itself succeeds.
  boost::filesystem::create_directory(network.folder / "taken");
  ScriptedEngine engine;
  engine.seedWord = "a";
  engine.targetWord = "c";
  const Network::Run run = network.run(engine, "n.ptg", "taken");
  BOOST_CHECK(!run.wentThrough);
  bool found = false;
  for (const auto& line : run.lines) {
    found = found || (line.level == 5 && line.message.find("Problem with path list : Failed to open file") == 0);
  }
  BOOST_CHECK(found);
}

// Pair records that name no word: warnings of the log unless the front end
// hands a stream of its own (the console its standard output).
BOOST_AUTO_TEST_CASE(ProblemLinesGoWhereTheFrontEndSays) {
  const std::vector<std::string> problems = {"Word with ID 9 caused problem!", "Words with IDs 7 and 8 caused problem!"};
  for (bool handed : {false, true}) {
    Network network;
    // The record 1-9 has one unknown ID and 7-8 has two, which gives the two wordings. Neither
    // record keeps the run from going through.
    writeBytes(network.folder / "n.ptg", relaymaptest::ptgText({{1, 2, 2}, {2, 3, 4}, {1, 3, 1}, {1, 9, 3}, {7, 8, 1}}));
    ScriptedEngine engine;
    std::ostringstream stream;
    if (handed) engine.setProblemStream(stream);
    engine.seedWord = "a";
    engine.targetWord = "c";
    const Network::Run run = network.run(engine);
    BOOST_CHECK(run.wentThrough);
    for (const std::string& problem : problems) BOOST_CHECK_EQUAL(logged(run, 4, problem), !handed);
    // A handed stream replaces the log for these lines and does not merely copy them, hence the
    // opposite expectations in the two rounds.
    BOOST_CHECK_EQUAL(stream.str(), handed ? problems[0] + "\n" + problems[1] + "\n" : "");
  }
}

BOOST_AUTO_TEST_SUITE_END()
