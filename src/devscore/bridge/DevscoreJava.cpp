#include "devscore/bridge/DevscoreJava.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "bridge/KeyValueOptions.h"
#include "devscore/engine/DevscorePair.h"
#include "devscore/engine/DevscorePairNet.h"
#include "devscore/engine/DevscoreWord.h"
#include "devscore/engine/RunLog.h"
#include "log/JavaLogHandler.h"
#include "log/Log.h"
#include "log/SystemLogHandler.h"
#include "utils/StringFunc.h"

namespace {

const char* const kOptionFile = ".tmp_dv_file.tmp";
const char* const kLogExchangeFile = ".log_dv.tmp";

enum TestType { NO_TEST = 0, WORD_TEST = 1, PAIR_TEST = 2, PAIRNET_TEST = 3 };

std::unique_ptr<DevscoreBase> makeEngine(int type) {
  switch (type) {
    case WORD_TEST: return std::make_unique<DevscoreWord>();
    case PAIR_TEST: return std::make_unique<DevscorePair>();
    case PAIRNET_TEST: return std::make_unique<DevscorePairNet>();
    default: return nullptr;
  }
}

}  // namespace

DevscoreJava::DevscoreJava(jobject* object, JNIEnv* env) : object(object), env(env), type(NO_TEST) {}

DevscoreJava::~DevscoreJava() {}

void DevscoreJava::run() {
  Log& log = Log::getInstance();
  SystemLogHandler::install();
  log.addHandler(new JavaLogHandler(kLogExchangeFile));

  readConfig(kOptionFile);

  std::unique_ptr<DevscoreBase> engine = makeEngine(type);
  if (!engine) {
    CORVANE_LOG(LOG_ERROR, "Internal error. Invalid test type.");
    log.clear();
    return;
  }
  if (!addRunLog(file1)) throw std::invalid_argument("The run log could not be created.");
  // A failed test is logged by the engine; the call itself went through.
  engine->run(std::vector<std::string>{file1, file2}, out);
  log.clear();
}

void DevscoreJava::readConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::LineFeed,
                      [this](const std::string& key, const std::string& value) { setOption(key, value); });
}

void DevscoreJava::setOption(std::string key, std::string value) {
  toLowerCaseRef(key);
  if (key == "type") {
    toLowerCaseRef(value);
    if (value == "word") type = WORD_TEST;
    else if (value == "pair") type = PAIR_TEST;
    else if (value == "pairnet") type = PAIRNET_TEST;
  } else if (key == "file1") {
    file1 = value;
  } else if (key == "file2") {
    file2 = value;
  } else if (key == "out") {
    out = value;
  }
}
