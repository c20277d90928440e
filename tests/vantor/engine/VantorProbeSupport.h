// Fixtures of the Vantor engine checks: pair-file text from a table of
// records and lined up from text, the common log recorder, and an engine
// whose cancellation answer and progress the tests see.
#ifndef CORVANE_TESTS_VANTOR_ENGINE_VANTORPROBESUPPORT_H
#define CORVANE_TESTS_VANTOR_ENGINE_VANTORPROBESUPPORT_H

#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "vantor/engine/PairWeights.h"
#include "vantor/engine/QAPCalc.h"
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

// The weights of two pair-file texts, lined up in `calc` as the engine lines
// up the networks it reads.
inline void loadText(QAPCalc& calc, const std::string& first, const std::string& second) {
  std::istringstream a(first);
  std::istringstream b(second);
  PairWeightMap x;
  PairWeightMap y;
  readPairWeights(a, x);
  readPairWeights(b, y);
  calc.align(x, y);
}

using corvane_test::LogCapture;
using corvane_test::LoggedLine;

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
