// Log handler of the Java bridges: writes every message, whatever its level,
// as one line of the log exchange file that the Java host reads after a call.
// A two-character prefix gives the level; no location, no empty lines.
#ifndef CORVANE_LOG_JAVALOGHANDLER_H
#define CORVANE_LOG_JAVALOGHANDLER_H

#include <string>

#include "log/LogHandler.h"
#include "platform/TextOutputFile.h"

class JavaLogHandler : public LogHandler {
 public:
  // Creates or empties the file; throws std::invalid_argument
  // "Failed to open file: <path> " when it cannot be opened.
  explicit JavaLogHandler(const std::string& path);
  ~JavaLogHandler() override;

  void write(int level, std::string message, std::string file, int line) override;
  void write(int level, std::string message) override;

 private:
  platform::TextOutputFile out;
};

#endif
