// A fresh, empty folder for one check, removed with everything in it when the
// check ends. It lies below $CORVANE_SCRATCH (set by the test runner, or by
// ProbeScratch.cpp for a probe run by hand) or else the system's temporary
// folder, never in the user's home.
#ifndef CORVANE_TESTS_SUPPORT_SCRATCHFOLDER_H
#define CORVANE_TESTS_SUPPORT_SCRATCHFOLDER_H

#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>

#include "FileBytes.h"

namespace corvane_test {

class ScratchFolder {
 public:
  // `prefix` starts the folder's name, so a left-over folder tells whose it was.
  explicit ScratchFolder(const std::string& prefix = "probe") {
    const char* root = std::getenv("CORVANE_SCRATCH");
    const boost::filesystem::path base = root != nullptr && root[0] == '/' ? boost::filesystem::path(root)
                                                                           : boost::filesystem::temp_directory_path();
    path_ = (base / boost::filesystem::unique_path(prefix + "-%%%%-%%%%-%%%%")).string();
    boost::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` as the file `name` in the folder and gives its path.
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string path = *this / name;
    writeBytes(path, bytes);
    return path;
  }

 private:
  std::string path_;
};

}  // namespace corvane_test

#endif
