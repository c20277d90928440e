/*
 * Wraps one converter as a console program and turns its result into the exit status.
 */
#include "converters/cli/TableProgram.h"

#include <iostream>

#include "log/ConsoleLog.h"
#include "log/Log.h"

int runTableProgram(int argc, char** argv, const char* usage, TableConverter convert) {
  // The program name counts too.
  if (argc != 3) {
    std::cout << usage << std::endl;
    return 1;
  }
  installConsoleLogs();
  Log& log = Log::getInstance();
  const bool converted = convert(argv[1], argv[2]);
  log.clear();
  return converted ? 0 : 1;
}
