// Checks of the run configuration: its defaults, the lines it logs at the
// start of every input file, and the settings it refuses.
#include <boost/test/unit_test.hpp>

#include <string>
#include <vector>

#include "exceptions/ExceptionBase.h"
#include "tessel/engine/TesselConfig.h"
#include "CounterProbeSupport.h"

using counterprobe::LogCapture;
using counterprobe::LoggedLine;

namespace {

// Checks what a new TesselConfig holds, which lines logConfig writes for it and which settings it
// refuses. A table case changes a fresh configuration through its function pointer and hands it to
// logged, which runs logConfig under a LogCapture and tells whether it threw. The captured lines
// are then compared, level and text, with a list built from the default lines below. The tables
// address those lines by index or keep a prefix of them, so a line added or moved here shifts the
// indexes 1 to 17 and the prefix lengths 10 and 12 used further down.
const std::vector<std::string> kDefaultLines = {
    "Configuration:",
    "Drop list file name: none",
    "Include list file name: none",
    "Character filter file name: none",
    "Select list file name: none",
    "Drop words less frequent than: 3",
    "Drop word pairs less frequent than: 3",
    "Preserve wordpair order: yes",
    "Include numbers as words: yes",
    "Link until sentence end: yes",
    "Link steps: 3",
    "Linkage Strength Method: CONSTANT",
    "Remove punctuation inside words: yes",
    "Compound words: combine",
    "Using Porter stemming algorithm: no",
    "Using Chinese filter: no",
    "Replace English contracted forms: no",
    "Replace 's ending by is word: no",
};

// Pairs each text with LOG_CONFIG, because the comparisons are between LoggedLine values: a right
// text logged at another level still fails.
std::vector<LoggedLine> configLines(const std::vector<std::string>& messages) {
  std::vector<LoggedLine> lines;
  for (const std::string& message : messages) lines.push_back({LOG_CONFIG, message});
  return lines;
}

// The lines logConfig writes, and whether it refused the configuration.
std::vector<LoggedLine> logged(const TesselConfig& config, bool& refused) {
  // The capture stands outside the try block, so the lines written before a refusal are still
  // there to be returned after the exception.
  LogCapture capture;
  // Set on both paths. The callers start their flag at the value they do not expect, true for
  // accepted settings and false for refused ones, so a flag left unset would fail their check.
  refused = false;
  try {
    logConfig(config);
  } catch (const invalid_argument_error& error) {
    // The exception's text is the same for every refusal; what was wrong is told by the LOG_ERROR
    // lines alone. An exception of another type is not caught here and ends the test case.
    BOOST_TEST(std::string(error.what()) == "Invalid configuration.");
    refused = true;
  }
  return capture.lines;
}

// The default lines with line `index` replaced.
std::vector<std::string> defaultsWith(std::size_t index, const std::string& line) {
  std::vector<std::string> lines = kDefaultLines;
  // The bounds-checked access throws for an index past 17, the last of the eighteen default lines,
  // so a wrong index in a table cannot write outside the copy.
  lines.at(index) = line;
  return lines;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(TesselConfigDefaults)

BOOST_AUTO_TEST_CASE(a_new_configuration_holds_the_defaults) {
  TesselConfig c;
  BOOST_TEST(!c.doSelect);
  BOOST_TEST(c.selectFile.empty());
  BOOST_TEST(!c.doDrop);
  BOOST_TEST(c.dropFile.empty());
  BOOST_TEST(!c.doInclude);
  BOOST_TEST(c.includeFile.empty());
  BOOST_TEST(!c.filterCharacters);
  BOOST_TEST(c.characterFile.empty());
  BOOST_TEST(!c.doReplace);
  BOOST_TEST(c.replaceFile.empty());
  BOOST_TEST(!c.outputClean);
  BOOST_TEST(!c.outputPajek);
  BOOST_TEST(!c.outputStatistics);
  // The byte-order mark is the one output switch that starts on; cleaned text, Pajek files and
  // statistics must all be asked for.
  BOOST_TEST(c.printBom);
  BOOST_TEST(c.linkSteps == 3);
  BOOST_TEST(c.strength == CONSTANT);
  BOOST_TEST(c.minWordFreq == 3);
  // The pair minimum is a floating-point value while the word minimum is a whole number, yet both
  // appear as a plain 3 in the default log lines.
  BOOST_TEST(c.minPairFreq == 3.0);
  BOOST_TEST(c.preserveOrder);
  BOOST_TEST(c.includeNumbers);
  BOOST_TEST(c.linkUntilSentenceEnd);
  BOOST_TEST(!c.porter);
  BOOST_TEST(!c.chineseFilter);
  BOOST_TEST(c.removePunct);
  BOOST_TEST(!c.keepCompounds);
  BOOST_TEST(!c.seperateCompounds);
  BOOST_TEST(!c.filterEngIsEnding);
  BOOST_TEST(!c.filterEngEndings);
  BOOST_TEST(!c.filterHtml);
  // The numbers themselves are pinned, since strength can be set from a plain int: the refusal
  // cases below use 0 and 4 as the values just outside 1 to 3.
  BOOST_TEST(CONSTANT == 1);
  BOOST_TEST(LINEAR == 2);
  BOOST_TEST(EXPONENTIAL == 3);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TesselConfigLog)

BOOST_AUTO_TEST_CASE(settings_are_logged_one_line_each_in_order) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing; what a case
    // needs has to be written inside its body.
    void (*change)(TesselConfig&);
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"defaults", [](TesselConfig&) {}, kDefaultLines},
      {"list files",
       [](TesselConfig& c) {
         c.doDrop = true;
         c.dropFile = "drop.txt";
         c.filterCharacters = true;
         c.characterFile = "chars.txt";
         c.doSelect = true;
         c.selectFile = "select.txt";
         c.includeFile = "unused.txt";
       },
       [] {
         // The lambda is called on the spot, which lets a case that changes several lines edit its
         // own copy of the defaults inside the initializer.
         std::vector<std::string> l = kDefaultLines;
         l[1] = "Drop list file name: drop.txt";
         l[3] = "Character filter file name: chars.txt";
         l[4] = "Select list file name: select.txt";
         return l;
       }()},
      {"include list", [](TesselConfig& c) { c.doInclude = true; c.includeFile = "keep.txt"; },
       defaultsWith(2, "Include list file name: keep.txt")},
      {"minimums",
       [](TesselConfig& c) { c.minWordFreq = -7; c.minPairFreq = 0.5; },
       [] {
         std::vector<std::string> l = kDefaultLines;
         // A negative minimum is logged as given and not refused; logConfig sets no lower limit
         // for it.
         l[5] = "Drop words less frequent than: -7";
         // Fractions are shown as they are, but with six significant digits at most: the next case
         // expects 1234567 to come out as 1.23457e+06.
         l[6] = "Drop word pairs less frequent than: 0.5";
         return l;
       }()},
      {"pair minimum with many digits", [](TesselConfig& c) { c.minPairFreq = 1234567.0; },
       defaultsWith(6, "Drop word pairs less frequent than: 1.23457e+06")},
      {"switches off",
       [](TesselConfig& c) {
         c.preserveOrder = false;
         c.includeNumbers = false;
         c.linkUntilSentenceEnd = false;
       },
       [] {
         std::vector<std::string> l = kDefaultLines;
         l[7] = "Preserve wordpair order: no";
         l[8] = "Include numbers as words: no";
         l[9] = "Link until sentence end: no";
         return l;
       }()},
      {"linear", [](TesselConfig& c) { c.strength = LINEAR; c.linkSteps = 12; },
       [] {
         std::vector<std::string> l = kDefaultLines;
         l[10] = "Link steps: 12";
         l[11] = "Linkage Strength Method: LINEAR";
         return l;
       }()},
      {"exponential", [](TesselConfig& c) { c.strength = EXPONENTIAL; },
       defaultsWith(11, "Linkage Strength Method: EXPONENTIAL")},
      {"keep compounds", [](TesselConfig& c) { c.keepCompounds = true; },
       defaultsWith(13, "Compound words: keep unchanged")},
      {"seperate compounds", [](TesselConfig& c) { c.seperateCompounds = true; },
       defaultsWith(13, "Compound words: seperate")},
      {"punctuation kept",
       [](TesselConfig& c) { c.removePunct = false; },
       [] {
         std::vector<std::string> l = kDefaultLines;
         // Turning one switch off changes two lines. The punctuation line loses "inside words",
         // and the compound line says "keep" although neither compound setting is on.
         l[12] = "Remove punctuation: no";
         l[13] = "Compound words: keep";
         return l;
       }()},
      {"filters on",
       [](TesselConfig& c) { c.porter = true; c.chineseFilter = true; },
       [] {
         std::vector<std::string> l = kDefaultLines;
         l[14] = "Using Porter stemming algorithm: yes";
         l[15] = "Using Chinese filter: yes";
         return l;
       }()},
      {"is ending alone", [](TesselConfig& c) { c.filterEngIsEnding = true; },
       defaultsWith(17, "Replace 's ending by is word: yes")},
      {"contractions alone", [](TesselConfig& c) { c.filterEngEndings = true; },
       defaultsWith(16, "Replace English contracted forms: yes")},
      {"settings that are not logged",
       [](TesselConfig& c) {
         // None of these seven assignments may leave a trace, so the expected log is the default
         // one unchanged.
         c.doReplace = true;
         c.replaceFile = "rules.txt";
         c.filterHtml = true;
         c.outputClean = true;
         c.outputPajek = true;
         c.outputStatistics = true;
         c.printBom = false;
       },
       kDefaultLines},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      TesselConfig config;
      c.change(config);
      // Starts as the unwanted answer, so the check below passes just when logged has cleared it.
      bool refused = true;
      std::vector<LoggedLine> lines = logged(config, refused);
      BOOST_TEST(!refused);
      std::vector<LoggedLine> expected = configLines(c.lines);
      // Comparing element by element names the first differing line in the report, and a list that
      // is too short or too long fails as well.
      BOOST_TEST(lines == expected, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(contradictory_settings_stop_after_an_error_line) {
  struct Case {
    const char* name;
    void (*change)(TesselConfig&);
    std::size_t configLinesKept;  // default lines logged before the error
    std::vector<std::string> lastLines;  // lines that replace the rest
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {"punctuation kept with compounds kept", [](TesselConfig& c) { c.removePunct = false; c.keepCompounds = true; },
       12, {"Remove punctuation: no"}, {"Invalid option for punctuation."}},
      {"punctuation kept with compounds seperated",
       [](TesselConfig& c) { c.removePunct = false; c.seperateCompounds = true; },
       12, {"Remove punctuation: no"}, {"Invalid option for punctuation."}},
      {"both compound settings",
       [](TesselConfig& c) { c.keepCompounds = true; c.seperateCompounds = true; },
       12, {"Remove punctuation inside words: yes"}, {"Invalid option for punctuation."}},
      {"no link steps", [](TesselConfig& c) { c.linkSteps = 0; },
       10, {"Link steps: 0", "Linkage Strength Method: CONSTANT"}, {"Invalid option for link steps."}},
      {"negative link steps", [](TesselConfig& c) { c.linkSteps = -2147483647 - 1; },
       10, {"Link steps: -2147483648", "Linkage Strength Method: CONSTANT"},
       {"Invalid option for link steps."}},
      {"strength 0", [](TesselConfig& c) { c.strength = 0; },
       10, {"Link steps: 3", "Linkage Strength Method: unknown (0)"},
       {"Invalid option for linkage strength."}},
      {"strength 4 and no steps", [](TesselConfig& c) { c.strength = 4; c.linkSteps = -1; },
       10, {"Link steps: -1", "Linkage Strength Method: unknown (4)"},
       {"Invalid option for link steps.", "Invalid option for linkage strength."}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      TesselConfig config;
      c.change(config);
      bool refused = false;
      std::vector<LoggedLine> lines = logged(config, refused);
      BOOST_TEST(refused);
      // Adding to begin() demands a prefix no longer than the eighteen default lines; a larger
      // number in the table would run past the end of the vector.
      std::vector<std::string> configMessages(kDefaultLines.begin(), kDefaultLines.begin() + c.configLinesKept);
      configMessages.insert(configMessages.end(), c.lastLines.begin(), c.lastLines.end());
      std::vector<LoggedLine> expected = configLines(configMessages);
      // The errors come after all configuration lines. When steps and strength are both wrong,
      // both errors are expected, steps first, so the check must not stop at the first fault.
      for (const std::string& error : c.errors) expected.push_back({LOG_ERROR, error});
      BOOST_TEST(lines == expected, boost::test_tools::per_element());
      // hasValidLinkage has to say no for the cases whose replaced lines begin with the link
      // steps, and yes for the punctuation cases, whose steps and strength are still the defaults.
      // Searching backwards from position 0 is a test for a prefix.
      BOOST_TEST(!hasValidLinkage(config) == (c.lastLines.front().rfind("Link steps", 0) == 0));
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
