// Fixtures of the Vantor engine checks: pair-file text from a table of
// records, a recording log handler, and an engine whose cancellation answer
// and progress the tests see.
#ifndef CORVANE_TESTS_VANTOR_ENGINE_VANTORPROBESUPPORT_H
#define CORVANE_TESTS_VANTOR_ENGINE_VANTORPROBESUPPORT_H

#include <string>
#include <vector>

#include "log/Log.h"
#include "log/LogHandler.h"
#include "vantor/engine/VantorBase.h"

namespace vantorprobe {

struct Record {
  const char* first;
  const char* second;
  const char* weight;
};

// A pair file: its header line, then one line per record.
inline std::string pairText(const std::vector<Record>& records) {
  std::string text = "WORD 1  WORD 2  FREQUENCY\r\n";
  for (const Record& r : records) text += std::string(r.first) + "  " + r.second + "  " + r.weight + "\r\n";
  return text;
}

struct LoggedLine {
  int level;
  std::string message;
};

// Records every message while installed.
class LogCapture {
 public:
  LogCapture() : handler(new Recorder(lines)) { Log::getInstance().addHandler(handler); }
  ~LogCapture() { Log::getInstance().removeHandler(handler); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Messages of levels 2 to 5 as "level message", in order.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const LoggedLine& line : lines) {
      if (line.level >= LOG_CONFIG) out.push_back(std::to_string(line.level) + " " + line.message);
    }
    return out;
  }

  std::vector<LoggedLine> lines;

 private:
  class Recorder : public LogHandler {
   public:
    explicit Recorder(std::vector<LoggedLine>& lines) : lines(lines) {}
    void write(int level, std::string message, std::string, int) override { write(level, message); }
    void write(int level, std::string message) override { lines.push_back({level, message}); }

   private:
    std::vector<LoggedLine>& lines;
  };
  Recorder* handler;
};

// An engine that answers "cancelled" from its n-th question on (never when
// 0) and records its progress values; options as on a command line.
class TestEngine : public VantorBase {
 public:
  explicit TestEngine(std::vector<std::string> arguments = {}) {
    std::vector<const char*> argv{"Vantor"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    parser.parseCmd(static_cast<int>(argv.size()), argv.data());
  }

  bool isCancelled() override {
    ++questions;
    return cancelFrom > 0 && questions >= cancelFrom;
  }
  void setProgress(double fraction) override { progress.push_back(fraction); }

  int cancelFrom = 0;
  int questions = 0;
  std::vector<double> progress;
};

}  // namespace vantorprobe

#endif
