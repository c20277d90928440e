#include "relaymap/bridge/RelaymapJava.h"

#include <iostream>

#include "bridge/BridgeSession.h"
#include "bridge/KeyValueOptions.h"
#include "log/FileLoop.h"
#include "utils/StringFunc.h"

namespace {

const char* const kOptionFile = ".tmp_relaymap_file.tmp";
const char* const kLogExchangeFile = ".log_relaymap_file.tmp";

}  // namespace

void RelaymapJava::run() {
  BridgeSession session(kLogExchangeFile);
  config = RelaymapJavaConfig();
  readConfig(kOptionFile);

  seedWord = config.seedWord;
  seedIndex = -1;
  targetWord = config.targetWord;
  targetIndex = -1;
  useCentralWord = config.targetWord.empty();
  maxPathSize = config.maxPathSize;
  maxPathWeight = config.maxPathWeight;
  numberOfPaths = config.numberOfPaths;

  // The network's files are named after the whole word-tag path. A log that
  // cannot be created ends the call with its error (result 1); a network
  // that fails is logged, and the call itself went through. The pair
  // records that name no word stay with the engine's default, warnings of
  // the log: the host reads the log exchange file, never this process's
  // standard output.
  FileLoop loop([](const std::string& wtgFile) { return wtgFile + ".log"; },
                [this](const std::string& wtgFile) {
                  return processFile(wtgFile, config.ptgFile, wtgFile + ".relaymap.txt");
                },
                FileLoop::LogFailure::kPassOn);
  loop.setOutputsOf([](const std::string& wtgFile) { return std::vector<std::string>{wtgFile + ".relaymap.txt"}; });
  loop.setInputsOf([this](const std::string& wtgFile) { return std::vector<std::string>{wtgFile, config.ptgFile}; });
  loop.addRunInput(config.wtgFile, "word-tag file");
  loop.addRunInput(config.ptgFile, "pair-tag file");
  // The host wrote the one and reads the other after the call.
  loop.addRunInput(kOptionFile, "option file");
  loop.addRunInput(kLogExchangeFile, "log exchange file");
  loop.run({config.wtgFile});
}

void RelaymapJava::readConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::LineFeed, *this, &RelaymapJava::setOption);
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
