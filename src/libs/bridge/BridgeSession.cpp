#include "bridge/BridgeSession.h"

#include <exception>
#include <fstream>

#include "log/JavaLogHandler.h"
#include "log/Log.h"
#include "log/SystemLogHandler.h"
#include "utils/ArgumentParser.h"
#include "utils/StreamFunc.h"

BridgeSession::BridgeSession(const std::string& logExchangeFile) : exceptionsAtStart(std::uncaught_exceptions()) {
  try {
    SystemLogHandler::install();
    Log::getInstance().addHandler(new JavaLogHandler(logExchangeFile));
  } catch (...) {
    Log::getInstance().clear();
    throw;
  }
}

BridgeSession::~BridgeSession() {
  // An error on its way out still has to reach the log exchange file: the
  // call's frame (runBridgeCall) logs it and then empties the log itself.
  if (std::uncaught_exceptions() > exceptionsAtStart) return;
  try {
    Log::getInstance().clear();
  } catch (...) {
  }
}

void BridgeSession::readParserOptions(const std::string& optionFile, ArgumentParser& parser) const {
  std::ifstream options;
  openToRead(options, optionFile, std::ios::in | std::ios::binary);
  checkOpenedFile(options, optionFile, "option file");
  try {
    throwWhenBad(options);
    readBOM(options);
    parser.parseStream(options);
  } catch (...) {
    // The parser's own refusals pass on as they are.
    rethrowReadFailure(optionFile, "option file");
  }
}
