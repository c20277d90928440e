// The process-wide log: code raises a message with a level, its source file and
// line; the log passes it to every installed handler in installation order.
// Call sites log through CORVANE_LOG(LOG_INFO, "File " << name << " was processed.");
#ifndef CORVANE_LOG_LOG_H
#define CORVANE_LOG_LOG_H

#include <locale>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

class LogHandler;

// Message levels; handlers compare them as plain ints.
enum LogLevel {
  LOG_PROGRESS = 1,
  LOG_CONFIG = 2,
  LOG_INFO = 3,
  LOG_WARNING = 4,
  LOG_ERROR = 5
};

class Log {
 public:
  // The single log, created on first use and kept to the end of the process.
  static Log& getInstance();

  // There is one log per process; copying it would duplicate ownership of
  // the handlers.
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Takes ownership of the handler. A handler already installed is refused
  // with std::invalid_argument and stays the caller's.
  void addHandler(LogHandler* handler);

  // Deletes an installed handler; std::invalid_argument when it is not installed.
  void removeHandler(LogHandler* handler);

  // Deletes every handler in installation order.
  void clear();

  std::size_t handlerCount() const { return handlers.size(); }
  bool hasHandler(const LogHandler* handler) const;

  void write(int level, const std::string& message, const std::string& file, int line);
  void write(int level, const std::string& message);

  void progress(const std::string& message) { write(LOG_PROGRESS, message); }
  void config(const std::string& message) { write(LOG_CONFIG, message); }
  void info(const std::string& message) { write(LOG_INFO, message); }
  void warning(const std::string& message) { write(LOG_WARNING, message); }
  void error(const std::string& message) { write(LOG_ERROR, message); }

 private:
  Log();
  ~Log();

  static Log* instance;
  std::vector<LogHandler*> handlers;
  // Messages may come from the threads of a filter pipeline: one at a time
  // reaches the handlers. Recursive, as a handler may log while it writes.
  std::recursive_mutex writing;
};

// Logs the text of a std::stringstream (anything else is a programming error)
// on the single log, with the caller's source file and line.
void logMessage(int level, std::ostream& message, const std::string& file, int line);

// The same for the temporary stream that `std::stringstream() << ...` yields.
void logMessage(int level, std::ostream&& message, const std::string& file, int line);

namespace corvane {

// A string stream that writes numbers the same whatever global locale a host
// process may have installed. Memory that runs out while a message is built
// passes on as std::bad_alloc: a message cut short must not be logged as if
// it were whole.
class LogMessageStream : public std::stringstream {
 public:
  LogMessageStream() {
    imbue(std::locale::classic());
    exceptions(std::ios::badbit);
  }
};

}  // namespace corvane

// Logs the message built by streaming `parts` into a fresh string stream.
#define CORVANE_LOG(level, ...) \
  logMessage((level), ::corvane::LogMessageStream() << __VA_ARGS__, __FILE__, __LINE__)

#endif
