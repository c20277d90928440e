// The start of a run's log: every file the run writes is checked against the
// files it reads and against each other before the log is created, and a
// refusal or a log that cannot be made is the io_error both front ends report.
#include <boost/test/unit_test.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "devscore/engine/RunLog.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "streamfilters/ErrorPrinters.h"

namespace {

// The message of the io_error addRunLog throws, or "" when it throws none.
std::string refusal(const std::vector<std::string>& inputs, const std::string& output,
                    const std::vector<platform::WritePlan::File>& otherFiles = {}) {
  try {
    addRunLog(inputs, output, otherFiles);
  } catch (const io_error& e) {
    std::ostringstream text;
    text << e;
    return text.str();
  }
  Log::getInstance().clear();
  return "";
}

}  // namespace

BOOST_AUTO_TEST_SUITE(RunLogChecks)

BOOST_AUTO_TEST_CASE(clashes_are_refused_before_the_log_is_made) {
  std::ofstream("r.wrd") << "WORD FREQUENCY\n";
  std::ofstream("s.wrd") << "WORD FREQUENCY\n";
  BOOST_REQUIRE(symlink("s.wrd", "link.wrd.log") == 0);
  struct Case {
    std::vector<std::string> inputs;
    std::string output;
    std::string message;
  };
  const Case cases[] = {
      {{"r.wrd", "r.wrd.log"}, "t.txt", "Run log r.wrd.log would overwrite the input file r.wrd.log."},
      {{"r.wrd", "s.wrd"}, "r.wrd.log", "Output r.wrd.log would overwrite the run log r.wrd.log."},
      {{"r.wrd", "s.wrd"}, "./s.wrd", "Output ./s.wrd would overwrite the input file s.wrd."},
      {{"link.wrd", "s.wrd"}, "t.txt", "Run log link.wrd.log would overwrite the input file s.wrd."},
  };
  for (const Case& c : cases) {
    BOOST_TEST(refusal(c.inputs, c.output) == c.message);
    BOOST_TEST(Log::getInstance().handlerCount() == 0u);
  }
  BOOST_TEST(!std::ifstream("r.wrd.log").good());
  BOOST_TEST(!std::ifstream("t.txt").good());

  // Files of the call besides the inputs, such as a bridge's exchange files.
  BOOST_TEST(refusal({"r.wrd", "s.wrd"}, ".options", {{".options", "option file"}}) ==
             "Output .options would overwrite the option file .options.");
  BOOST_TEST(!std::ifstream("r.wrd.log").good());
}

BOOST_AUTO_TEST_CASE(the_log_is_made_beside_the_first_input) {
  std::ofstream("q.wrd") << "WORD FREQUENCY\n";
  BOOST_TEST(refusal({"no-folder/q.wrd", "q.wrd"}, "t.txt") ==
             "File could not be created: no-folder/q.wrd.log (No such file or directory)");
  BOOST_TEST(Log::getInstance().handlerCount() == 0u);

  addRunLog({"q.wrd", "q.wrd"}, "t.txt");
  BOOST_TEST(Log::getInstance().handlerCount() == 1u);
  CORVANE_LOG(LOG_CONFIG, "logged");
  Log::getInstance().clear();
  BOOST_TEST(corvane_test::readBytes("q.wrd.log") == "\r\nlogged\r\n");
}

BOOST_AUTO_TEST_SUITE_END()
