// Scratch folders and file helpers for the log tests. Everything is created
// below $CORVANE_SCRATCH (set by the test runner) or a private temporary
// folder, never in the user's home.
#ifndef CORVANE_TESTS_LOG_LOGSCRATCH_H
#define CORVANE_TESTS_LOG_LOGSCRATCH_H

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <boost/filesystem.hpp>

namespace logtest {

// A fresh, empty folder for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* root = std::getenv("CORVANE_SCRATCH");
    boost::filesystem::path base = root != nullptr && root[0] == '/'
                                       ? boost::filesystem::path(root)
                                       : boost::filesystem::temp_directory_path();
    path_ = (base / boost::filesystem::unique_path("log-%%%%-%%%%-%%%%")).string();
    boost::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets an environment variable for the life of the object.
class EnvironmentValue {
 public:
  EnvironmentValue(const std::string& name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name.c_str());
    hadValue_ = old != nullptr;
    if (hadValue_) old_ = old;
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~EnvironmentValue() {
    if (hadValue_) {
      ::setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadValue_;
};

// Collects what is written to std::cerr for the life of the object.
class CapturedStderr {
 public:
  CapturedStderr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedStderr() { std::cerr.rdbuf(old_); }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string crlf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace logtest

#endif
