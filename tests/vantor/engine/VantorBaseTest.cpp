// Checks of one comparison as the engine runs it: its settings and their
// errors, the questions and progress of the permutation test, a stop, and
// the log lines of the results.
#include <boost/test/unit_test.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "VantorProbeSupport.h"
#include "exceptions/ExceptionBase.h"

using namespace vantorprobe;

namespace {

typedef std::vector<std::string> Lines;

// Binary mode keeps the bytes as given, so the "\r\n" line ends, byte order marks and zero bytes
// of the test texts reach the disk unchanged. An older file of the same name is replaced, and the
// stream closes on return, so an engine started afterwards finds the whole text.
void writeFile(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

// Two networks on three pairs: x = (5, 3, 1) against y = (4, 1, 2) in key
// order, r = 0.655 to three places.
const std::string kFirst = pairText({{"alpha", "beta", "0000000005"}, {"beta", "gamma", "0000000003"},
                                     {"gamma", "alpha", "0000000001"}});
// The same three pairs as in kFirst, so each weight meets a partner. The dot product is 5*4 + 3*1
// + 1*2 = 25; less n times both means, 3 * 3 * 7/3 = 21, it leaves 4, and 4 / sqrt(8 * 14/3) gives
// the 0.655.
const std::string kSecond = pairText({{"alpha", "beta", "0000000004"}, {"beta", "gamma", "0000000001"},
                                      {"gamma", "alpha", "0000000002"}});

// Declared at the start of each test that reads these networks, before its engine runs. The files
// are written anew each time and stay in the working directory afterwards.
struct SampleFiles {
  SampleFiles() {
    writeFile("first.pr", kFirst);
    writeFile("second.pr", kSecond);
  }
};

// The leading digit is the log level, as in all expected lines here. These three lines are logged
// before either file is opened, so they are also expected when a file can't be read.
Lines header(const std::string& first, const std::string& second) {
  return {"2 Networks compared:", "2    " + first, "2    " + second};
}

}  // namespace

BOOST_AUTO_TEST_SUITE(Settings)

BOOST_AUTO_TEST_CASE(missing_files_and_negative_counts_are_refused_in_order) {
  // The order matters where two settings are wrong at once: a missing first file together with a
  // count of -1 reports only the file. The count is looked at once both names are given.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{}, "Missing input files."},
      {{"-p", "10"}, "Missing input files."},
      {{"--pr1", "a.pr"}, "Missing second input file."},
      {{"--pr2", "b.pr"}, "Missing first input file."},
      {{"--pr2", "b.pr", "-p", "-1"}, "Missing first input file."},
      {{"--pr1", "a.pr", "--pr2", "b.pr", "-p", "-1"}, "Number of permuteations can't be negative."},
  };
  for (const auto& c : cases) {
    // The argument count tells apart cases that share a message, such as the first two with 0 and
    // 2 arguments.
    BOOST_TEST_CONTEXT(c.error << " " << c.arguments.size()) {
      LogCapture log;
      TestEngine engine(c.arguments);
      BOOST_TEST(!engine.process());
      BOOST_TEST(log.shown() == Lines{std::string("5 ") + c.error}, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(settings_come_from_the_parser_with_defaults_for_the_rest) {
  TestEngine given({"--pr1", "a.pr", "--pr2", "b.pr", "--permute", "7", "--seed", "99"});
  const VantorInfo info = given.getInfo();
  BOOST_TEST(info.pr1 == "a.pr");
  BOOST_TEST(info.pr2 == "b.pr");
  BOOST_TEST(info.permutations == 7);
  // The seed is tested for presence before it is dereferenced. The inner parentheses are needed
  // because BOOST_TEST can't take apart an expression with a bare &&.
  BOOST_TEST((info.seed && *info.seed == 99u));

  TestEngine bare;
  const VantorInfo defaults = bare.getInfo();
  BOOST_TEST(defaults.pr1.empty());
  BOOST_TEST(defaults.pr2.empty());
  BOOST_TEST(defaults.permutations == 1000);
  BOOST_TEST(!defaults.seed);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PermutationTest)

// Before every block of 20 but the one that would end the count: at 0, 20,
// ..., 960 of 1000, so the last 20 run without a question.
BOOST_AUTO_TEST_CASE(progress_is_reported_before_each_block_of_twenty) {
  // For a count above zero, blocks is (count - 1) / 20 in whole numbers: 20 gives 0, 21 and 40
  // give 1, 41 gives 2 and 1000 gives 49.
  const struct {
    int count;
    int blocks;
  } cases[] = {{0, 0}, {1, 0}, {20, 0}, {21, 1}, {40, 1}, {41, 2}, {1000, 49}};
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("count " << c.count) {
      TestEngine engine;
      QAPCalc calc;
      loadText(calc, kFirst, kSecond);
      // Start values that show what runQAP writes: 0.5 must survive a count of 0, and a notHigher
      // left at -1 would fail the range check below.
      double pearson = 0.0, probability = 0.5;
      int notHigher = -1;
      // Called directly rather than through process(), so the two questions asked around loading
      // don't enter the count.
      engine.runQAP(calc, c.count, pearson, probability, notHigher);
      BOOST_TEST(engine.questions == c.blocks);
      // Required rather than merely tested, since the loop below indexes progress up to this size.
      BOOST_REQUIRE(engine.progress.size() == static_cast<std::size_t>(c.blocks));
      for (int k = 0; k < c.blocks; ++k) BOOST_TEST(engine.progress[k] == 20.0 * k / c.count);
      BOOST_TEST(notHigher >= 0);
      BOOST_TEST(notHigher <= c.count);
      if (c.count == 0) BOOST_TEST(probability == 0.5);
    }
  }
}

// With three distinct weights on each side, the observed order is one of
// six and the largest dot product: every permutation is not above it.
BOOST_AUTO_TEST_CASE(identical_networks_leave_no_permutation_above_them) {
  SampleFiles files;
  // The observed dot product is 25 + 9 + 1 = 35. A shuffle that restores the original order only
  // ties with it and isn't counted as higher, so the result is 0 for any seed and none is given.
  writeFile("same.pr", kFirst);
  LogCapture log;
  TestEngine engine({"--pr1", "first.pr", "--pr2", "same.pr", "-p", "100"});
  BOOST_TEST(engine.process());
  Lines expected = header("first.pr", "same.pr");
  expected.insert(expected.end(), {"2 Number of random permutations performed: 100", "3 Pearson Correlation: 1.000",
                                   "3 Number of permutations resulting in higher correlation: 0",
                                   "3 Computed probability : 0.000"});
  BOOST_TEST(log.shown() == expected, boost::test_tools::per_element());
  BOOST_REQUIRE(!log.lines.empty());
  BOOST_TEST(log.lines.back().level == LOG_PROGRESS);
  // The closing line is compared by its beginning only, as the time in it varies. It is found in
  // log.lines but not in shown(), which is why the expected lines above end with the probability.
  BOOST_TEST(log.lines.back().message.rfind("The program processed the data in ", 0) == 0);
}

// Of the six orders of x, only (5, 1, 3) has a dot product above the
// observed 25, so a sixth of all permutations is higher.
BOOST_AUTO_TEST_CASE(the_probability_is_the_share_of_higher_permutations) {
  SampleFiles files;
  LogCapture log;
  TestEngine engine({"--pr1", "first.pr", "--pr2", "second.pr", "-p", "60000", "--seed", "3"});
  engine.process();
  const Lines shown = log.shown();
  // Three header lines and four result lines; the fixed indexes below rely on this.
  BOOST_REQUIRE(shown.size() == 7u);
  BOOST_TEST(shown[4] == "3 Pearson Correlation: 0.655");
  const int higher = std::stoi(shown[5].substr(shown[5].rfind(' ') + 1));
  // A sixth of 60000, within five standard deviations (about 91 each).
  BOOST_TEST(std::abs(higher - 10000) < 460);
  const std::string prefix = "3 Computed probability : ";
  BOOST_REQUIRE(shown[6].rfind(prefix, 0) == 0);
  // The logged value has three decimals, so it can be off by 0.0005, which is about 0.003 of a
  // value near 0.167. The tolerance is relative.
  BOOST_TEST(std::stod(shown[6].substr(prefix.size())) == higher / 60000.0, boost::test_tools::tolerance(0.003));
}

BOOST_AUTO_TEST_CASE(a_seed_repeats_a_run) {
  SampleFiles files;
  std::vector<Lines> runs;
  for (int i = 0; i < 2; ++i) {
    LogCapture log;
    // A new engine and log for each pass, so that only the seed can make the runs agree. The count
    // of 999 ends in a short block of 19.
    TestEngine engine({"--pr1", "first.pr", "--pr2", "second.pr", "-p", "999", "--seed", "12345"});
    engine.process();
    runs.push_back(log.shown());
  }
  BOOST_TEST(runs[0] == runs[1], boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(no_permutations_give_a_stated_probability_not_a_number) {
  SampleFiles files;
  LogCapture log;
  TestEngine engine({"--pr1", "first.pr", "--pr2", "second.pr", "-p", "0"});
  BOOST_TEST(engine.process());
  Lines expected = header("first.pr", "second.pr");
  // The correlation doesn't depend on the permutations and is still given; only the share, which
  // would be 0 / 0, is replaced by words.
  expected.insert(expected.end(), {"2 Number of random permutations performed: 0", "3 Pearson Correlation: 0.655",
                                   "3 Number of permutations resulting in higher correlation: 0",
                                   "3 Computed probability : n/a (no permutations)"});
  BOOST_TEST(log.shown() == expected, boost::test_tools::per_element());
}

// A network whose lined-up weights are all equal leaves r undefined: no
// permutation runs, the results read n/a, a warning names the network, and
// the comparison counts as failed.
BOOST_AUTO_TEST_CASE(networks_without_variance_give_no_correlation_and_no_probability) {
  SampleFiles files;
  writeFile("flat.pr", pairText({{"alpha", "beta", "4"}, {"beta", "gamma", "4"}, {"gamma", "alpha", "4"}}));
  // A header without records gives no pairs. Against first.pr its lined-up weights are all equal,
  // and against itself nothing is lined up, so both networks are named.
  writeFile("header.pr", "\xef\xbb\xbfWORD 1  WORD 2  FREQUENCY\r\n");
  const struct {
    const char* first;
    const char* second;
    const char* which;
  } cases[] = {
      {"flat.pr", "second.pr", "the first network"},
      {"first.pr", "flat.pr", "the second network"},
      {"first.pr", "header.pr", "the second network"},
      {"header.pr", "header.pr", "both networks"},
      {"flat.pr", "flat.pr", "both networks"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.first << " " << c.second) {
      LogCapture log;
      TestEngine engine({"--pr1", c.first, "--pr2", c.second, "-p", "1000"});
      BOOST_TEST(!engine.process());
      Lines expected = header(c.first, c.second);
      // The performed count is 0 although 1000 were asked for, and the results are logged even
      // though process() returns false.
      expected.insert(expected.end(),
                      {"2 Number of random permutations performed: 0", "3 Pearson Correlation: n/a",
                       "3 Number of permutations resulting in higher correlation: 0", "3 Computed probability : n/a",
                       std::string("4 The weights of ") + c.which +
                           " have no variance, so the correlation is not defined."});
      BOOST_TEST(log.shown() == expected, boost::test_tools::per_element());
      // Asked before reading and after it; never before a block.
      BOOST_TEST(engine.questions == 2);
      BOOST_TEST(engine.progress.empty());
      BOOST_REQUIRE(!log.lines.empty());
      BOOST_TEST(log.lines.back().message.rfind("The program processed the data in ", 0) == 0);
    }
  }
}

BOOST_AUTO_TEST_CASE(without_a_count_a_thousand_permutations_run) {
  SampleFiles files;
  LogCapture log;
  TestEngine engine({"--pr1", "first.pr", "--pr2", "second.pr"});
  engine.process();
  const Lines shown = log.shown();
  BOOST_REQUIRE(shown.size() == 7u);
  BOOST_TEST(shown[3] == "2 Number of random permutations performed: 1000");
  // (1000 - 1) / 20 = 49 blocks are preceded by a report.
  BOOST_TEST(engine.progress.size() == 49u);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Stops)

// Question 1 comes before anything is read, question 2 after loading,
// question 3 before the first block of permutations.
BOOST_AUTO_TEST_CASE(a_stop_at_any_question_logs_the_stop_and_no_results) {
  SampleFiles files;
  // Question 4 precedes the second block, so the last pass stops after 20 of the 100 permutations.
  for (int stopAt = 1; stopAt <= 4; ++stopAt) {
    BOOST_TEST_CONTEXT("stop at question " << stopAt) {
      LogCapture log;
      TestEngine engine({"--pr1", "first.pr", "--pr2", "second.pr", "-p", "100"});
      engine.cancelFrom = stopAt;
      BOOST_TEST(!engine.process());
      Lines expected;
      // A stop at the first question comes even before the header is logged.
      if (stopAt > 1) expected = header("first.pr", "second.pr");
      expected.push_back("4 Processing was stopped.");
      BOOST_TEST(log.shown() == expected, boost::test_tools::per_element());
      BOOST_TEST(engine.questions == stopAt);
      // The question precedes the progress report of its block: a stop at question 3 leaves no
      // report, and one at question 4 leaves just that of the first block.
      BOOST_TEST(engine.progress.size() == static_cast<std::size_t>(std::max(0, stopAt - 3)));
      BOOST_TEST(log.lines.back().level == LOG_WARNING);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PairFiles)

BOOST_AUTO_TEST_CASE(an_unreadable_pair_file_is_logged_by_the_error_printer) {
  // An absent file is tried in either place, and "." is a directory, which must fail in the same
  // way. The failure shows as a false return and one logged message with a line break inside, not
  // as an exception out of process().
  SampleFiles files;
  const struct {
    const char* first;
    const char* second;
    const char* error;
  } cases[] = {
      {"first.pr", "absent.pr", "5 Failed to open file\n\tFilename: absent.pr"},
      {"absent.pr", "second.pr", "5 Failed to open file\n\tFilename: absent.pr"},
      {"first.pr", ".", "5 Failed to open file\n\tFilename: ."},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.first << " " << c.second) {
      LogCapture log;
      TestEngine engine({"--pr1", c.first, "--pr2", c.second});
      BOOST_TEST(!engine.process());
      Lines expected = header(c.first, c.second);
      expected.push_back(c.error);
      BOOST_TEST(log.shown() == expected, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(pair_files_in_other_unicode_forms_read_alike) {
  SampleFiles files;
  // UTF-16 little endian with its mark: the same text as first.pr.
  std::string wide = "\xff\xfe";
  // Each character becomes its own byte and then a zero byte, low byte first; this holds because
  // the text is plain ASCII. Building a string from c makes + append the zero rather than add two
  // numbers.
  for (char c : kFirst) wide += std::string(1, c) + '\0';
  writeFile("wide.pr", wide);
  writeFile("marked.pr", "\xef\xbb\xbf" + kSecond);
  LogCapture log;
  // The correlation alone shows whether both texts were read correctly, so no permutations are
  // needed.
  TestEngine engine({"--pr1", "wide.pr", "--pr2", "marked.pr", "-p", "0"});
  engine.process();
  const Lines shown = log.shown();
  BOOST_REQUIRE(shown.size() == 7u);
  BOOST_TEST(shown[4] == "3 Pearson Correlation: 0.655");
}

BOOST_AUTO_TEST_SUITE_END()
