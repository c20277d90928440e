#include "devscore/cli/DevscoreMain.h"

#include <iostream>
#include <string>
#include <vector>

#include "devscore/engine/RunLog.h"
#include "log/ConsoleLog.h"
#include "log/Log.h"
#include "text/EngineErrors.h"
#include "utils/ConsoleProgram.h"

namespace {

// An error nobody expected shows its own text on standard error; the run
// did not produce its table.
const ClosingText kClosing{"", true, 1};

int compare(int argc, char** argv, const std::function<std::unique_ptr<DevscoreBase>()>& makeEngine) {
  installConsoleLogs();
  Log& log = Log::getInstance();

  if (argc < 4) {
    // The handlers stay installed: the program ends here.
    std::cout << "Invalid number of parameters, exiting program" << std::endl;
    return 1;
  }
  const std::vector<std::string> inputs{argv[1], argv[2]};
  const std::string output = argv[3];

  try {
    addRunLog(inputs, output);
  } catch (...) {
    // A file of the run that would be overwritten, or a log that cannot be
    // made: said on the console, and nothing is written.
    if (!logExpectedError()) throw;
    log.clear();
    return 1;
  }
  const bool written = makeEngine()->run(inputs, output);
  log.clear();
  return written ? 0 : 1;
}

}  // namespace

int devscoreMain(int argc, char** argv, const std::function<std::unique_ptr<DevscoreBase>()>& makeEngine) {
  return runConsoleProgram(kClosing, [&] { return compare(argc, argv, makeEngine); });
}
