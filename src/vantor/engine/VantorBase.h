// The Vantor engine: correlates the weights of two pair networks and tests
// the correlation against random permutations of the first network's
// weights. Front ends fill its option parser, answer whether the run is
// cancelled and take its progress; the engine logs every result and error.
#ifndef CORVANE_VANTOR_ENGINE_VANTORBASE_H
#define CORVANE_VANTOR_ENGINE_VANTORBASE_H

#include <string>

#include "utils/ArgumentParser.h"
#include "vantor/engine/QAPCalc.h"
#include "vantor/engine/VantorInfo.h"

class VantorBase {
 public:
  // Registers the group "Configuration" with the parser.
  VantorBase();
  virtual ~VantorBase();

  virtual bool isCancelled() = 0;
  virtual void setProgress(double fraction) = 0;

  // One comparison with the parsed settings. True when it gave a
  // correlation; false when a cancellation, a bad setting, an unreadable
  // pair file or a network whose weights do not vary ended it (each logged).
  // Anything else passes to the caller.
  bool process();

  // The settings the parser holds, defaults where none was given.
  VantorInfo getInfo();
  // invalid_argument_error for missing files or a negative count.
  void checkConfig(VantorInfo info);

  // The permutation test: pearson gets r, notHigher the number of
  // permutations whose dot product is not above the observed one, and
  // probability notHigher divided by the permutations done (unchanged when
  // count is 0 or less, since there is nothing to divide by).
  void runQAP(QAPCalc& calc, int count, double& pearson, double& probability, int& notHigher);

  // Permutations between two questions to the front end.
  static constexpr int kBlockPermutations = 20;

 protected:
  void initOptions();
  // interrupt_exception when the front end says the run is cancelled.
  void checkStatus();

  ArgumentParser parser;

 private:
  // False when the correlation is not defined.
  bool compare(const VantorInfo& info);
  static void logResults(int performed, const std::string& pearson, int higher, const std::string& probability);
  static void logNoVariance(bool firstVaries, bool secondVaries);
};

#endif
