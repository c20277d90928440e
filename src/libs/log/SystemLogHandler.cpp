#include "log/SystemLogHandler.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <boost/filesystem.hpp>

#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "log/SystemLogFile.h"
#include "platform/FileLock.h"
#include "platform/StateDirectory.h"
#include "platform/RunFiles.h"

namespace fs = boost::filesystem;

namespace {

// A log larger than this at start is moved aside; only one older log is kept.
const std::uintmax_t kRotationSize = 102400;

// Moves a log past the size limit to `path` + ".0", replacing the older log.
// Only a plain file is moved, and only a plain file is replaced: whatever
// else a user keeps under either name is left alone, and the log then grows
// on. Runs hold the lock beside the log while they look and move, so a run
// that started with another finds the log already moved and appends to the
// new one; two runs that both moved it would put the second run's fresh log
// over the history.
void rotate(const std::string& path) {
  boost::system::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size <= kRotationSize) return;
  const std::string older = path + ".0";
  const fs::file_status olderStatus = fs::symlink_status(older, error);
  if (fs::exists(olderStatus) && !fs::is_regular_file(olderStatus)) return;
  fs::rename(path, older, error);
}

}  // namespace

SystemLogHandler::SystemLogHandler() {
  const std::string path = getLogPath("corvane");
  // A new run: the files it names from now on are the ones the log keeps
  // out of.
  platform::RunFiles::begin();
  {
    // Without the lock (a folder we may not create it in) the log is not
    // moved: it grows on rather than risk the history.
    const std::string lockPath = path + ".lock";
    const platform::FileLock lock(lockPath);
    if (lock.notAFile()) {
      std::cerr << "Warning: the system log's lock file is not a plain file, so the log is not rotated: " << lockPath
                << std::endl;
    }
    const fs::file_status status = fs::status(path);
    if (!fs::exists(status) && fs::is_symlink(fs::symlink_status(path))) {
      throw std::runtime_error("System log is a link to nothing, which the run does not create: " + path);
    }
    if (fs::exists(status)) {
      if (!fs::is_regular_file(status)) {
        throw std::runtime_error("System log exists but it is not a file: " + path);
      }
      if (lock.held()) rotate(path);
    }
    log.reset(new SystemLogFile(path));
  }
  if (!log->isOpen()) BOOST_THROW_EXCEPTION(io_error("System log could not be opened: " + path));
  stream.reset(new std::ostream(log.get()));
  // Each start leaves an empty line and the marker, written with the first
  // lines the log may take.
  *stream << "\n---New Log---" << std::endl;
  setStream(stream.get(), false);
  setShowLocation(true);
  setMinLevel(LOG_PROGRESS);
}

// The stream goes first, then the file it writes to, which writes what still
// waits (members go in the reverse order of their declaration).
SystemLogHandler::~SystemLogHandler() {}

std::string SystemLogHandler::getLogPath(const std::string& baseName) {
  const std::string state = platform::userStateDirectory();
  if (state.empty()) {
    BOOST_THROW_EXCEPTION(
        io_error("No folder for the system log: neither XDG_STATE_HOME nor a home folder is known."));
  }
  const std::string folder = state + "/Corvane";
  fs::create_directories(folder);
  return folder + "/" + baseName + ".log";
}

bool SystemLogHandler::install() {
  try {
    std::unique_ptr<SystemLogHandler> handler(new SystemLogHandler());
    Log::getInstance().addHandler(handler.get());
    handler.release();
    return true;
  } catch (const std::exception& e) {
    std::cerr << "Warning: the system log is not available, going on without it: " << e.what() << std::endl;
    return false;
  }
}
