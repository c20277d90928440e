#include "devscore/bridge/DevscoreJava.h"

#include <memory>
#include <vector>

#include "bridge/BridgeSession.h"
#include "bridge/KeyValueOptions.h"
#include "devscore/engine/DevscorePair.h"
#include "devscore/engine/DevscorePairNet.h"
#include "devscore/engine/DevscoreWord.h"
#include "devscore/engine/RunLog.h"
#include "log/Log.h"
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
  BridgeSession session(kLogExchangeFile);
  readConfig(kOptionFile);

  std::unique_ptr<DevscoreBase> engine = makeEngine(type);
  if (!engine) {
    CORVANE_LOG(LOG_ERROR, "Internal error. Invalid test type.");
    return;
  }
  const std::vector<std::string> inputs{file1, file2};
  // A file that would be overwritten, or a run log that cannot be made, ends
  // the call before the test runs; the call's frame logs the reason.
  addRunLog(inputs, out, {{kOptionFile, "option file"}, {kLogExchangeFile, "log exchange file"}});
  // A failed test is logged by the engine; the call itself went through.
  engine->run(inputs, out);
}

void DevscoreJava::readConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::LineFeed, *this, &DevscoreJava::setOption);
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
