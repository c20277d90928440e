// The bound on reported error lines: which errors are shown, how many are
// only counted, and the line that names them.
#include <cstddef>
#include <string>

#include <boost/test/unit_test.hpp>

#include "utils/ErrorLineLimit.h"

BOOST_AUTO_TEST_SUITE(error_line_limit)

BOOST_AUTO_TEST_CASE(shows_the_first_errors_and_counts_the_rest) {
  struct Case {
    std::size_t shown;
    std::size_t errors;
    std::size_t admitted;
    std::string closing;
  };
  const Case cases[] = {
      {100, 0, 0, ""},           {100, 100, 100, ""},         {100, 101, 100, "... and 1 more."},
      {100, 250000, 100, "... and 249900 more."},             {10, 12, 10, "... and 2 more."},
      {0, 3, 0, "... and 3 more."},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.shown << " shown of " << c.errors) {
      corvane::ErrorLineLimit limit(c.shown);
      std::size_t admitted = 0;
      // Starts at c.errors, an index the loop never reaches, to mean that nothing was refused yet.
      // With 10 shown of 12 errors it becomes 10 at the first refusal and stays there, so any
      // later admission would fail the check above.
      std::size_t firstRefused = c.errors;
      for (std::size_t i = 0; i < c.errors; ++i) {
        if (limit.admit()) {
          ++admitted;
          BOOST_TEST(firstRefused == c.errors);  // never one shown after one left out
        } else if (firstRefused == c.errors) {
          firstRefused = i;
        }
      }
      BOOST_TEST(admitted == c.admitted);
      BOOST_TEST(limit.hidden() == c.errors - c.admitted);
      // The closing line is compared only when errors were hidden; the empty text in the other
      // rows is a placeholder and is not checked.
      if (limit.hidden() > 0) BOOST_TEST(limit.closingLine() == c.closing);
    }
  }
  BOOST_TEST(corvane::ErrorLineLimit().hidden() == 0u);
  // Pins the default bound at 100: of 101 errors, one is hidden.
  corvane::ErrorLineLimit byDefault;
  for (int i = 0; i < 101; ++i) byDefault.admit();
  BOOST_TEST(byDefault.hidden() == 1u);
}

BOOST_AUTO_TEST_SUITE_END()
