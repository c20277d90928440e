// The per-user system log: every level, with the source location after each
// error line. Each start appends an empty line and "---New Log---"; a log that
// has grown past 102400 bytes is first moved aside to the same name plus ".0"
// (when both are plain files: nothing else is ever moved or replaced), under
// a lock on "corvane.log.lock" beside it. The lines wait until the run has
// named its files, and are never written into one of them (SystemLogFile).
#ifndef CORVANE_LOG_SYSTEMLOGHANDLER_H
#define CORVANE_LOG_SYSTEMLOGHANDLER_H

#include <memory>
#include <ostream>
#include <string>

#include "log/StreamLogHandler.h"
#include "log/SystemLogFile.h"

class SystemLogHandler : public StreamLogHandler {
 public:
  // Finds, rotates, opens and starts the system log, and starts the run's
  // files afresh (platform::RunFiles). Throws std::runtime_error when
  // something other than a file stands at the log's path, io_error when
  // there is no folder for it or it does not open, and the filesystem
  // library's error when a folder cannot be made. A log that cannot be moved
  // aside is appended to; when anything but a plain file stands at the lock
  // file's path, one warning on standard error says that it is not rotated.
  SystemLogHandler();
  ~SystemLogHandler() override;

  // The log file for `baseName` in the user's state folder, under "Corvane",
  // creating the folders on the way.
  static std::string getLogPath(const std::string& baseName);

  // Adds a new system-log handler to the log. A log that cannot be created or
  // opened must not stop the program: then one warning goes to standard
  // error, nothing is installed and the result is false.
  static bool install();

 private:
  std::unique_ptr<SystemLogFile> log;
  std::unique_ptr<std::ostream> stream;
};

#endif
