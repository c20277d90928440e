// One run of an engine: its log lines, the inputs it insists on, failures
// that leave no table, and repeated runs of one engine.
#include <boost/test/unit_test.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devscore/engine/DevscorePair.h"
#include "devscore/engine/DevscorePairNet.h"
#include "devscore/engine/DevscoreWord.h"
#include "log/LogHandlerScope.h"
#include "log/StreamLogHandler.h"

namespace {

// Binary mode keeps the line ends as given. The stream closes on return, so an engine run
// afterwards reads the complete text, and an earlier file of that name is replaced.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Binary mode again, so that CR LF in a table stays visible to the checks.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// What the run logged, with its result.
std::string logOf(DevscoreBase& engine, const std::vector<std::string>& inputs, const std::string& output,
                  bool& result) {
  // The stream is declared before the scope, so it is destroyed after it and outlives the
  // handler's use of its address. The run's result goes out through the reference because the
  // return value carries the log.
  std::ostringstream logged;
  LogHandlerScope scope(new StreamLogHandler(&logged, false));
  result = engine.run(inputs, output);
  return logged.str();
}

}  // namespace

BOOST_AUTO_TEST_SUITE(EngineRunChecks)

BOOST_AUTO_TEST_CASE(two_inputs_are_required) {
  writeFile("a.wrd", "WORD FREQUENCY\napple 1\n");
  // One, three and no inputs. The file named does exist, so only the number of inputs can cause
  // the refusal.
  for (const std::vector<std::string>& inputs :
       {std::vector<std::string>{"a.wrd"}, std::vector<std::string>{"a.wrd", "a.wrd", "a.wrd"},
        std::vector<std::string>{}}) {
    DevscoreWord engine;
    bool result = true;
    // The whole log is compared: the refusal comes without any of the configuration lines.
    BOOST_TEST(logOf(engine, inputs, "count.txt", result) == "\nERROR: Two input files are required.\n");
    BOOST_TEST(!result);
    BOOST_TEST(!exists("count.txt"));
  }
}

BOOST_AUTO_TEST_CASE(configuration_lines_name_the_kind_of_input) {
  writeFile("a.pr", "H\na b 1\n");
  writeFile("a.net", "*Vertices 1\n1 \"a\"\n*Arcs\n1 1 1\n");
  struct Case {
    DevscoreBase* engine;
    const char* input;
    const char* word;
    const char* label;
  };
  DevscoreWord word;
  DevscorePair pair;
  DevscorePairNet net;
  writeFile("a.wrd", "WORD FREQUENCY\napple 1\n");
  // The labels have four characters, matching the four compared at the start of the table. A
  // network is labelled "Pair" like a pair file; only the log line tells NET from PR.
  for (const Case& c : {Case{&word, "a.wrd", "WRD", "Word"}, Case{&pair, "a.pr", "PR", "Pair"},
                        Case{&net, "a.net", "NET", "Pair"}}) {
    bool result = false;
    const std::string logged = logOf(*c.engine, {c.input, c.input}, "kind.txt", result);
    BOOST_TEST(result);
    // Equality also shows that a successful run logs nothing beyond these three lines.
    BOOST_TEST(logged == std::string("\nFirst input ") + c.word + " file is " + c.input + ".\nSecond input " + c.word +
                             " file is " + c.input + ".\nOutput file is kind.txt.\n");
    BOOST_TEST(readFile("kind.txt").compare(0, 4, c.label) == 0);
  }
}

BOOST_AUTO_TEST_CASE(failures_are_logged_and_leave_no_table) {
  writeFile("a.wrd", "WORD FREQUENCY\napple 1\n");
  DevscoreWord engine;
  bool result = true;
  // The first input is readable and the second is missing, so a failure halfway through the inputs
  // must still leave no table.
  std::string logged = logOf(engine, {"a.wrd", "missing.wrd"}, "fail.txt", result);
  BOOST_TEST(!result);
  BOOST_TEST(logged.find("\nERROR: Failed to open file\n\tFilename: missing.wrd\n") != std::string::npos, logged);
  BOOST_TEST(!exists("fail.txt"));

  // An input that is a folder does not open either.
  logged = logOf(engine, {".", "a.wrd"}, "fail.txt", result);
  BOOST_TEST(!result);
  BOOST_TEST(logged.find("ERROR: Failed to open file\n\tFilename: .\n") != std::string::npos, logged);

  // Both inputs are readable here, so the failure can come only from opening the output.
  logged = logOf(engine, {"a.wrd", "a.wrd"}, "no-such-folder/out.txt", result);
  BOOST_TEST(!result);
  BOOST_TEST(logged.find("ERROR: Problem with output : Failed to open file (No such file or directory)\n"
                         "\tFilename: no-such-folder/out.txt") !=
                 std::string::npos,
             logged);

  // The same engine runs again after a failure, from fresh lists.
  writeFile("b.wrd", "WORD FREQUENCY\npear 2\n");
  // The first run reads apple and the second reads only pear, into the same output. An apple left
  // in the table would mean that the lists were carried over or the old table was not replaced.
  logOf(engine, {"a.wrd", "b.wrd"}, "again.txt", result);
  BOOST_TEST(result);
  logOf(engine, {"b.wrd", "b.wrd"}, "again.txt", result);
  const std::string text = readFile("again.txt");
  BOOST_TEST(text.find("apple") == std::string::npos);
  // The preceding CR LF pins pear to the start of a row after the first line.
  BOOST_TEST(text.find("\r\npear ") != std::string::npos);
}

BOOST_AUTO_TEST_SUITE_END()
