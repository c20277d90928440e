// The frame of every console program: its run's status, an early end with a
// status (help, a refused argument, standard input ended at a question), and
// the program's own closing text for an error nobody expected.
#include <boost/test/unit_test.hpp>

#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CapturedStream.h"
#include "utils/ConsoleProgram.h"
#include "utils/ConsolePrompt.h"

namespace {

// Standard output and standard error of one run of the frame.
struct FramedRun {
  int status = -1;
  std::string out;
  std::string err;
};

FramedRun frame(const ClosingText& closing, const std::function<int()>& run) {
  corvane_test::CapturedStream out(std::cout);
  corvane_test::CapturedStream err(std::cerr);
  FramedRun result;
  result.status = runConsoleProgram(closing, run);
  result.out = out.text();
  result.err = err.text();
  return result;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(console_program)

BOOST_AUTO_TEST_CASE(status_early_end_and_closing_text) {
  struct Case {
    const char* name;
    ClosingText closing;
    std::function<int()> run;
    FramedRun expected;
  };
  const Case cases[] = {
      {"a run's status", {"\nBye", false, 1}, [] { return 3; }, {3, "", ""}},
      {"an early end", {"\nBye", false, 1}, []() -> int { throw ProgramEnd{0}; }, {0, "", ""}},
      {"a standard error, closing text only", {"\nBye", false, 1},
       []() -> int { throw std::runtime_error("boom"); }, {1, "\nBye\n", ""}},
      {"a standard error, its text on standard error", {"", true, 2},
       []() -> int { throw std::runtime_error("boom"); }, {2, "", "boom\n"}},
      {"anything else", {"Gone", true, 1}, []() -> int { throw 42; }, {1, "Gone\n", ""}},
  };
  for (const Case& c : cases) {
    const FramedRun run = frame(c.closing, c.run);
    BOOST_TEST(run.status == c.expected.status, c.name);
    BOOST_TEST(run.out == c.expected.out, c.name);
    BOOST_TEST(run.err == c.expected.err, c.name);
  }
}

// Standard input that ends before a question is answered ends the run with
// the prompt's status, through the frame.
BOOST_AUTO_TEST_CASE(input_ended_at_a_question_returns_through_the_frame) {
  std::istringstream noAnswers("");
  std::ostringstream dialogue;
  const FramedRun run = frame({"\nUnexpected", false, 9}, [&] {
    ConsolePrompt prompt(noAnswers, dialogue, {"Program terminated"}, 4);
    prompt.ask("Name? ");
    return 0;
  });
  BOOST_TEST(run.status == 4);
  BOOST_TEST(run.out.empty());
  BOOST_TEST(dialogue.str() == "Name? \nProgram terminated\n");
}

BOOST_AUTO_TEST_SUITE_END()
