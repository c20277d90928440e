#include "log/FileLoop.h"

#include <exception>
#include <fstream>
#include <memory>
#include <utility>

#include "log/Log.h"
#include "log/LogHandler.h"
#include "log/LogHandlerScope.h"
#include "log/StreamLogHandler.h"
#include "platform/FileIdentity.h"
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
  if (canOpenFile(path)) list.open(path, std::ios::in | std::ios::binary);
  if (!list.is_open()) return false;
  files.clear();
  // Editors on every platform may save the list with a byte-order mark; it
  // is not part of the first name.
  readBOM(list);
  std::string line;
  while (std::getline(list, line)) {
    removeUnprintableRef(line);
    trimStringRef(line);
    if (!line.empty()) files.push_back(line);
  }
  return true;
}

FileLoop::FileLoop(LogPathOf logPathOf, Process process)
    : logPathOf(std::move(logPathOf)), process(std::move(process)) {}

void FileLoop::setOutputsOf(OutputsOf outputs) { outputsOf = std::move(outputs); }

bool FileLoop::run(const std::vector<std::string>& files) {
  written.clear();
  bool allProcessed = true;
  for (const std::string& file : files) {
    if (!runOne(file, files)) allProcessed = false;
  }
  return allProcessed;
}

bool FileLoop::runOne(const std::string& file, const std::vector<std::string>& files) {
  const std::string logPath = logPathOf(file);
  std::vector<std::string> planned;
  if (outputsOf) {
    planned = outputsOf(file);
    planned.push_back(logPath);
    // Checked before the file's log is created: that log may itself be the
    // file another input's name points at.
    if (collides(file, planned, files)) return false;
  }

  std::unique_ptr<LogHandlerScope> fileLog;
  try {
    fileLog.reset(new LogHandlerScope(new StreamLogHandler(logPath)));
  } catch (const std::exception& e) {
    // Without its log the file is not processed; the next one still is.
    CORVANE_LOG(LOG_ERROR, e.what());
    CORVANE_LOG(LOG_ERROR, "File " << file << " was not processed!");
    return false;
  }
  FailureWatch* watch = new FailureWatch();
  LogHandlerScope watching(watch);
  const bool wentThrough = process(file);
  const bool failed = !wentThrough || watch->sawFailure();
  // Recorded whether or not the file went through: some of its outputs may
  // be on disk either way.
  for (const std::string& output : planned) written.push_back(Written{output, file});
  return !failed;
}

namespace {

bool sameFileAs(const std::string& first, const std::string& second) {
  return first == second || platform::sameFile(first, second);
}

}  // namespace

bool FileLoop::collides(const std::string& file, const std::vector<std::string>& planned,
                        const std::vector<std::string>& files) const {
  for (const std::string& output : planned) {
    for (const std::string& input : files) {
      if (sameFileAs(output, input)) {
        CORVANE_LOG(LOG_ERROR, "Output " << output << " of " << file << " would overwrite the input file " << input
                                         << ".");
        CORVANE_LOG(LOG_ERROR, "File " << file << " was not processed!");
        return true;
      }
    }
    for (const Written& earlier : written) {
      if (sameFileAs(output, earlier.output)) {
        CORVANE_LOG(LOG_ERROR, "Output " << output << " of " << file << " would overwrite " << earlier.output
                                         << ", an output of " << earlier.input << ".");
        CORVANE_LOG(LOG_ERROR, "File " << file << " was not processed!");
        return true;
      }
    }
  }
  return false;
}
