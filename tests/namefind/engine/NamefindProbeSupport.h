// Helpers of the engine checks: the common scratch folder, whole-file reads
// and writes and log recorder, and an engine whose front end can stop a run at
// a chosen question and records the progress it is told.
#ifndef CORVANE_TESTS_NAMEFIND_NAMEFINDPROBESUPPORT_H
#define CORVANE_TESTS_NAMEFIND_NAMEFINDPROBESUPPORT_H

#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "namefind/engine/NamefindBase.h"

namespace namefindprobe {

using corvane_test::LogCapture;
using corvane_test::LoggedLine;
using corvane_test::readBytes;
using corvane_test::ScratchFolder;
using corvane_test::writeBytes;

inline bool exists(const std::string& path) { return boost::filesystem::exists(path); }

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
