// The statistics of two frequency lists: the worked figures, sums that follow
// replaced frequencies, keys of either list, and the assertions that guard
// the list count. The z-scores and chi-squares were checked against
// scipy.stats (chi2_contingency without correction, chisquare).
#include <boost/test/unit_test.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <set>
#include <string>

#include "devscore/engine/ListStat.h"

BOOST_AUTO_TEST_SUITE(ListStatChecks)

BOOST_AUTO_TEST_CASE(worked_figures) {
  // Each case gives a word's frequency and the list total, for both lists. The z-score uses the
  // pooled proportion: for 10 and 20 of 100 that is 0.15, so z = -0.1 / sqrt(0.15 * 0.85 * 0.02) =
  // -1.980295. The chi-square compares the two frequencies with their mean and ignores the totals:
  // 25/15 + 25/15 = 3.333333.
  struct Case {
    double f1, n1, f2, n2, z, chi;
  };
  const Case cases[] = {
      {10, 100, 20, 100, -1.980295, 3.333333},
      {3, 50, 0, 40, 1.575677, 3.0},
      {90, 100, 80, 100, 1.980295, 0.588235},
  };
  for (const Case& c : cases) {
    ListStat<std::string> stats(2);
    stats.setFrequency("key", c.f1, 0);
    // The filler key brings each list up to its total, since the sum can only be built from
    // frequencies.
    stats.setFrequency("rest", c.n1 - c.f1, 0);
    // With f2 at 0 the key is never set in the second list, so the second case also covers a key
    // missing from one list.
    if (c.f2 > 0) stats.setFrequency("key", c.f2, 1);
    stats.setFrequency("rest", c.n2 - c.f2, 1);
    BOOST_TEST(std::fabs(stats.getZScore("key") - c.z) < 5e-7);
    BOOST_TEST(std::fabs(stats.getChiSquare("key") - c.chi) < 5e-7);
    BOOST_TEST(stats.getProportion("key", 0) == c.f1 / c.n1);
    BOOST_TEST(stats.getProportion("key", 1) == c.f2 / c.n2);
  }
}

BOOST_AUTO_TEST_CASE(replacing_a_frequency_moves_the_sum) {
  ListStat<std::string> stats(2);
  stats.setFrequency("other", 10, 0);
  stats.setFrequency("apple", 7, 0);
  BOOST_TEST(stats.getSum(0) == 17);
  // Setting replaces rather than adds: the sum goes from 17 to 17 - 7 + 4 = 14.
  stats.setFrequency("apple", 4, 0);
  BOOST_TEST(stats.getFrequency("apple", 0) == 4);
  BOOST_TEST(stats.getSum(0) == 14);
  BOOST_TEST(stats.getSum(1) == 0);
}

BOOST_AUTO_TEST_CASE(keys_of_either_list) {
  ListStat<std::string> stats(2);
  stats.setFrequency("pear", 1, 0);
  stats.setFrequency("apple", 2, 1);
  stats.setFrequency("pear", 3, 1);
  BOOST_TEST((stats.getKeys() == std::set<std::string>{"apple", "pear"}));
  BOOST_TEST(stats.getFrequency("apple", 0) == 0);
  BOOST_TEST(stats.getProportion("apple", 0) == 0);

  std::set<std::string> walked;
  stats.forEachKey([&walked](const std::string& key, double first, double second) {
    // The insert fails on a repeated entry, so this also checks that a key in both lists, such as
    // pear, is visited once.
    BOOST_TEST(walked.insert(key + ":" + std::to_string(int(first)) + "/" + std::to_string(int(second))).second);
  });
  BOOST_TEST((walked == std::set<std::string>{"apple:0/2", "pear:1/3"}));
}

BOOST_AUTO_TEST_CASE(a_key_absent_from_both_lists_has_no_figures) {
  ListStat<std::string> stats(2);
  // A key stored with frequency 0 behaves like one never set: both figures come down to 0 divided
  // by 0, which is NaN.
  stats.setFrequency("zero", 0, 0);
  stats.setFrequency("a", 5, 0);
  stats.setFrequency("a", 5, 1);
  BOOST_TEST(std::isnan(stats.getChiSquare("zero")));
  BOOST_TEST(std::isnan(stats.getZScore("zero")));
  BOOST_TEST(std::isnan(stats.getZScore("missing")));
}

// The process of `body` ends by the assertion, which names its condition.
void expectAssertion(void (*body)(), const std::string& condition) {
  // An assertion ends the whole process, so the body runs in a forked child and the parent reads
  // its error output through this pipe.
  int pipeEnds[2];
  BOOST_REQUIRE(pipe(pipeEnds) == 0);
  const pid_t child = fork();
  BOOST_REQUIRE(child >= 0);
  if (child == 0) {
    // The test framework's own handler would report the abort as a test failure.
    std::signal(SIGABRT, SIG_DFL);
    // Descriptor 2 is standard error, where the assertion message is expected.
    dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    body();
    // Reached only if no assertion fired; the normal exit then fails the parent's WIFSIGNALED
    // check. Unlike exit, _exit runs none of the exit handlers inherited from the test process.
    _exit(0);
  }
  // The parent must drop its own write end first, or the read loop below would never see end of
  // file.
  close(pipeEnds[1]);
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never end.
  waitpid(child, &status, 0);
  BOOST_TEST(WIFSIGNALED(status));
  BOOST_TEST(text.find("Assertion failed: " + condition) != std::string::npos, text);
}

BOOST_AUTO_TEST_CASE(only_two_lists_make_a_comparison) {
  expectAssertion([] { ListStat<std::string> stats(3); }, "listCount == 2");
  // A count of 0 breaks both conditions, so expecting this text fixes which of them is reported.
  expectAssertion([] { ListStat<std::string> stats(0); }, "listCount > 0");
  expectAssertion(
      [] {
        ListStat<std::string> stats(2);
        // Index 2 is the first one past the two lists.
        stats.setFrequency("a", 1, 2);
      },
      "listIdx < freqLists.size()");
  expectAssertion(
      [] {
        ListStat<std::string> stats(2);
        stats.setFrequency("a", -1, 0);
      },
      "frequency >= 0");
}

BOOST_AUTO_TEST_SUITE_END()
