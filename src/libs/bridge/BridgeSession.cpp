#include "bridge/BridgeSession.h"

#include <fstream>

#include "log/JavaLogHandler.h"
#include "log/Log.h"
#include "log/SystemLogHandler.h"
#include "utils/ArgumentParser.h"
#include "utils/StreamFunc.h"

BridgeSession::BridgeSession(const std::string& logExchangeFile) {
  try {
    SystemLogHandler::install();
    Log::getInstance().addHandler(new JavaLogHandler(logExchangeFile));
  } catch (...) {
    Log::getInstance().clear();
    throw;
  }
}

BridgeSession::~BridgeSession() {
  try {
    Log::getInstance().clear();
  } catch (...) {
  }
}

void BridgeSession::readKeyValueOptions(
    const std::string& optionFile, ValueEnd valueEnd,
    const std::function<void(const std::string&, const std::string&)>& apply) const {
  ::readKeyValueOptions(optionFile, valueEnd, apply);
}

void BridgeSession::readParserOptions(const std::string& optionFile, ArgumentParser& parser) const {
  std::ifstream options(optionFile, std::ios::in | std::ios::binary);
  checkOpenedFile(options, optionFile, "option file");
  readBOM(options);
  parser.parseStream(options);
}
