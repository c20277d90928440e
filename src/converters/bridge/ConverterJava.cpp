/*
 * Carries out one conversion described by an option file. The run method opens the session,
 * readConfig passes the options to setOption, which collects them in the fields, and convert picks
 * the engine function by type. The options must be read first, because type starts as NONE and
 * convert rejects that. The engine calls also receive the call's exchange files, so that an output
 * path can be checked against them.
 */
#include "converters/bridge/ConverterJava.h"

#include <filesystem>
#include <system_error>

#include "bridge/BridgeSession.h"
#include "bridge/KeyValueOptions.h"
#include "converters/engine/NetworkConverters.h"
#include "converters/engine/Ordmesh.h"
#include "log/Log.h"
#include "platform/FileIdentity.h"
#include "platform/WritePlan.h"
#include "utils/StringFunc.h"

namespace {

const char* const kOptionFile = ".tmp_convert_file.tmp";
const char* const kLogExchangeFile = ".log_convert.tmp";

// NONE covers both a missing type option and a name toType does not know; convert reports either
// one as an error.
enum ConversionType { NONE = 0, ARC_EXPORT = 1, VTX_EXPORT = 2, ORDMESH = 3, NET_TO_NODES = 4, NET_TO_LINKS = 5 };

int toType(std::string value) {
  toLowerCaseRef(value);
  if (value == "arcexport") return ARC_EXPORT;
  if (value == "vtxexport") return VTX_EXPORT;
  if (value == "ordmesh") return ORDMESH;
  if (value == "nettocsvnode") return NET_TO_NODES;
  if (value == "nettocsvlink") return NET_TO_LINKS;
  return NONE;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The last component of a path: the whole path when it has no separator.
std::string lastComponent(const std::string& path) {
  // Both kinds of slash count on any platform: "in\pairs.pr" gives "pairs.pr". A path that ends in
  // a separator gives an empty name.
  std::string::size_type start = path.size();
  while (start > 0 && !isSeparator(path[start - 1])) --start;
  return path.substr(start);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder must not gain a slash, which would turn a relative name into one at the root.
  if (folder.empty() || isSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

}  // namespace

ConverterJava::ConverterJava(jobject* object, JNIEnv* env)
    : object(object), env(env), type(NONE), stepCount(0) {}

ConverterJava::~ConverterJava() {}

bool ConverterJava::isCancelled() { return false; }

void ConverterJava::setProgress(double) {}

void ConverterJava::run() {
  // Declared first, so the session is destroyed last, after the outcome has been logged.
  BridgeSession session(kLogExchangeFile);
  readConfig(kOptionFile);
  if (convert()) {
    CORVANE_LOG(LOG_INFO, "Converter finished successfully");
  } else {
    CORVANE_LOG(LOG_ERROR, "Converter failed");
  }
}

platform::WritePlan ConverterJava::callFiles() const {
  // The host reads both after the call; the log is being written all along.
  platform::WritePlan files;
  files.addInput(kOptionFile, "option file");
  files.addInput(kLogExchangeFile, "log exchange file");
  return files;
}

bool ConverterJava::convert() {
  switch (type) {
    case ARC_EXPORT: return ptgToCsv(infile, outfile, callFiles());
    case VTX_EXPORT: return wtgToCsv(infile, outfile, callFiles());
    case ORDMESH: return runOrdmesh();
    case NET_TO_NODES: return netToCsv(infile, outfile, "", callFiles());
    case NET_TO_LINKS: return netToCsv(infile, "", outfile, callFiles());
    default:
      CORVANE_LOG(LOG_ERROR, "Internal error. Invalid test type.");
      return false;
  }
}

void ConverterJava::readConfig(std::string path) {
  readKeyValueOptions(path, ValueEnd::LineFeed, *this, &ConverterJava::setOption);
}

// Only the key is lower-cased; paths and focal words keep their case. A repeated type, outfile or
// stepcount replaces the earlier value, while infile keeps the last path in infile and the whole
// list in infiles for Ordmesh. Repeated focal words collapse in the set, and unknown keys are
// ignored.
void ConverterJava::setOption(std::string key, std::string value) {
  toLowerCaseRef(key);
  if (key == "type") {
    type = toType(value);
  } else if (key == "infile") {
    infile = value;
    infiles.push_back(value);
  } else if (key == "outfile") {
    outfile = value;
  } else if (key == "focalword") {
    focalWords.insert(value);
  } else if (key == "stepcount") {
    stepCount = optionInt(value);
  }
}

bool ConverterJava::runOrdmesh() {
  // The constructor throws on a negative step count or an empty word set, and that error leaves
  // this method.
  Ordmesh ordmesh(stepCount, focalWords);
  if (!platform::isFolder(outfile)) {
    std::error_code error;
    // The error_code overload does not throw; a location that cannot be examined counts as
    // missing.
    if (std::filesystem::exists(outfile, error)) {
      CORVANE_LOG(LOG_ERROR, "Ordmesh output location exists but it is not a directory: " << outfile);
    } else {
      CORVANE_LOG(LOG_ERROR, "Ordmesh output directory does not exist: " << outfile);
    }
    return false;
  }
  // An extract may replace neither an input that a later entry still has to
  // read nor an earlier entry's extract (two inputs of one name in different
  // folders).
  platform::WritePlan runFiles = callFiles();
  for (const std::string& input : infiles) runFiles.addInput(input);
  bool allExtracted = true;
  for (const std::string& input : infiles) {
    const std::string output = joinPath(outfile, lastComponent(input) + ".net");
    // A failed input does not stop the ones after it; it only turns the final result to false.
    if (!ordmesh.run(input, output, runFiles)) allExtracted = false;
    runFiles.addOutput(output);
  }
  return allExtracted;
}
