// The loop every front end runs over its input files: a log per file, the
// outcome of each file, and the refusal of a file whose outputs would
// overwrite an input or an earlier input's output; and the list reader.
#include <boost/test/unit_test.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "LogScratch.h"
#include "log/FileLoop.h"
#include "log/Log.h"

namespace {

// A loop whose "engine" logs one line per file and writes the outputs it
// planned; files named in `failing` fail, those in `erring` log an error.
struct LoopRun {
  explicit LoopRun(const logtest::ScratchFolder& folder) : folder(folder) {}

  bool run(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
      files.push_back(folder / name);
      if (absent.count(name) == 0 && !boost::filesystem::exists(folder / name)) {
        logtest::writeBytes(folder / name, "text");
      }
    }
    corvane_test::LogCapture capture;
    FileLoop loop([](const std::string& file) { return file + ".log"; },
                  [this](const std::string& file) {
                    processed.push_back(shortName(file));
                    CORVANE_LOG(LOG_INFO, "working on " << shortName(file));
                    if (erring.count(shortName(file)) != 0) CORVANE_LOG(LOG_ERROR, "a file could not be written");
                    for (const std::string& output : outputs[shortName(file)]) logtest::writeBytes(folder / output, "new");
                    return failing.count(shortName(file)) == 0;
                  },
                  logFailure);
    for (const auto& input : runInputs) loop.addRunInput(folder / input.first, input.second);
    if (!readsOf.empty()) {
      loop.setInputsOf([this](const std::string& file) {
        std::vector<std::string> paths;
        for (const std::string& input : readsOf[shortName(file)]) paths.push_back(folder / input);
        return paths;
      });
    }
    if (planning) {
      loop.setOutputsOf([this](const std::string& file) {
        std::vector<std::string> paths;
        for (const std::string& output : outputs[shortName(file)]) paths.push_back(folder / output);
        return paths;
      });
    }
    const bool result = loop.run(files);
    Log::getInstance().clear();
    // The messages of levels 3 and up, errors marked "E " and the rest "I ".
    for (const corvane_test::LoggedLine& line : capture.lines) {
      if (line.level >= LOG_INFO) lines.push_back((line.level == LOG_ERROR ? "E " : "I ") + line.message);
    }
    return result;
  }

  std::string shortName(const std::string& file) const { return file.substr(folder.path().size() + 1); }

  // The lines that name files, with the folder taken out.
  std::vector<std::string> errors() const {
    std::vector<std::string> found;
    for (std::string line : lines) {
      if (line[0] != 'E') continue;
      for (std::size_t at; (at = line.find(folder.path() + "/")) != std::string::npos;) {
        line.erase(at, folder.path().size() + 1);
      }
      found.push_back(line);
    }
    return found;
  }

  const logtest::ScratchFolder& folder;
  std::map<std::string, std::vector<std::string>> outputs;
  std::map<std::string, int> failing;
  std::map<std::string, int> erring;
  // Inputs not made before the run: they do not open.
  std::map<std::string, int> absent;
  // The files a file's run reads, where they are not the file itself.
  std::map<std::string, std::vector<std::string>> readsOf;
  bool planning = true;
  FileLoop::LogFailure logFailure = FileLoop::LogFailure::kFailFile;
  std::vector<std::pair<std::string, std::string>> runInputs;
  std::vector<std::string> processed;
  std::vector<std::string> lines;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(FileLoopRuns)

BOOST_AUTO_TEST_CASE(each_file_gets_its_log_and_its_outcome) {
  logtest::ScratchFolder folder;
  LoopRun loop(folder);
  loop.failing["b.txt"] = 1;
  loop.erring["c.txt"] = 1;
  BOOST_TEST(loop.run({"a.txt", "b.txt", "c.txt", "d.txt"}) == false);
  BOOST_TEST(loop.processed == (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
    BOOST_TEST(logtest::readBytes(folder / (std::string(name) + ".log")).find("working on " + std::string(name)) !=
                   std::string::npos,
               name);
  }
  LoopRun clean(folder);
  BOOST_TEST(clean.run({"a.txt", "d.txt"}));
}

// A log that cannot be created fails its file with a logged error; the next
// file follows.
BOOST_AUTO_TEST_CASE(a_file_without_its_log_fails_alone) {
  logtest::ScratchFolder folder;
  boost::filesystem::create_directories(folder / "a.txt.log");
  LoopRun loop(folder);
  BOOST_TEST(loop.run({"a.txt", "b.txt"}) == false);
  BOOST_TEST(loop.processed == std::vector<std::string>{"b.txt"});
  BOOST_TEST(loop.errors() ==
             (std::vector<std::string>{"E File could not be created: a.txt.log (Is a directory)",
                                       "E File a.txt was not processed!"}));
}

// Where a program's own frame reports it, the log's error leaves the loop as
// it came: nothing is logged for it, and no later file runs.
BOOST_AUTO_TEST_CASE(a_log_failure_can_be_passed_on) {
  logtest::ScratchFolder folder;
  boost::filesystem::create_directories(folder / "b.txt.log");
  LoopRun loop(folder);
  loop.logFailure = FileLoop::LogFailure::kPassOn;
  corvane_test::LogCapture capture;
  BOOST_CHECK_EXCEPTION(loop.run({"a.txt", "b.txt", "c.txt"}), std::invalid_argument,
                        [&](const std::invalid_argument& e) {
                          return std::string(e.what()) ==
                                 "File could not be created: " + (folder / "b.txt.log") + " (Is a directory)";
                        });
  BOOST_TEST(loop.processed == std::vector<std::string>{"a.txt"});
  BOOST_TEST(capture.atLevel(LOG_ERROR).empty());
}

// A name that does not open (a line of a text given as the list) gets no log
// of its own: a file of its log's name stays as it was, and its error goes to
// the run's logs. Where a run reads other files than its name, those count.
BOOST_AUTO_TEST_CASE(a_file_that_does_not_open_gets_no_log) {
  logtest::ScratchFolder folder;
  logtest::writeBytes(folder / "summary.log", "my notes\n");
  logtest::writeBytes(folder / "net.wtg", "words");
  LoopRun loop(folder);
  loop.absent = {{"summary", 1}, {"net", 1}, {"half", 1}};
  loop.readsOf = {{"net", {"net.wtg"}},
                  {"half", {"net.wtg", "half.ptg"}},
                  {"story.txt", {"story.txt"}},
                  {"summary", {"summary"}}};
  loop.outputs = {{"summary", {"summary.wrd"}}, {"net", {"net.txt"}}, {"half", {"half.txt"}}};
  loop.erring["summary"] = 1;
  BOOST_TEST(loop.run({"story.txt", "summary", "net", "half"}) == false);
  BOOST_TEST(loop.processed == (std::vector<std::string>{"story.txt", "summary", "net", "half"}));
  BOOST_TEST(logtest::readBytes(folder / "summary.log") == "my notes\n");
  BOOST_TEST(!boost::filesystem::exists(folder / "half.log"));
  BOOST_TEST(boost::filesystem::exists(folder / "story.txt.log"));
  BOOST_TEST(boost::filesystem::exists(folder / "net.log"));
  BOOST_TEST(loop.errors() == std::vector<std::string>{"E a file could not be written"});
}

// The list file and the other files every run reads are inputs too, and a
// file's own outputs must name different files.
BOOST_AUTO_TEST_CASE(run_inputs_and_a_files_own_outputs_are_checked) {
  logtest::ScratchFolder folder;
  logtest::writeBytes(folder / "list.txt", "list");
  logtest::writeBytes(folder / "a.txt", "input");
  logtest::writeBytes(folder / "b.txt", "input");
  boost::filesystem::create_symlink("b.pr", folder / "b.wrd");
  LoopRun loop(folder);
  loop.runInputs = {{"list.txt", "list file"}};
  loop.outputs = {{"a.txt", {"a.wrd", "list.txt"}}, {"b.txt", {"b.wrd", "b.pr"}}};
  BOOST_TEST(loop.run({"a.txt", "b.txt"}) == false);
  BOOST_TEST(loop.processed.empty());
  BOOST_TEST(loop.errors() ==
             (std::vector<std::string>{"E Output list.txt of a.txt would overwrite the list file list.txt.",
                                       "E File a.txt was not processed!",
                                       "E Output b.pr of b.txt would overwrite b.wrd, an output of b.txt.",
                                       "E File b.txt was not processed!"}));
  BOOST_TEST(logtest::readBytes(folder / "list.txt") == "list");
  BOOST_TEST(!boost::filesystem::exists(folder / "a.txt.log"));
}

BOOST_AUTO_TEST_CASE(no_output_overwrites_an_input_or_an_earlier_output) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::map<std::string, std::vector<std::string>> outputs;
    std::vector<std::string> processed;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"no clash", {"a.txt", "b.txt"}, {{"a.txt", {"a.pr"}}, {"b.txt", {"b.pr"}}}, {"a.txt", "b.txt"}, {}},
      {"an output is a listed input",
       {"a.txt", "a.pr", "b.txt"},
       {{"a.txt", {"a.wrd", "a.pr"}}, {"a.pr", {"a.pr"}}, {"b.txt", {"b.pr"}}},
       {"b.txt"},
       {"E Output a.pr of a.txt would overwrite the input file a.pr.", "E File a.txt was not processed!",
        "E Output a.pr of a.pr would overwrite the input file a.pr.", "E File a.pr was not processed!"}},
      {"another spelling of an existing input",
       {"a.txt", "sub/../a.pr"},
       {{"a.txt", {"a.pr"}}, {"sub/../a.pr", {}}},
       {"sub/../a.pr"},
       {"E Output a.pr of a.txt would overwrite the input file sub/../a.pr.", "E File a.txt was not processed!"}},
      {"an earlier input's output",
       {"a.txt", "a.md"},
       {{"a.txt", {"a.wrd", "a.pr"}}, {"a.md", {"a.wrd", "a.pr"}}},
       {"a.txt"},
       {"E Output a.wrd of a.md would overwrite a.wrd, an output of a.txt.", "E File a.md was not processed!"}},
      {"a log is an input",
       {"a.txt", "a.txt.log"},
       {{"a.txt", {"a.pr"}}, {"a.txt.log", {"a.txt.pr"}}},
       {"a.txt.log"},
       {"E Output a.txt.log of a.txt would overwrite the input file a.txt.log.", "E File a.txt was not processed!"}},
  };
  for (const Case& c : cases) {
    logtest::ScratchFolder folder;
    boost::filesystem::create_directories(folder / "sub");
    for (const std::string& file : c.files) logtest::writeBytes(folder / file, "input");
    LoopRun loop(folder);
    loop.outputs = c.outputs;
    BOOST_TEST(loop.run(c.files) == c.errors.empty(), c.name);
    BOOST_TEST(loop.processed == c.processed, c.name);
    BOOST_TEST(loop.errors() == c.errors, c.name);
    for (const std::string& file : c.files) {
      BOOST_TEST(logtest::readBytes(folder / file) == "input", c.name << ": " << file << " unchanged");
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(FileListReading)

BOOST_AUTO_TEST_CASE(names_are_cleaned_and_empty_lines_skipped) {
  logtest::ScratchFolder folder;
  logtest::writeBytes(folder / "list.txt", "\xEF\xBB\xBF" "a.txt\r\n\r\n  \r\n  b c.txt \t\r\n\x01" "d.txt");
  std::vector<std::string> files = {"stale"};
  BOOST_TEST(readFileList(folder / "list.txt", files));
  BOOST_TEST(files == (std::vector<std::string>{"a.txt", "b c.txt", "d.txt"}));

  files = {"kept"};
  BOOST_TEST(!readFileList(folder / "missing.txt", files));
  BOOST_TEST(!readFileList(folder.path(), files));
  BOOST_TEST(files == std::vector<std::string>{"kept"});
}

BOOST_AUTO_TEST_SUITE_END()
