#include "vantor/cli/VantorCli.h"

#include <iostream>

#include <boost/program_options/errors.hpp>

#include "log/ConsoleLog.h"
#include "log/Log.h"
#include "platform/RunFiles.h"
#include "utils/ConsoleProgram.h"

int VantorCli::run(int argc, char** argv) {
  installConsoleLogs();
  parseArguments(argc, argv);
  // Vantor writes no file, so no overwrite check names the files it reads:
  // the system log keeps out of them all the same.
  const VantorInfo info = getInfo();
  platform::RunFiles::name({info.pr1, info.pr2});
  const int status = process() ? 0 : 1;
  Log::getInstance().clear();
  return status;
}

void VantorCli::parseArguments(int argc, char** argv) {
  try {
    parser.parseCmd(argc, argv);
  } catch (const boost::program_options::error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    std::cout << parser.getHelpMessage() << std::endl;
    throw ProgramEnd{1};
  }
  if (argc < 2 || parser.isHelpFlag()) {
    std::cout << parser.getHelpMessage() << std::endl;
    throw ProgramEnd{1};
  }
}
