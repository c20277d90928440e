#include "log/SystemLogHandler.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <boost/filesystem.hpp>

#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/StateDirectory.h"
#include "platform/TextOutputFile.h"

namespace fs = boost::filesystem;

namespace {

// A log larger than this at start is moved aside; only one older log is kept.
const std::uintmax_t kRotationSize = 102400;

}  // namespace

SystemLogHandler::SystemLogHandler() {
  const std::string path = getLogPath("corvane");

  const fs::file_status status = fs::status(path);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      throw std::runtime_error("System log exists but it is not a file: " + path);
    }
    if (fs::file_size(path) > kRotationSize) {
      const std::string older = path + ".0";
      fs::remove_all(older);
      fs::rename(path, older);
    }
  }

  std::unique_ptr<platform::TextOutputFile> file(new platform::TextOutputFile(path, std::ios::out | std::ios::app));
  if (file->good()) *file << std::endl << "---New Log---" << std::endl;
  if (!file->good()) BOOST_THROW_EXCEPTION(io_error("System log could not be opened: " + path));

  setStream(file.release(), true);
  setShowLocation(true);
  setMinLevel(LOG_PROGRESS);
}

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
