/*
 * Gives the log a new standard-output handler to own, then installs system logging.
 */
#include "log/ConsoleLog.h"

#include <iostream>

#include "log/Log.h"
#include "log/StreamLogHandler.h"
#include "log/SystemLogHandler.h"

void installConsoleLogs() {
  Log::getInstance().addHandler(new StreamLogHandler(&std::cout, false));
  SystemLogHandler::install();
}
