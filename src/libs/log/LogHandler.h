// The interface of a log destination. The log hands every message to each of
// its handlers unchanged; a handler decides whether and how it writes it.
#ifndef CORVANE_LOG_LOGHANDLER_H
#define CORVANE_LOG_LOGHANDLER_H

#include <string>

class LogHandler {
 public:
  virtual ~LogHandler() {}

  // A message together with the source file and line that raised it.
  virtual void write(int level, std::string message, std::string file, int line) = 0;

  // A message without its origin.
  virtual void write(int level, std::string message) = 0;
};

#endif
