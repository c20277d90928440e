// What the log tests share besides the common scratch folder, byte-exact
// files and captured console streams: an environment variable set for a
// while and CR LF text.
#ifndef CORVANE_TESTS_LOG_LOGSCRATCH_H
#define CORVANE_TESTS_LOG_LOGSCRATCH_H

#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>

#include "CapturedStream.h"
#include "ScratchFolder.h"

namespace logtest {

using corvane_test::CapturedStream;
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
