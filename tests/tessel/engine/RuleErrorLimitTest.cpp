// A text given as the replacement list fails on nearly every line: the log
// shows the first hundred rule errors and counts the rest in one line.
#include <boost/test/unit_test.hpp>

#include <string>
#include <vector>

#include "TesselDriverSupport.h"

using namespace driverprobe;

BOOST_AUTO_TEST_CASE(rule_errors_logged_up_to_a_hundred) {
  fs::path folder = freshFolder("rule-limit");
  writeBytes(folder / "news.txt", "alpha beta alpha beta alpha beta\n");
  std::string rules = "a->b\n";
  for (int i = 0; i < 250; ++i) rules += "line " + std::to_string(i) + " without a separator\n";
  writeBytes(folder / "rules.txt", rules);

  LogCapture log;
  TestEngine engine;
  engine.config.doReplace = true;
  engine.config.replaceFile = (folder / "rules.txt").string();
  engine.processFile((folder / "news.txt").string());

  const std::vector<std::string> errors = log.at(LOG_ERROR);
  BOOST_REQUIRE(errors.size() == 103u);
  BOOST_TEST(errors[0] == "There was a problem reading " + engine.config.replaceFile);
  BOOST_TEST(errors[1] == "Seperator (->) not found. Line 2: 'line 0 without a separator'");
  BOOST_TEST(errors[100] == "Seperator (->) not found. Line 101: 'line 99 without a separator'");
  BOOST_TEST(errors[101] == "... and 150 more.");
  BOOST_TEST(errors[102] == "Reading failed.");
}
