// Helpers of the engine checks: a scratch folder per test, whole-file reads
// and writes, a log recorder, and an engine whose front end can stop a run at
// a chosen question and records the progress it is told.
#ifndef CORVANE_TESTS_NAMEFIND_NAMEFINDPROBESUPPORT_H
#define CORVANE_TESTS_NAMEFIND_NAMEFINDPROBESUPPORT_H

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "log/Log.h"
#include "log/LogHandler.h"
#include "namefind/engine/NamefindBase.h"

namespace namefindprobe {

class ScratchFolder {
 public:
  ScratchFolder() {
    const char* root = std::getenv("CORVANE_SCRATCH");
    boost::filesystem::path base = root != nullptr && root[0] == '/' ? boost::filesystem::path(root)
                                                                     : boost::filesystem::temp_directory_path();
    path_ = (base / boost::filesystem::unique_path("namefind-%%%%-%%%%-%%%%")).string();
    boost::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) { return boost::filesystem::exists(path); }

struct LoggedLine {
  int level;
  std::string message;
  bool operator==(const LoggedLine& other) const { return level == other.level && message == other.message; }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedLine& line) {
  return out << line.level << " " << line.message;
}

// Records every message logged while it lives.
class LogCapture {
 public:
  LogCapture() : handler(new Recorder(lines)) { Log::getInstance().addHandler(handler); }
  ~LogCapture() { Log::getInstance().removeHandler(handler); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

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

// Answers "cancelled" from the stopAt-th question on (never when 0).
class TestEngine : public NamefindBase {
 public:
  explicit TestEngine(int stopAt = 0) : stopAt(stopAt) {}

  int questions = 0;
  std::vector<double> progress;

 protected:
  bool isCancelled() override {
    ++questions;
    return stopAt > 0 && questions >= stopAt;
  }
  void setProgress(double value) override { progress.push_back(value); }

 private:
  int stopAt;
};

}  // namespace namefindprobe

#endif
