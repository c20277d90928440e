// A log recorder for the self-checks: while a LogCapture lives, every message
// the process-wide log passes on is kept as a level and a text, in order, for
// the checks to look through.
#ifndef CORVANE_TESTS_SUPPORT_LOGCAPTURE_H
#define CORVANE_TESTS_SUPPORT_LOGCAPTURE_H

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "log/Log.h"
#include "log/LogHandler.h"

namespace corvane_test {

struct LoggedLine {
  int level;
  std::string message;
  bool operator==(const LoggedLine& other) const { return level == other.level && message == other.message; }
  bool operator!=(const LoggedLine& other) const { return !(*this == other); }
};

// How a failed check shows a line.
inline std::ostream& operator<<(std::ostream& out, const LoggedLine& line) {
  return out << line.level << " " << line.message;
}

// Installs a recording handler for the life of the object. The log owns the
// handler; when a check clears the log meanwhile, the capture notices and
// leaves the log alone at the end.
class LogCapture {
 public:
  LogCapture() : handler(new Recorder(lines, installed)) {
    Log::getInstance().addHandler(handler);
    installed = true;
  }
  ~LogCapture() {
    if (installed) Log::getInstance().removeHandler(handler);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(int level, const std::string& message) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), LoggedLine{level, message}));
  }
  bool has(int level, const std::string& message) const { return count(level, message) > 0; }
  // Whether any message, of any level, starts with the prefix.
  bool hasPrefix(const std::string& prefix) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LoggedLine& line) { return line.message.compare(0, prefix.size(), prefix) == 0; });
  }
  // The lines of one level, in order, and just their messages.
  std::vector<LoggedLine> atLevel(int level) const {
    std::vector<LoggedLine> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [level](const LoggedLine& line) { return line.level == level; });
    return found;
  }
  std::vector<std::string> at(int level) const {
    std::vector<std::string> messages;
    for (const LoggedLine& line : atLevel(level)) messages.push_back(line.message);
    return messages;
  }
  // What a user would see: the lines from LOG_CONFIG up as "level message".
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const LoggedLine& line : lines) {
      if (line.level >= LOG_CONFIG) out.push_back(std::to_string(line.level) + " " + line.message);
    }
    return out;
  }
  void clear() { lines.clear(); }

  std::vector<LoggedLine> lines;

 private:
  class Recorder : public LogHandler {
   public:
    Recorder(std::vector<LoggedLine>& lines, bool& installed) : lines(lines), installed(installed) {}
    ~Recorder() override { installed = false; }
    void write(int level, std::string message, std::string, int) override { write(level, std::move(message)); }
    void write(int level, std::string message) override { lines.push_back({level, std::move(message)}); }

   private:
    std::vector<LoggedLine>& lines;
    bool& installed;
  };

  bool installed = false;
  Recorder* handler;
};

}  // namespace corvane_test

#endif
