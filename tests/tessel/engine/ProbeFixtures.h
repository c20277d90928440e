// What every group of TesselProbe's checks shares: a log handler that records
// what is logged, a fresh folder per check, byte-exact files, the byte-order
// mark and the output endings.
#ifndef CORVANE_TESTS_TESSEL_ENGINE_PROBEFIXTURES_H
#define CORVANE_TESTS_TESSEL_ENGINE_PROBEFIXTURES_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "log/Log.h"
#include "log/LogHandler.h"

namespace tesselprobe {

namespace fs = std::filesystem;

const std::string BOM = "\xEF\xBB\xBF";

// Every file a unit of output can have, in the order the writer writes them.
const char* const kEndings[] = {".wtg", ".wrd", ".ptg", ".pr", ".net", ".stw.csv", ".stp.csv"};

struct LoggedLine {
  int level;
  std::string message;
  bool operator==(const LoggedLine& other) const { return level == other.level && message == other.message; }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedLine& line) {
  return out << line.level << ":" << line.message;
}

// Installs a handler for the life of the fixture and keeps every message.
class LogCapture {
 public:
  LogCapture() : handler(new Recorder(lines)) { Log::getInstance().addHandler(handler); }
  ~LogCapture() { Log::getInstance().removeHandler(handler); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(int level, const std::string& message) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), LoggedLine{level, message}));
  }
  bool has(int level, const std::string& message) const { return count(level, message) > 0; }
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
  bool hasPrefix(const std::string& prefix) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LoggedLine& line) { return line.message.compare(0, prefix.size(), prefix) == 0; });
  }
  void clear() { lines.clear(); }

  std::vector<LoggedLine> lines;

 private:
  class Recorder : public LogHandler {
   public:
    explicit Recorder(std::vector<LoggedLine>& lines) : lines(lines) {}
    void write(int level, std::string message, std::string, int) override { write(level, message); }
    void write(int level, std::string message) override { lines.push_back({level, std::move(message)}); }

   private:
    std::vector<LoggedLine>& lines;
  };

  Recorder* handler;
};

// A new, empty folder inside the scratch working folder; every call a new one.
inline std::string freshFolder(const std::string& name) {
  static int serial = 0;
  const fs::path folder = fs::current_path() / ("probe-" + std::to_string(++serial) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const fs::path& path) { return fs::exists(path); }

// The names in a folder, sorted.
inline std::vector<std::string> listFolder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tesselprobe

#endif
