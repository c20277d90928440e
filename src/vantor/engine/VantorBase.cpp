#include "vantor/engine/VantorBase.h"

#include <iomanip>
#include <sstream>
#include <string>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "text/EngineErrors.h"
#include "text/Utf8Stream.h"
#include "utils/Timer.h"

namespace po = boost::program_options;

namespace {

const unsigned kLineLength = 80;
const unsigned kDescriptionColumn = 40;

}  // namespace

VantorBase::VantorBase() { initOptions(); }

VantorBase::~VantorBase() {}

void VantorBase::initOptions() {
  po::options_description group("Configuration", kLineLength, kDescriptionColumn);
  group.add_options()
      ("pr1", po::value<std::string>(), "first input PR file")
      ("pr2", po::value<std::string>(), "second input PR file")
      ("permute,p", po::value<int>(), "number of permutations (default 1000)")
      ("seed", po::value<std::uint64_t>(), "seed of the permutations (default: from the clock)");
  parser.addOptions(group);
}

void VantorBase::checkStatus() {
  if (isCancelled()) BOOST_THROW_EXCEPTION(interrupt_exception());
}

VantorInfo VantorBase::getInfo() {
  const po::variables_map arguments = parser.getArguments();
  VantorInfo info;
  if (arguments.count("pr1")) info.pr1 = arguments["pr1"].as<std::string>();
  if (arguments.count("pr2")) info.pr2 = arguments["pr2"].as<std::string>();
  if (arguments.count("permute")) info.permutations = arguments["permute"].as<int>();
  if (arguments.count("seed")) info.seed = arguments["seed"].as<std::uint64_t>();
  return info;
}

void VantorBase::checkConfig(VantorInfo info) {
  if (info.pr1.empty() && info.pr2.empty()) BOOST_THROW_EXCEPTION(invalid_argument_error("Missing input files."));
  if (info.pr1.empty()) BOOST_THROW_EXCEPTION(invalid_argument_error("Missing first input file."));
  if (info.pr2.empty()) BOOST_THROW_EXCEPTION(invalid_argument_error("Missing second input file."));
  if (info.permutations < 0) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("Number of permuteations can't be negative."));
  }
}

void VantorBase::process() {
  try {
    const Timer timer;
    checkStatus();
    const VantorInfo info = getInfo();
    checkConfig(info);
    compare(info);
    CORVANE_LOG(LOG_PROGRESS, "The program processed the data in " << timer.secondsPassed() / 60 << " minutes.");
  } catch (...) {
    // A stop, a refused setting or an unreadable file ends this comparison
    // with its log line; anything else is the front end's to report.
    if (!logExpectedError()) throw;
  }
}

void VantorBase::compare(const VantorInfo& info) {
  CORVANE_LOG(LOG_CONFIG, "Networks compared:");
  CORVANE_LOG(LOG_CONFIG, "   " << info.pr1);
  CORVANE_LOG(LOG_CONFIG, "   " << info.pr2);

  QAPCalc calc;
  if (info.seed) calc.seed(*info.seed);
  {
    // The texts are needed only until their weights are lined up.
    std::stringstream first;
    std::stringstream second;
    toUtf8Stream(info.pr1, first);
    toUtf8Stream(info.pr2, second);
    calc.load(first, second);
  }
  checkStatus();

  double pearson = 0.0;
  double probability = 0.5;
  int notHigher = 0;
  runQAP(calc, info.permutations, pearson, probability, notHigher);
  logResults(info, pearson, probability, notHigher);
}

void VantorBase::runQAP(QAPCalc& calc, int count, double& pearson, double& probability, int& notHigher) {
  double sx, sy, sxx, syy, observed;
  calc.sums(sx, sy, sxx, syy, observed);
  pearson = calc.pearson(sx, sy, sxx, syy, observed);

  // Reordering x leaves sx, sxx, sy and syy alone, so a permutation's
  // correlation is above the observed one exactly when its dot product is.
  notHigher = 0;
  // Counted wide, so that a count near the int limit cannot overflow the
  // test for one more whole block.
  long long done = 0;
  const auto permuteOnce = [&] {
    calc.permute();
    ++done;
    if (calc.dot() <= observed) ++notHigher;
  };
  while (done + kBlockPermutations < static_cast<long long>(count)) {
    checkStatus();
    setProgress(static_cast<double>(done) / count);
    for (int k = 0; k < kBlockPermutations; ++k) permuteOnce();
  }
  while (done < count) permuteOnce();

  if (done > 0) probability = static_cast<double>(notHigher) / done;
}

void VantorBase::logResults(const VantorInfo& info, double pearson, double probability, int notHigher) {
  CORVANE_LOG(LOG_CONFIG, "Number of random permutations performed: " << info.permutations);
  CORVANE_LOG(LOG_INFO, "Pearson Correlation: " << std::fixed << std::setprecision(3) << pearson);
  CORVANE_LOG(LOG_INFO, "Number of permutations resulting in higher correlation: " << info.permutations - notHigher);
  if (info.permutations == 0) {
    // No permutation, no share of them: say so rather than print 0/0.
    CORVANE_LOG(LOG_INFO, "Computed probability : n/a (no permutations)");
  } else {
    CORVANE_LOG(LOG_INFO, "Computed probability : " << std::fixed << std::setprecision(3) << 1 - probability);
  }
}
