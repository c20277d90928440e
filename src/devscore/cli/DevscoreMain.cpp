#include "devscore/cli/DevscoreMain.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "devscore/engine/RunLog.h"
#include "log/ConsoleLog.h"
#include "log/Log.h"

int devscoreMain(int argc, char** argv, const std::function<std::unique_ptr<DevscoreBase>()>& makeEngine) {
  installConsoleLogs();
  Log& log = Log::getInstance();

  if (argc < 4) {
    std::cout << "Invalid number of parameters, exiting program" << std::endl;
    return 1;
  }
  const std::vector<std::string> inputs{argv[1], argv[2]};
  const std::string output = argv[3];

  if (!addRunLog(inputs[0])) {
    log.clear();
    return 1;
  }
  bool written = false;
  try {
    written = makeEngine()->run(inputs, output);
  } catch (const std::exception& e) {
    // Out of memory and the like: reported, not a crash.
    CORVANE_LOG(LOG_ERROR, e.what());
  }
  log.clear();
  return written ? 0 : 1;
}
