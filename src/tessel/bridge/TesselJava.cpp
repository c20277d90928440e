/*
 * Reads the options the Java host left in an exchange file into the engine's configuration, then
 * runs every listed text through a file loop. Options arrive one key and value at a time, and the
 * source paths gather in a list while the rest goes into the shared configuration. The options
 * have to be read before the loop is set up, since both the texts and the setting files come from
 * them. Progress and cancellation pass through the Java environment held by the object.
 */
#include "tessel/bridge/TesselJava.h"

#include <iostream>

#include "bridge/BridgeSession.h"
#include "bridge/KeyValueOptions.h"
#include "log/FileLoop.h"
#include "log/Log.h"
#include "utils/StringFunc.h"

namespace {

// Both names are relative, so they are looked up in the working directory of the process, which
// the host has to share.
const char* const kOptionFile = ".tmp_tx_file.tmp";
const char* const kLogExchangeFile = ".log_tx_file.tmp";

// The case of the value does not matter, as the by-value copy is raised to upper case first. A
// name that matches none of the three gives 0 without an error line.
int toStrength(std::string value) {
  toUpperCaseRef(value);
  if (value == "CONSTANT") return CONSTANT;
  if (value == "LINEAR") return LINEAR;
  if (value == "EXPONENTIAL") return EXPONENTIAL;
  return 0;
}

}  // namespace

// The listener must be the member, not the parameter of the same name: the parameter is gone when
// the constructor ends, and the tracker would keep a dangling pointer.
TesselJava::TesselJava(JavaEnvironment environment) : environment(environment) {
  tracker.addListener(&this->environment);
}

TesselJava::~TesselJava() {}

bool TesselJava::isCancelled() { return environment.isCancelled(); }

void TesselJava::setProgress(double progress) { environment.update(progress); }

void TesselJava::run() {
  // Declared first, so that the session is destroyed last and covers both the option reading and
  // the whole loop.
  BridgeSession session(kLogExchangeFile);
  readConfig(kOptionFile);

  // The error is only logged. The run goes on, and the loop is handed an empty list.
  if (sourceFiles.empty()) {
    CORVANE_LOG(LOG_ERROR, "There is no source file name.");
  }
  // The log name is appended to the full name, so text.txt logs to text.txt.log and two texts
  // differing only in their extension keep separate logs.
  FileLoop loop([](const std::string& file) { return file + ".log"; },
                [this](const std::string& file) { return processFile(file); });
  loop.setOutputsOf([this](const std::string& file) { return outputsOf(file); });
  for (const platform::WritePlan::File& setting : settingFiles()) loop.addRunInput(setting.path, setting.role);
  // The host wrote the one and reads the other after the call.
  loop.addRunInput(kOptionFile, "option file");
  loop.addRunInput(kLogExchangeFile, "log exchange file");
  loop.run(sourceFiles);
}

void TesselJava::readConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::AnyLineBreak, *this, &TesselJava::setOption);
}

// Keys match in any case, while values keep theirs because many are paths. A repeated source path
// adds another text; for the other configuration keys the later value wins. A path and its switch
// are separate keys, so dropfilepath alone does not turn dropping on. The two ignore keys are
// stored inverted: a true ignorenumsstr sets includeNumbers to false. An unknown key prints an
// error and the reading continues.
void TesselJava::setOption(std::string key, std::string value) {
  toLowerCaseRef(key);
  if (key == "selectfilepath") config.selectFile = value;
  else if (key == "doselect") config.doSelect = toBool(value);
  else if (key == "sourcefilepath") sourceFiles.push_back(value);
  else if (key == "dropfilepath") config.dropFile = value;
  else if (key == "dodrop") config.doDrop = toBool(value);
  else if (key == "includefilepath") config.includeFile = value;
  else if (key == "doinclude") config.doInclude = toBool(value);
  else if (key == "filtercharacters") config.filterCharacters = toBool(value);
  else if (key == "characterfilterpath") config.characterFile = value;
  else if (key == "replacefilepath") config.replaceFile = value;
  else if (key == "doreplace") config.doReplace = toBool(value);
  else if (key == "outputclean") config.outputClean = toBool(value);
  else if (key == "outputpajek") config.outputPajek = toBool(value);
  else if (key == "outputstatistics") config.outputStatistics = toBool(value);
  else if (key == "printbom") config.printBom = toBool(value);
  else if (key == "maxlinkstep") config.linkSteps = optionInt(value);
  else if (key == "linkmethod") config.strength = toStrength(value);
  else if (key == "minwordfreq") config.minWordFreq = optionInt(value);
  else if (key == "minpairfreq") config.minPairFreq = optionDouble(value);
  else if (key == "keepwordorder") config.preserveOrder = toBool(value);
  else if (key == "ignorenumsstr") config.includeNumbers = !toBool(value);
  else if (key == "ignoresentence") config.linkUntilSentenceEnd = !toBool(value);
  else if (key == "doporter") config.porter = toBool(value);
  else if (key == "filterchinese") config.chineseFilter = toBool(value);
  else if (key == "removepunct") config.removePunct = toBool(value);
  else if (key == "keepcompounds") config.keepCompounds = toBool(value);
  else if (key == "seperatecompounds") config.seperateCompounds = toBool(value);
  else if (key == "filterengisending") config.filterEngIsEnding = toBool(value);
  else if (key == "filterengendings") config.filterEngEndings = toBool(value);
  else if (key == "filterhtml") config.filterHtml = toBool(value);
  else if (key == "memory") setMemory(value);
  else std::cout << "ERROR: " << key << " = " << value << ". Input not recognized." << std::endl;
}

// A value that is no positive number is refused with an error line; the run
// then takes what the machine allows.
void TesselJava::setMemory(const std::string& value) {
  double megabytes = 0.0;
  // A NaN fails the comparisons and is refused like text that does not parse; 1e12 itself is still
  // accepted.
  if (parseDouble(value, megabytes) && megabytes > 0.0 && megabytes <= 1e12) {
    config.memoryMegabytes = megabytes;
  } else {
    CORVANE_LOG(LOG_ERROR, "Invalid memory budget: " << value << ". The pair counts take what the machine allows.");
    // The reset also cancels an earlier valid key: 500 followed by a bad value leaves 0, not 500.
    config.memoryMegabytes = 0.0;
  }
}

bool TesselJava::toBool(std::string value) { return optionBool(value); }
