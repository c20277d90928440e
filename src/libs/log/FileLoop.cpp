#include "log/FileLoop.h"

#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "log/Log.h"
#include "log/LogHandler.h"
#include "log/LogHandlerScope.h"
#include "log/StreamLogHandler.h"
#include "exceptions/IoErrors.h"
#include "platform/ReplacementSet.h"
#include "platform/RunFiles.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// Notes whether an error line was logged while one file ran.
class FailureWatch : public LogHandler {
 public:
  void write(int level, std::string, std::string, int) override { note(level); }
  void write(int level, std::string) override { note(level); }
  bool sawFailure() const { return failed; }

 private:
  void note(int level) {
    if (level >= LOG_ERROR) failed = true;
  }
  bool failed = false;
};

}  // namespace

bool readFileList(const std::string& path, std::vector<std::string>& files) {
  std::ifstream list;
  std::vector<std::string> listed;
  try {
    if (canOpenFile(path)) openToRead(list, path, std::ios::in | std::ios::binary);
    if (!list.is_open()) return false;
    throwWhenBad(list);
    // Editors on every platform may save the list with a byte-order mark;
    // it is not part of the first name.
    readBOM(list);
    std::string line;
    while (std::getline(list, line)) {
      removeUnprintableRef(line);
      trimStringRef(line);
      if (!line.empty()) listed.push_back(line);
    }
  } catch (...) {
    rethrowReadFailure(path, "file list");
  }
  files.swap(listed);
  return true;
}

FileLoop::FileLoop(LogPathOf logPathOf, Process process, LogFailure logFailure)
    : logPathOf(std::move(logPathOf)), process(std::move(process)), logFailure(logFailure) {}

void FileLoop::setOutputsOf(OutputsOf outputs) { outputsOf = std::move(outputs); }

void FileLoop::setInputsOf(InputsOf inputs) { inputsOf = std::move(inputs); }

void FileLoop::addRunInput(const std::string& path, const std::string& role) {
  runInputs.push_back(platform::WritePlan::File{path, role});
}

bool FileLoop::run(const std::vector<std::string>& files) {
  plan = platform::WritePlan();
  for (const platform::WritePlan::File& input : runInputs) plan.addInput(input.path, input.role);
  for (const std::string& file : files) plan.addInput(file);
  handRunFilesToLog(files);
  bool allProcessed = true;
  for (const std::string& file : files) {
    if (!runOne(file)) allProcessed = false;
  }
  return allProcessed;
}

void FileLoop::handRunFilesToLog(const std::vector<std::string>& files) const {
  // Every file any input's run reads or writes, its log included, for the
  // system log to keep out of from the start.
  std::vector<std::string> runFiles = plan.runFiles();
  for (const std::string& file : files) {
    if (inputsOf) {
      for (const std::string& input : inputsOf(file)) runFiles.push_back(input);
    }
    if (outputsOf) {
      for (const std::string& output : outputsOf(file)) runFiles.push_back(output);
    }
    runFiles.push_back(logPathOf(file));
  }
  platform::RunFiles::name(runFiles);
}

bool FileLoop::runOne(const std::string& file) {
  // The engine still runs, so that it says why in its own words.
  if (!inputsOpen(file)) return watchProcess(file);

  const std::string logPath = logPathOf(file);
  std::vector<std::string> planned;
  if (outputsOf) {
    planned = outputsOf(file);
    planned.push_back(logPath);
    // Checked before the file's log is created: that log may itself be the
    // file another input's name points at.
    if (refusesOutputs(file, planned)) return false;
  }

  std::unique_ptr<LogHandlerScope> fileLog;
  try {
    fileLog.reset(new LogHandlerScope(new StreamLogHandler(logPath)));
  } catch (const std::bad_alloc&) {
    // Memory, not the log's file, is what went wrong: the run's frame says so.
    throw;
  } catch (const std::exception& e) {
    if (logFailure == LogFailure::kPassOn) throw;
    // Without its log the file is not processed.
    CORVANE_LOG(LOG_ERROR, e.what());
    CORVANE_LOG(LOG_ERROR, "File " << file << " was not processed!");
    return false;
  }
  // Every output of the input changes with the others, or none does.
  platform::ReplacementSet outputs;
  const bool wentThrough = watchProcess(file) && putInPlace(outputs, file);
  // Recorded whether or not the file went through: some of its outputs may
  // be on disk either way.
  for (const std::string& output : planned) plan.addOutput(output, file);
  return wentThrough;
}

bool FileLoop::watchProcess(const std::string& file) {
  FailureWatch* watch = new FailureWatch();
  LogHandlerScope watching(watch);
  const bool wentThrough = process(file);
  return wentThrough && !watch->sawFailure();
}

bool FileLoop::putInPlace(platform::ReplacementSet& outputs, const std::string& file) {
  try {
    return putOutputsInPlace(outputs, [](const std::string& line) { Log::getInstance().warning(line); });
  } catch (const file_write_error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    CORVANE_LOG(LOG_ERROR, "File " << file << " was not processed!");
  }
  return false;
}

bool FileLoop::inputsOpen(const std::string& file) const {
  if (!inputsOf) return canOpenFile(file);
  for (const std::string& input : inputsOf(file)) {
    if (!canOpenFile(input)) return false;
  }
  return true;
}

bool FileLoop::refusesOutputs(const std::string& file, const std::vector<std::string>& planned) const {
  // The file's own outputs are checked against each other as well: a link
  // may make two of its names one file.
  platform::WritePlan own;
  for (const std::string& output : planned) {
    std::optional<platform::WritePlan::Clash> clash = plan.clashOf(output);
    if (!clash) clash = own.clashOf(output);
    if (!clash) {
      own.addOutput(output, file);
      continue;
    }
    if (!clash->otherIsOutput) {
      CORVANE_LOG(LOG_ERROR, "Output " << output << " of " << file << " would overwrite the " << clash->other.role
                                       << " " << clash->other.path << ".");
    } else {
      CORVANE_LOG(LOG_ERROR, "Output " << output << " of " << file << " would overwrite " << clash->other.path
                                       << ", an output of " << clash->other.role << ".");
    }
    CORVANE_LOG(LOG_ERROR, "File " << file << " was not processed!");
    return true;
  }
  return false;
}
