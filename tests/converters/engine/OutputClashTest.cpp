// Checks of the converters' refusals of an output that would land on another
// file of the run: the other table of a Pajek file, or a file the caller's run
// keeps (a bridge's option file). Nothing may be written before the refusal.
#include <boost/test/unit_test.hpp>

#include <unistd.h>

#include <string>
#include <vector>

#include "FileBytes.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "converters/engine/NetworkConverters.h"
#include "log/Log.h"
#include "platform/WritePlan.h"

using corvane_test::LogCapture;
using corvane_test::ScratchFolder;

BOOST_AUTO_TEST_SUITE(OutputClash)

BOOST_AUTO_TEST_CASE(pajek_tables_that_are_one_file) {
  ScratchFolder folder("clash");
  const std::string input = folder.file("net.net", "*Vertices 1\r\n1 \"a\"\r\n*Arcs\r\n1 1 2\r\n");
  const std::string nodes = folder / "nodes.csv";
  struct Case {
    const char* name;
    std::string links;  // a spelling of the node table's path, or a link to it
    bool link;
  };
  const Case cases[] = {
      {"same spelling", nodes, false},
      {"another spelling", folder.path() + "/./nodes.csv", false},
      {"a link to a table not there yet", folder / "links.csv", true},
  };
  for (const Case& c : cases) {
    if (c.link) BOOST_REQUIRE(::symlink(nodes.c_str(), c.links.c_str()) == 0);
    LogCapture log;
    BOOST_TEST(!netToCsv(input, nodes, c.links), c.name);
    BOOST_TEST(log.at(LOG_ERROR) == std::vector<std::string>{"Output " + c.links + " would overwrite the output " +
                                                             nodes + "."},
               c.name);
    BOOST_TEST(::access(nodes.c_str(), F_OK) != 0, c.name);
  }
}

BOOST_AUTO_TEST_CASE(tables_over_the_callers_files) {
  ScratchFolder folder("clash");
  const std::string input = folder.file("in.pr", "W1 W2 F\r\na b 3\r\n");
  const std::string options = folder.file("options.tmp", "type arcexport\n");
  platform::WritePlan runFiles;
  runFiles.addInput(options, "option file");
  const std::string spelt = folder.path() + "/../" + folder.path().substr(folder.path().rfind('/') + 1) +
                            "/options.tmp";
  LogCapture log;
  BOOST_TEST(!ptgToCsv(input, spelt, runFiles));
  BOOST_TEST(!wtgToCsv(input, options, runFiles));
  BOOST_TEST(!netToCsv(input, "", options, runFiles));
  BOOST_TEST(log.at(LOG_ERROR) == (std::vector<std::string>{
                                      "Output " + spelt + " would overwrite the option file " + options + ".",
                                      "Output " + options + " would overwrite the option file " + options + ".",
                                      "Output " + options + " would overwrite the option file " + options + "."}));
  BOOST_TEST(corvane_test::readBytes(options) == "type arcexport\n");
}

BOOST_AUTO_TEST_SUITE_END()
