// The errors every engine expects from a run and logs alike, and what it
// leaves to the engine.
#include <boost/test/unit_test.hpp>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "LogCapture.h"
#include "log/LogLineStream.h"
#include "text/EngineErrors.h"

// Throws errors of several kinds and checks what the handlers under test make of them, comparing
// the log lines caught by a LogCapture with tables of expected ones. In both table tests a case's
// lambda throws, the catch-all block calls the handler, and the captured lines are copied out for
// comparison. The last test feeds a LogLineStream directly and looks at the log in the same way.
BOOST_AUTO_TEST_SUITE(EngineErrors)

BOOST_AUTO_TEST_CASE(expected_errors_are_logged_and_the_rest_left_alone) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    bool expected;
    // The complete log of the run, level and text in order; an error left to the engine must log
    // nothing, so its list is empty.
    std::vector<corvane_test::LoggedLine> lines;
  };
  const Case cases[] = {
      {"cancellation", [] { BOOST_THROW_EXCEPTION(interrupt_exception()); }, true,
       {{LOG_WARNING, "Processing was stopped."}}},
      {"invalid argument", [] { BOOST_THROW_EXCEPTION(invalid_argument_error("Invalid configuration.")); }, true,
       {{LOG_ERROR, "Invalid configuration."}}},
      {"input error",
       [] { BOOST_THROW_EXCEPTION(file_open_error() << err_file_description("drop list") << err_filename("d.txt")); },
       true, {{LOG_ERROR, "Problem with drop list : Failed to open file\n\tFilename: d.txt"}}},
      {"other error of ours", [] { BOOST_THROW_EXCEPTION(exception_base("odd")); }, false, {}},
      {"standard error", [] { throw std::runtime_error("plain"); }, false, {}},
      {"anything", [] { throw 42; }, false, {}},
  };
  for (const Case& c : cases) {
    // Declared outside the inner block because the capture ends with that block while the checks
    // come after it.
    std::vector<corvane_test::LoggedLine> lines;
    bool logged = false;
    {
      corvane_test::LogCapture capture;
      try {
        c.fail();
      } catch (...) {
        // The handler gets no argument, so it can only learn of the error as the exception being
        // handled: the call has to stay inside the catch block.
        logged = logExpectedError();
      }
      lines = capture.lines;
    }
    BOOST_TEST(logged == c.expected, c.name);
    BOOST_TEST((lines == c.lines), c.name);
  }
}

// An error nobody expected: its details to the stream the front end handed
// over, then the two lines every log gets.
BOOST_AUTO_TEST_CASE(an_unexpected_error_gives_details_and_two_lines) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    // Only the beginning of the details is compared: find must give position 0, and whatever
    // follows is left open.
    std::string detailsStart;
    std::string firstLine;
  };
  const Case cases[] = {
      {"error of ours", [] { BOOST_THROW_EXCEPTION(exception_base("odd")); }, "", "Unexpected exception odd"},
      {"standard error", [] { throw std::runtime_error("plain"); }, "Exception: plain\n",
       "Unexpected exception: plain"},
      {"anything", [] { throw 42; }, "Unknown exception.\n", "Unexpected exception."},
  };
  for (const Case& c : cases) {
    std::ostringstream diagnostics;
    std::vector<corvane_test::LoggedLine> lines;
    {
      corvane_test::LogCapture capture;
      try {
        c.fail();
      } catch (...) {
        reportUnexpected("a.txt", diagnostics);
      }
      lines = capture.lines;
    }
    BOOST_TEST(diagnostics.str().find(c.detailsStart) == 0u, c.name);
    BOOST_TEST((lines == std::vector<corvane_test::LoggedLine>{{LOG_ERROR, c.firstLine},
                                                               {LOG_ERROR, "File a.txt was not processed!"}}),
               c.name);
  }
}

// A bridge hands the engine a stream whose lines are logged.
BOOST_AUTO_TEST_CASE(a_log_line_stream_logs_each_line) {
  std::vector<corvane_test::LoggedLine> lines;
  {
    corvane_test::LogCapture capture;
    {
      LogLineStream stream(LOG_ERROR);
      // Three lines must come of this: the CR before the LF is dropped, the empty line is not
      // logged, and the number joins the text before it. "last" has no line end, so it has to be
      // logged by the time the stream is destroyed, before the lines are copied.
      stream << "Throw location unknown\r\n\nDynamic exception type: " << 42 << std::endl << "last";
    }
    lines = capture.lines;
  }
  BOOST_TEST((lines == std::vector<corvane_test::LoggedLine>{{LOG_ERROR, "Throw location unknown"},
                                                             {LOG_ERROR, "Dynamic exception type: 42"},
                                                             {LOG_ERROR, "last"}}));
}

BOOST_AUTO_TEST_SUITE_END()
