// What the log tests share besides the common scratch folder and byte-exact
// files: an environment variable set for a while, captured standard error and
// CR LF text.
#ifndef CORVANE_TESTS_LOG_LOGSCRATCH_H
#define CORVANE_TESTS_LOG_LOGSCRATCH_H

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <boost/filesystem.hpp>

#include "ScratchFolder.h"

namespace logtest {

using corvane_test::readBytes;
using corvane_test::ScratchFolder;
using corvane_test::writeBytes;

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
