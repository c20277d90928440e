#include "vantor/cli/VantorCli.h"

#include <iostream>

#include <boost/program_options/errors.hpp>

#include "log/ConsoleLog.h"
#include "log/Log.h"

VantorCli::VantorCli() {}

VantorCli::~VantorCli() {}

bool VantorCli::isCancelled() { return false; }

void VantorCli::setProgress(double) {}

int VantorCli::run(int argc, char** argv) {
  installConsoleLogs();
  Log& log = Log::getInstance();

  int status = 1;
  if (parseArguments(argc, argv) && process()) status = 0;
  log.clear();
  return status;
}

bool VantorCli::parseArguments(int argc, char** argv) {
  try {
    parser.parseCmd(argc, argv);
  } catch (const boost::program_options::error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    std::cout << parser.getHelpMessage() << std::endl;
    return false;
  }
  if (argc < 2 || parser.isHelpFlag()) {
    std::cout << parser.getHelpMessage() << std::endl;
    return false;
  }
  return true;
}
