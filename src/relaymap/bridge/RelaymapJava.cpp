#include "relaymap/bridge/RelaymapJava.h"

#include <iostream>

#include "bridge/JavaCallbacks.h"
#include "bridge/KeyValueOptions.h"
#include "log/JavaLogHandler.h"
#include "log/Log.h"
#include "log/StreamLogHandler.h"
#include "log/SystemLogHandler.h"
#include "utils/StringFunc.h"

namespace {

const char* const kOptionFile = ".tmp_relaymap_file.tmp";
const char* const kLogExchangeFile = ".log_relaymap_file.tmp";

}  // namespace

RelaymapJava::RelaymapJava(jobject* object, JNIEnv* env) : object(object), env(env) {}

RelaymapJava::~RelaymapJava() {}

bool RelaymapJava::isCancelled() { return callIsCancelled(env, *object); }

void RelaymapJava::setProgress(double fraction) { callSetProgress(env, *object, fraction); }

void RelaymapJava::run() {
  Log& log = Log::getInstance();
  SystemLogHandler::install();
  log.addHandler(new JavaLogHandler(kLogExchangeFile));

  config = RelaymapJavaConfig();
  readConfig(kOptionFile);

  // The network's log stays until the log is emptied below.
  log.addHandler(new StreamLogHandler(config.wtgFile + ".log"));

  seedWord = config.seedWord;
  seedIndex = -1;
  targetWord = config.targetWord;
  targetIndex = -1;
  useCentralWord = config.targetWord.empty();
  maxPathSize = config.maxPathSize;
  maxPathWeight = config.maxPathWeight;
  numberOfPaths = config.numberOfPaths;
  processFile(config.wtgFile, config.ptgFile, config.wtgFile + ".relaymap.txt");

  log.clear();
}

void RelaymapJava::readConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::LineFeed,
                      [this](const std::string& key, const std::string& value) { setOption(key, value); });
}

void RelaymapJava::setOption(std::string key, std::string value) {
  toLowerCaseRef(key);
  if (key == "wtgfilepath") config.wtgFile = value;
  else if (key == "ptgfilepath") config.ptgFile = value;
  else if (key == "seedword") config.seedWord = value;
  else if (key == "targetword") config.targetWord = value;
  else if (key == "maxpathsize") config.maxPathSize = optionInt(value);
  else if (key == "maxpathweight") config.maxPathWeight = optionDouble(value);
  else if (key == "numberofpaths") config.numberOfPaths = optionInt(value);
  else std::cout << "ERROR: " << key << " = " << value << ". Input not recognized." << std::endl;
}
