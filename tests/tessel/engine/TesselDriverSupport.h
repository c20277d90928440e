// Fixtures for the engine-driver checks: an engine whose cancellation answer
// and protected stages the tests control, a recording log handler, a fresh
// folder per test, byte-exact files, and text in the UTF-16 and UTF-32 forms.
#ifndef CORVANE_TESTS_TESSEL_ENGINE_TESSELDRIVERSUPPORT_H
#define CORVANE_TESTS_TESSEL_ENGINE_TESSELDRIVERSUPPORT_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "log/Log.h"
#include "log/LogHandler.h"
#include "tessel/engine/TesselBase.h"
#include "utils/StringFunc.h"

namespace driverprobe {

namespace fs = std::filesystem;

// An engine that is cancelled from its n-th question on (never when 0) and
// lets the tests reach its chain.
class TestEngine : public TesselBase {
 public:
  bool isCancelled() override {
    ++questions;
    return cancelFrom > 0 && questions >= cancelFrom;
  }

  // With takeDiagnostics the details of an unexpected error are kept in
  // `diagnostics`, as a front end takes them; else the engine's default
  // applies.
  void reportDiagnostic(const std::string& details) override {
    if (takeDiagnostics) {
      diagnostics += details;
    } else {
      TesselBase::reportDiagnostic(details);
    }
  }

  using TesselBase::dropFilter;
  using TesselBase::filters;
  using TesselBase::initFilters;
  using TesselBase::initSections;
  using TesselBase::storage;
  using TesselBase::unicodeFilter;

  int cancelFrom = 0;
  int questions = 0;
  bool takeDiagnostics = false;
  std::string diagnostics;
};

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

  int count(int level, const std::string& message) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LoggedLine& line) {
      return line.level == level && line.message == message;
    }));
  }
  bool has(int level, const std::string& message) const { return count(level, message) > 0; }
  // Messages of one level, in order.
  std::vector<std::string> at(int level) const {
    std::vector<std::string> messages;
    for (const LoggedLine& line : lines) {
      if (line.level == level) {
        messages.push_back(line.message);
      }
    }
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
    void write(int level, std::string message, std::string, int) override { lines.push_back({level, message}); }
    void write(int level, std::string message) override { lines.push_back({level, message}); }

   private:
    std::vector<LoggedLine>& lines;
  };

  Recorder* handler;
};

// A new, empty folder inside the scratch working folder.
inline fs::path freshFolder(const std::string& name) {
  static int serial = 0;
  fs::path folder = fs::current_path() / ("driver-" + std::to_string(++serial) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
inline std::vector<std::string> listFolder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// UTF-8 text re-encoded as UTF-16 or UTF-32 in either byte order, with or
// without a byte-order mark. The text must be well-formed.
inline std::string encodeUnits(const std::string& utf8, int unitBytes, bool bigEndian, bool mark) {
  std::vector<unsigned int> codePoints;
  if (mark) {
    codePoints.push_back(0xFEFF);
  }
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned int codePoint = 0;
    parseUTF8(utf8.substr(i, length), codePoint);
    codePoints.push_back(codePoint);
    i += length;
  }
  std::vector<unsigned int> units;
  for (unsigned int cp : codePoints) {
    if (unitBytes == 2 && cp >= 0x10000) {
      units.push_back(0xD800 + ((cp - 0x10000) >> 10));
      units.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units.push_back(cp);
    }
  }
  std::string bytes;
  for (unsigned int unit : units) {
    for (int b = 0; b < unitBytes; ++b) {
      int shift = bigEndian ? 8 * (unitBytes - 1 - b) : 8 * b;
      bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace driverprobe

#endif
