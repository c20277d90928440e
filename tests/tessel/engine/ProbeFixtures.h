// What every group of TesselProbe's checks shares: the common log recorder
// and byte-exact files, a fresh folder per check, the byte-order mark and the
// output endings.
#ifndef CORVANE_TESTS_TESSEL_ENGINE_PROBEFIXTURES_H
#define CORVANE_TESTS_TESSEL_ENGINE_PROBEFIXTURES_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "LogCapture.h"

namespace tesselprobe {

namespace fs = std::filesystem;

const std::string BOM = "\xEF\xBB\xBF";

// Every file a unit of output can have, in the order the writer writes them.
const char* const kEndings[] = {".wtg", ".wrd", ".ptg", ".pr", ".net", ".stw.csv", ".stp.csv"};

using corvane_test::LogCapture;
using corvane_test::LoggedLine;
using corvane_test::readBytes;
using corvane_test::writeBytes;

// A new, empty folder inside the scratch working folder; every call a new one.
inline std::string freshFolder(const std::string& name) {
  static int serial = 0;
  const fs::path folder = fs::current_path() / ("probe-" + std::to_string(++serial) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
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
