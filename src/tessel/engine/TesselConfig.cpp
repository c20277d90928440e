/*
 * Sets the defaults of a run's options, writes them to the log and refuses settings that
 * contradict each other. logConfig goes through the general settings itself and hands the link
 * settings and the punctuation settings to one helper each. A helper logs the setting before it
 * judges it, so the log still shows what was refused. Both helpers end a bad configuration with
 * the same exception, which also cuts the log short. hasValidLinkage holds the link rule without
 * logging, so it can be asked by itself.
 */
#include "tessel/engine/TesselConfig.h"

#include <boost/throw_exception.hpp>

#include "exceptions/ExceptionBase.h"
#include "log/Log.h"

// The defaults pass both checks of logConfig: three link steps with CONSTANT are valid, and
// punctuation removal with neither compound option counts as "combine". The file names start
// empty, with the switches of their lists off.
TesselConfig::TesselConfig()
    : doSelect(false),
      doDrop(false),
      doInclude(false),
      filterCharacters(false),
      doReplace(false),
      outputClean(false),
      outputPajek(false),
      outputStatistics(false),
      printBom(true),
      linkSteps(3),
      strength(CONSTANT),
      minWordFreq(3),
      minPairFreq(3.0),
      preserveOrder(true),
      includeNumbers(true),
      linkUntilSentenceEnd(true),
      porter(false),
      chineseFilter(false),
      removePunct(true),
      keepCompounds(false),
      seperateCompounds(false),
      filterEngIsEnding(false),
      filterEngEndings(false),
      filterHtml(false),
      memoryMegabytes(0.0) {}

namespace {

// The strength is kept as a plain int, so it can hold numbers outside the enumeration; 0 or 4, for
// example, fails here.
bool isKnownStrength(int strength) {
  return strength == CONSTANT || strength == LINEAR || strength == EXPONENTIAL;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// The exception's text is the same for every cause. The error line logged just before it is what
// tells the causes apart.
[[noreturn]] void rejectConfiguration() {
  BOOST_THROW_EXCEPTION(invalid_argument_error("Invalid configuration."));
}

void logLinkage(const TesselConfig& config) {
  CORVANE_LOG(LOG_CONFIG, "Link steps: " << config.linkSteps);
  switch (config.strength) {
    case CONSTANT:
      CORVANE_LOG(LOG_CONFIG, "Linkage Strength Method: CONSTANT");
      break;
    case LINEAR:
      CORVANE_LOG(LOG_CONFIG, "Linkage Strength Method: LINEAR");
      break;
    case EXPONENTIAL:
      CORVANE_LOG(LOG_CONFIG, "Linkage Strength Method: EXPONENTIAL");
      break;
    // An unknown number is logged as it stands; the refusal follows below, after the link steps
    // have been checked too.
    default:
      CORVANE_LOG(LOG_CONFIG, "Linkage Strength Method: unknown (" << config.strength << ")");
      break;
  }
  // The counter's window and weights are undefined outside these limits, so
  // such a file is refused before anything is read or written.
  if (config.linkSteps < 1) {
    CORVANE_LOG(LOG_ERROR, "Invalid option for link steps.");
  }
  if (!isKnownStrength(config.strength)) {
    CORVANE_LOG(LOG_ERROR, "Invalid option for linkage strength.");
  }
  // The two checks above only log, so that settings wrong in both ways get both error lines before
  // the one exception: 0 steps with strength 7 logs two errors and throws once.
  if (!hasValidLinkage(config)) {
    rejectConfiguration();
  }
}

// With removal on, at most one of the two compound options may be set, and neither means
// "combine". With removal off, setting either one is refused.
void logPunctuation(const TesselConfig& config) {
  if (config.removePunct) {
    CORVANE_LOG(LOG_CONFIG, "Remove punctuation inside words: yes");
    // This test has to come first: the next branch looks at keepCompounds alone and would accept
    // both options together.
    if (config.keepCompounds && config.seperateCompounds) {
      CORVANE_LOG(LOG_ERROR, "Invalid option for punctuation.");
      rejectConfiguration();
    } else if (config.keepCompounds) {
      CORVANE_LOG(LOG_CONFIG, "Compound words: keep unchanged");
    } else if (config.seperateCompounds) {
      CORVANE_LOG(LOG_CONFIG, "Compound words: seperate");
    } else {
      CORVANE_LOG(LOG_CONFIG, "Compound words: combine");
    }
  } else {
    CORVANE_LOG(LOG_CONFIG, "Remove punctuation: no");
    if (config.keepCompounds || config.seperateCompounds) {
      CORVANE_LOG(LOG_ERROR, "Invalid option for punctuation.");
      rejectConfiguration();
    }
    CORVANE_LOG(LOG_CONFIG, "Compound words: keep");
  }
}

}  // namespace

bool hasValidLinkage(const TesselConfig& config) {
  return config.linkSteps >= 1 && isKnownStrength(config.strength);
}

// A list's file name is shown only while its switch is on, so a name left in a switched-off option
// logs as "none". When a helper throws, the lines after its call are not logged.
void logConfig(const TesselConfig& config) {
  CORVANE_LOG(LOG_CONFIG, "Configuration:");
  CORVANE_LOG(LOG_CONFIG, "Drop list file name: " << (config.doDrop ? config.dropFile : "none"));
  CORVANE_LOG(LOG_CONFIG,
              "Include list file name: " << (config.doInclude ? config.includeFile : "none"));
  CORVANE_LOG(LOG_CONFIG, "Character filter file name: "
                              << (config.filterCharacters ? config.characterFile : "none"));
  CORVANE_LOG(LOG_CONFIG,
              "Select list file name: " << (config.doSelect ? config.selectFile : "none"));
  CORVANE_LOG(LOG_CONFIG, "Drop words less frequent than: " << config.minWordFreq);
  // Six significant digits without trailing zeros: 3.0 shows as "3".
  CORVANE_LOG(LOG_CONFIG, "Drop word pairs less frequent than: " << config.minPairFreq);
  CORVANE_LOG(LOG_CONFIG, "Preserve wordpair order: " << yesNo(config.preserveOrder));
  CORVANE_LOG(LOG_CONFIG, "Include numbers as words: " << yesNo(config.includeNumbers));
  CORVANE_LOG(LOG_CONFIG, "Link until sentence end: " << yesNo(config.linkUntilSentenceEnd));
  logLinkage(config);
  logPunctuation(config);
  CORVANE_LOG(LOG_CONFIG, "Using Porter stemming algorithm: " << yesNo(config.porter));
  CORVANE_LOG(LOG_CONFIG, "Using Chinese filter: " << yesNo(config.chineseFilter));
  CORVANE_LOG(LOG_CONFIG,
              "Replace English contracted forms: " << yesNo(config.filterEngEndings));
  CORVANE_LOG(LOG_CONFIG, "Replace 's ending by is word: " << yesNo(config.filterEngIsEnding));
}
