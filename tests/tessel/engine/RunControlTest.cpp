// Checks of how the engine runs a file: where it asks whether to stop and
// what a stop there leaves behind, the progress it reports, and the errors
// nobody expected.
#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CapturedStream.h"
#include "TesselDriverSupport.h"
#include "exceptions/ExceptionBase.h"
#include "utils/ProgressTrackerListener.h"

using namespace driverprobe;

namespace {

// Three stored parts (the text before the first label, "@@1", "@@2").
const std::string kText =
    "Intro words.\n@@1\nAlpha beta alpha beta alpha beta.\n@@2\nGamma delta gamma delta gamma delta.\n";

class ProgressRecorder : public ProgressTrackerListener {
 public:
  void update(double progress) override { values.push_back(progress); }
  std::vector<double> values;
};

struct odd_error : virtual exception_base {
  odd_error() : exception_base("Odd failure") {}
};

// Throws as soon as the tracker reports progress of a running file.
class ThrowingListener : public ProgressTrackerListener {
 public:
  explicit ThrowingListener(int kind) : kind(kind) {}
  void update(double progress) override {
    if (progress <= 0.0 || progress >= 1.0) {
      return;
    }
    if (kind == 0) throw odd_error();
    if (kind == 1) throw std::runtime_error("plain failure");
    throw 42;
  }

 private:
  int kind;
};

double curve(double x) { return std::sqrt(1.0 - std::exp(-x)); }

}  // namespace

BOOST_AUTO_TEST_SUITE(Cancellation)

// With a select list of two entries, cleaned texts and the default chain of
// five filters, the engine asks 28 times: after reading the select list;
// before each of the three parts and each filter of each part; before each
// entry's cleaned text; after the cleaned texts; before building the writer;
// after counting and after writing each entry; and once more at the end.
BOOST_AUTO_TEST_CASE(a_stop_at_each_question_leaves_what_was_done_before_it) {
  for (int stopAt = 1; stopAt <= 29; ++stopAt) {
    fs::path folder = freshFolder("cancel");
    writeBytes(folder / "news.txt", kText);
    writeBytes(folder / "select.txt", "3.1.\n3.2.\n");
    LogCapture log;
    TestEngine engine;
    engine.cancelFrom = stopAt;
    engine.config.doSelect = true;
    engine.config.selectFile = (folder / "select.txt").string();
    engine.config.outputClean = true;
    const bool processed = engine.processFile((folder / "news.txt").string());

    const bool stopped = stopAt <= 28;
    BOOST_TEST(processed == !stopped, "stop at " << stopAt);
    BOOST_TEST(engine.questions == (stopped ? stopAt : 28), "stop at " << stopAt);
    BOOST_TEST(log.count(LOG_WARNING, "Processing was stopped.") == (stopped ? 1 : 0), "stop at " << stopAt);
    BOOST_TEST(log.hasPrefix("The program processed the file in ") == !stopped, "stop at " << stopAt);
    BOOST_TEST(log.count(LOG_PROGRESS, "Reading text file.") == (stopAt >= 2 ? 2 : 0), "stop at " << stopAt);
    BOOST_TEST(log.has(LOG_PROGRESS, "Finished reading text file.") == (stopAt >= 20), "stop at " << stopAt);
    BOOST_TEST(fs::exists(folder / "news_00001_clean.txt") == (stopAt >= 21), "stop at " << stopAt);
    BOOST_TEST(fs::exists(folder / "news_00002_clean.txt") == (stopAt >= 22), "stop at " << stopAt);
    BOOST_TEST(fs::exists(folder / "news_00001.wrd") == (stopAt >= 25), "stop at " << stopAt);
    BOOST_TEST(fs::exists(folder / "news_00002.wrd") == (stopAt >= 27), "stop at " << stopAt);
    BOOST_TEST(log.at(LOG_ERROR).empty(), "stop at " << stopAt);
  }
}

// While the stop holds, every further file ends at its first question, after
// its name and configuration.
BOOST_AUTO_TEST_CASE(a_standing_stop_ends_every_later_file_early) {
  fs::path folder = freshFolder("cancel-all");
  writeBytes(folder / "a.txt", kText);
  writeBytes(folder / "b.txt", kText);
  LogCapture log;
  TestEngine engine;
  engine.cancelFrom = 1;
  for (const char* name : {"a.txt", "b.txt"}) {
    log.clear();
    engine.processFile((folder / name).string());
    BOOST_TEST(log.has(LOG_INFO, "Text file name: " + (folder / name).string()));
    BOOST_TEST(log.has(LOG_CONFIG, "Configuration:"));
    BOOST_TEST(log.count(LOG_WARNING, "Processing was stopped.") == 1);
    BOOST_TEST(!log.has(LOG_PROGRESS, "Reading text file."));
  }
  BOOST_TEST(engine.questions == 2);
  BOOST_TEST(listFolder(folder) == (std::vector<std::string>{"a.txt", "b.txt"}));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Progress)

BOOST_AUTO_TEST_CASE(progress_steps_with_and_without_a_select_list) {
  struct Case {
    const char* name;
    const char* select;  // nullptr: no select list; "-": the text is missing
    std::vector<double> values;
  };
  const Case cases[] = {
      // When added, at the reset, at the six periods, five steps, finished.
      {"whole text", nullptr, {0, 0, 0, 1 / 6.0, 2 / 6.0, 3 / 6.0, 4 / 6.0, curve(5 / 6.0), 1}},
      // Three steps, then eight periods for two entries, one step per entry
      // and one at the end.
      {"two entries", "3.1.\n3.2.\n", {0, 0, 0, 1 / 6.0, 2 / 6.0, 3 / 6.0, 3 / 8.0, 4 / 8.0, 5 / 8.0, curve(6 / 8.0), 1}},
      {"no entries", "\n", {0, 0, 0, 1 / 6.0, 2 / 6.0, 3 / 6.0, 3 / 6.0, 4 / 6.0, 1}},
      // A failed file leaves the tracker unfinished.
      {"missing text", "-", {0, 0, 0, 1 / 6.0}},
  };
  for (const Case& c : cases) {
    fs::path folder = freshFolder("progress");
    if (c.select == nullptr || std::string(c.select) != "-") {
      writeBytes(folder / "news.txt", kText);
    }
    TestEngine engine;
    if (c.select != nullptr && std::string(c.select) != "-") {
      writeBytes(folder / "select.txt", c.select);
      engine.config.doSelect = true;
      engine.config.selectFile = (folder / "select.txt").string();
    }
    ProgressRecorder recorder;
    engine.tracker.addListener(&recorder);
    const bool processed = engine.processFile((folder / "news.txt").string());
    BOOST_TEST(processed == (c.select == nullptr || std::string(c.select) != "-"), c.name);
    BOOST_TEST_REQUIRE(recorder.values.size() == c.values.size(), c.name);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      BOOST_TEST(std::abs(recorder.values[i] - c.values[i]) < 1e-12, c.name << " value " << i);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PlannedOutputs)

// What the engine says a file will write is what it writes, for the whole
// text and for sections, with every optional output; known beforehand.
BOOST_AUTO_TEST_CASE(the_planned_outputs_are_the_files_written) {
  struct Case {
    const char* name;
    std::function<void(TesselConfig&, const fs::path&)> set;
  };
  const Case cases[] = {
      {"defaults", [](TesselConfig&, const fs::path&) {}},
      {"every output of the whole text",
       [](TesselConfig& c, const fs::path&) { c.outputClean = c.outputPajek = c.outputStatistics = true; }},
      {"sections with matrix",
       [](TesselConfig& c, const fs::path& folder) {
         writeBytes(folder / "select.txt", "3.1.\n3.2.\n");
         writeBytes(folder / "include.txt", "alpha\nbeta\n");
         c.doSelect = c.doInclude = c.outputClean = c.outputPajek = c.outputStatistics = true;
         c.selectFile = (folder / "select.txt").string();
         c.includeFile = (folder / "include.txt").string();
       }},
      {"empty select list",
       [](TesselConfig& c, const fs::path& folder) {
         writeBytes(folder / "select.txt", "\n");
         c.doSelect = c.doInclude = c.outputClean = true;
         c.selectFile = (folder / "select.txt").string();
         c.includeFile = (folder / "select.txt").string();
       }},
      {"unreadable select list",
       [](TesselConfig& c, const fs::path& folder) {
         c.doSelect = true;
         c.selectFile = (folder / "missing.txt").string();
       }},
  };
  for (const Case& c : cases) {
    fs::path folder = freshFolder("planned");
    TestEngine engine;
    c.set(engine.config, folder);
    writeBytes(folder / "news.txt", kText);
    const std::vector<std::string> before = listFolder(folder);
    std::vector<std::string> planned;
    for (const std::string& output : engine.outputsOf((folder / "news.txt").string())) {
      planned.push_back(fs::path(output).filename().string());
    }
    std::sort(planned.begin(), planned.end());
    LogCapture log;
    engine.processFile((folder / "news.txt").string());
    std::vector<std::string> written;
    for (const std::string& name : listFolder(folder)) {
      if (std::find(before.begin(), before.end(), name) == before.end()) written.push_back(name);
    }
    BOOST_TEST(planned == written, c.name);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(UnexpectedErrors)

// The details of such an error go to the front end that takes them (the
// console writes them to standard error) or, by default, to the log at level
// 5 ahead of the two lines every front end gets; the engine itself writes
// nothing to standard error, which nobody reads inside a Java host.
BOOST_AUTO_TEST_CASE(other_errors_are_logged_and_the_file_given_up) {
  struct Case {
    int kind;
    std::string firstLine;
    std::string details;
  };
  const Case cases[] = {
      {0, "Unexpected exception Odd failure", "Odd failure"},
      {1, "Unexpected exception: plain failure", "Exception: plain failure"},
      {2, "Unexpected exception.", "Unknown exception."},
  };
  for (const Case& c : cases) {
    for (const bool frontEndTakesDetails : {true, false}) {
      fs::path folder = freshFolder("unexpected");
      writeBytes(folder / "news.txt", kText);
      const std::string name = (folder / "news.txt").string();
      LogCapture log;
      corvane_test::CapturedStream errors(std::cerr);
      TestEngine engine;
      if (frontEndTakesDetails) engine.takeDiagnostics();
      ThrowingListener listener(c.kind);
      engine.tracker.addListener(&listener);
      BOOST_TEST_CONTEXT("kind " << c.kind << (frontEndTakesDetails ? ", front end" : ", log")) {
        BOOST_TEST(!engine.processFile(name));
        const std::vector<std::string> lastLines = {c.firstLine, "File " + name + " was not processed!"};
        std::vector<std::string> logged = log.at(LOG_ERROR);
        if (frontEndTakesDetails) {
          BOOST_TEST(engine.diagnostics().find(c.details) != std::string::npos);
          BOOST_TEST(logged == lastLines);
        } else {
          BOOST_TEST(engine.diagnostics().empty());
          BOOST_REQUIRE(logged.size() > 2u);
          BOOST_TEST(std::vector<std::string>(logged.end() - 2, logged.end()) == lastLines);
          std::string detailLines;
          for (auto line = logged.begin(); line != logged.end() - 2; ++line) detailLines += *line + "\n";
          BOOST_TEST(detailLines.find(c.details) != std::string::npos);
        }
        BOOST_TEST(errors.text().empty());
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
