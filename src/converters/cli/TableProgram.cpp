#include "converters/cli/TableProgram.h"

#include <iostream>

#include "log/Log.h"
#include "log/StreamLogHandler.h"
#include "log/SystemLogHandler.h"

int runTableProgram(int argc, char** argv, const char* usage, TableConverter convert) {
  if (argc != 3) {
    std::cout << usage << std::endl;
    return 1;
  }
  Log& log = Log::getInstance();
  log.addHandler(new StreamLogHandler(&std::cout, false));
  SystemLogHandler::install();
  const bool converted = convert(argv[1], argv[2]);
  log.clear();
  return converted ? 0 : 1;
}
