#include "chronocut/bridge/ChronocutJava.h"

#include <exception>
#include <iostream>

#include "bridge/BridgeSession.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "log/LogLineStream.h"

namespace {

const char* const kOptionFile = ".tmp_chronocut_file.tmp";
const char* const kLogExchangeFile = ".log_chronocut_file.tmp";

}  // namespace

void ChronocutJava::run() {
  BridgeSession session(kLogExchangeFile);
  parseArguments(session, kOptionFile);
  // The job must not write over the files of the call either.
  addRunInput(kOptionFile, "option file");
  addRunOutput(kLogExchangeFile, "log file");
  // Nobody reads a Java host's standard error: the details of an error
  // nobody expected become error lines of the log, before the job's own.
  LogLineStream diagnostics(LOG_ERROR);
  execute(diagnostics);
}

void ChronocutJava::parseArguments(const BridgeSession& session, const std::string& path) {
  try {
    session.readParserOptions(path, parser);
    readOptions(parser.getArguments());
  } catch (const io_error&) {
    // A missing option file ends the call: the host always writes one, so its
    // absence means the call cannot be what was meant. The call's frame logs
    // the error.
    throw;
  } catch (const std::exception& e) {
    std::cout << "Caught: " << e.what() << std::endl;
  } catch (...) {
  }
}
