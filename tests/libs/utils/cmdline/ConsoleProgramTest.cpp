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

// A console that takes nothing (a full disk, /dev/full) fails the run: an
// error on standard error, and a run that would have ended with 0 ends with 1.
BOOST_AUTO_TEST_CASE(output_that_does_not_reach_the_console_fails_the_run) {
  // A stream buffer that refuses every byte, as a full device does.
  struct Refusing : std::streambuf {
    int_type overflow(int_type) override { return traits_type::eof(); }
  };
  struct Case {
    const char* name;
    std::function<int()> run;
    int status;
  };
  const Case cases[] = {
      {"a run that went through", [] { std::cout << "result" << std::endl; return 0; }, 1},
      {"a failed run keeps its status", [] { std::cout << "result" << std::endl; return 3; }, 3},
      {"an early end with 0", []() -> int { std::cout << "help" << std::endl; throw ProgramEnd{0}; }, 1},
  };
  for (const Case& c : cases) {
    Refusing refusing;
    std::streambuf* const console = std::cout.rdbuf(&refusing);
    corvane_test::CapturedStream err(std::cerr);
    const int status = runConsoleProgram({"", true, 1}, c.run);
    std::cout.rdbuf(console);
    std::cout.clear();
    BOOST_TEST(status == c.status, c.name);
    BOOST_TEST(err.text().rfind("ERROR: Standard output could not be written", 0) == 0, c.name << ": " << err.text());
  }
  // Written in full, the same runs keep their status and say nothing.
  const FramedRun written = frame({"", true, 1}, [] { std::cout << "result" << std::endl; return 0; });
  BOOST_TEST(written.status == 0);
  BOOST_TEST(written.err.empty());
}

BOOST_AUTO_TEST_SUITE_END()
