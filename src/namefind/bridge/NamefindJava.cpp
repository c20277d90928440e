#include "namefind/bridge/NamefindJava.h"

#include "bridge/BridgeSession.h"
#include "bridge/KeyValueOptions.h"
#include "utils/StringFunc.h"

namespace {

const char* const kOptionFile = ".tmp_namefind_file.tmp";
const char* const kLogExchangeFile = ".log_namefind_file.tmp";

}  // namespace

NamefindJava::NamefindJava(jobject* object, JNIEnv* env) : JavaFrontEnd(object, env) {
  // The host reads the log exchange file after the call: the lists must
  // land neither there nor on the options it wrote.
  addFrontEndInput(kOptionFile, "option file");
  addFrontEndOutput(kLogExchangeFile, "log exchange file");
}

void NamefindJava::run() {
  BridgeSession session(kLogExchangeFile);
  loadConfig(kOptionFile);
  // The engine logs its own failures; the call itself went through.
  NamefindBase::run(infile, outlist, outrep);
}

void NamefindJava::loadConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::LineFeed, *this, &NamefindJava::setParam);
}

void NamefindJava::setParam(std::string key, std::string value) {
  toLowerCaseRef(key);
  if (key == "infilepath") infile = value;
  else if (key == "outlistfilepath") outlist = value;
  else if (key == "outrepfilepath") outrep = value;
}
