#include "chronocut/bridge/ChronocutJava.h"

#include <exception>
#include <fstream>
#include <iostream>

#include "bridge/JavaCallbacks.h"
#include "log/JavaLogHandler.h"
#include "log/Log.h"
#include "log/SystemLogHandler.h"
#include "utils/StreamFunc.h"

namespace {

const char* const kOptionFile = ".tmp_chronocut_file.tmp";
const char* const kLogExchangeFile = ".log_chronocut_file.tmp";

}  // namespace

ChronocutJava::ChronocutJava(jobject* object, JNIEnv* env) : object(object), env(env) {}

ChronocutJava::~ChronocutJava() {}

bool ChronocutJava::isCancelled() { return callIsCancelled(env, *object); }

void ChronocutJava::setProgress(double progress) { callSetProgress(env, *object, progress); }

void ChronocutJava::run() {
  Log& log = Log::getInstance();
  SystemLogHandler::install();
  log.addHandler(new JavaLogHandler(kLogExchangeFile));
  parseArguments(kOptionFile);
  execute();
  log.clear();
}

void ChronocutJava::parseArguments(std::string path) {
  // A missing option file ends the call with an error line: the host always
  // writes one, so its absence means the call cannot be what was meant.
  std::ifstream options(path.c_str(), std::ios::in | std::ios::binary);
  checkOpenedFile(options, path, "option file");
  readBOM(options);
  try {
    parser.parseStream(options);
    readOptions(parser.getArguments());
  } catch (const std::exception& e) {
    std::cout << "Caught: " << e.what() << std::endl;
  } catch (...) {
  }
}
