#include "vantor/engine/VantorBase.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "platform/FileIdentity.h"
#include "text/EngineErrors.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/Timer.h"
#include "vantor/engine/PairWeights.h"

namespace po = boost::program_options;

namespace {

const unsigned kLineLength = 80;
const unsigned kDescriptionColumn = 40;

// The results' numbers: fixed notation, three decimals, whatever the
// global locale.
std::string fixed3(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // A number cut short by memory running out is no result.
  text.exceptions(std::ios::badbit);
  text << std::fixed << std::setprecision(3) << value;
  return text.str();
}

// The weights of one pair file, whatever its encoding. The file is opened
// once and read from start to end, so a pipe gives its whole network. A
// record that cannot be read is named with its file.
PairWeightMap readNetwork(const std::string& path) {
  const char* const description = "pair file";
  std::string text = readUtf8Text(path, description);
  corvane::SpentStringInput in(text);
  PairWeightMap weights;
  try {
    readPairWeights(in, weights);
  } catch (io_error& e) {
    e << err_file_description(description) << err_filename(path);
    throw;
  }
  return weights;
}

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
    // "permuteations" is the message as users know it; kept on purpose.
    BOOST_THROW_EXCEPTION(invalid_argument_error("Number of permuteations can't be negative."));
  }
}

bool VantorBase::process() {
  std::string compared;
  try {
    const Timer timer;
    checkStatus();
    const VantorInfo info = getInfo();
    checkConfig(info);
    compared = info.pr1 + " and " + info.pr2;
    const bool defined = compare(info);
    CORVANE_LOG(LOG_PROGRESS, "The program processed the data in " << timer.secondsPassed() / 60 << " minutes.");
    return defined;
  } catch (...) {
    // A stop, a refused setting or an unreadable file ends this comparison
    // with its log line; anything else is the front end's to report.
    if (!logExpectedError(compared)) throw;
    return false;
  }
}

bool VantorBase::compare(const VantorInfo& info) {
  CORVANE_LOG(LOG_CONFIG, "Networks compared:");
  CORVANE_LOG(LOG_CONFIG, "   " << info.pr1);
  CORVANE_LOG(LOG_CONFIG, "   " << info.pr2);

  QAPCalc calc;
  if (info.seed) calc.seed(*info.seed);
  {
    // The weights are needed only until they are lined up. An input named
    // twice (the same spelling, or two names of one file, pipe or FIFO) is
    // read once: a pipe or a FIFO has its bytes for one reader only (a
    // second open of a FIFO would wait for a writer that never comes), and a
    // file gives the same weights either way. File identity holds for pipes
    // too, where the standard library will not compare them.
    const PairWeightMap first = readNetwork(info.pr1);
    if (platform::sameTarget(info.pr1, info.pr2)) {
      calc.align(first, first);
    } else {
      calc.align(first, readNetwork(info.pr2));
    }
  }
  checkStatus();

  // Without a correlation there is nothing for a permutation to beat, so
  // none is run: a count of them, or a probability, would only look like a
  // finding.
  const bool firstVaries = QAPCalc::varies(calc.getX());
  const bool secondVaries = QAPCalc::varies(calc.getY());
  if (!firstVaries || !secondVaries) {
    logResults(0, "n/a", 0, "n/a");
    logNoVariance(firstVaries, secondVaries);
    return false;
  }

  double pearson = 0.0;
  double probability = 0.5;
  int notHigher = 0;
  runQAP(calc, info.permutations, pearson, probability, notHigher);
  // No permutation, no share of them: say so rather than print 0/0.
  const std::string share = info.permutations == 0 ? "n/a (no permutations)" : fixed3(1 - probability);
  logResults(info.permutations, fixed3(pearson), info.permutations - notHigher, share);
  return true;
}

void VantorBase::runQAP(QAPCalc& calc, int count, double& pearson, double& probability, int& notHigher) {
  // Sums of weights too large for the formula come from scaled lists, and
  // the permutations below then reorder the scaled x: observed and permuted
  // dot products are compared on one scale.
  double sx, sy, sxx, syy, observed;
  calc.correlationSums(sx, sy, sxx, syy, observed);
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

void VantorBase::logResults(int performed, const std::string& pearson, int higher, const std::string& probability) {
  CORVANE_LOG(LOG_CONFIG, "Number of random permutations performed: " << performed);
  CORVANE_LOG(LOG_INFO, "Pearson Correlation: " << pearson);
  CORVANE_LOG(LOG_INFO, "Number of permutations resulting in higher correlation: " << higher);
  CORVANE_LOG(LOG_INFO, "Computed probability : " << probability);
}

void VantorBase::logNoVariance(bool firstVaries, bool secondVaries) {
  const char* which = !firstVaries && !secondVaries ? "both networks"
                      : !firstVaries                ? "the first network"
                                                    : "the second network";
  CORVANE_LOG(LOG_WARNING, "The weights of " << which << " have no variance, so the correlation is not defined.");
}
