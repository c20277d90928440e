/*
 * Builds ExactMatchValidator objects from a column specification and a stream of values, then
 * checks which labels they take, where they leave the stream and how they fail. The constructor
 * reads the list, so the stream must stand at the first value when a validator is built.
 */
#include <sstream>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "exceptions/IoErrors.h"
#include "utils/SelectValidator.h"
#include "PickFixtures.h"

namespace {

// Reads through the stream buffer, so the remainder comes back even when the stream's state flags
// are already set.
std::string rest(std::istream& in) {
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

BOOST_AUTO_TEST_SUITE(exact_match_selection)

BOOST_AUTO_TEST_CASE(a_column_range_must_equal_one_listed_value) {
  struct Case {
    const char* name;
    std::string specification;
    std::string values;
    std::vector<std::string> labels;
    std::string expected;
  };
  // Columns count from one and include the marker: "3-12" on "@@2001-06-01 x" cuts the ten
  // characters "2001-06-01" and ignores the rest, so it matches. "@@2001-06" ends too early and
  // does not.
  const std::vector<Case> cases = {
      {"date entry", "3-12.*.", "2001-06-01\n@@\n\n",
       {"@@2001-06-01", "@@2001-06-02", "@@2001-06-01 x", "@@2001-06", ""}, "10100"},
      {"several values", "3-4.*.", "01\n11\n@@\n", {"@@01", "@@11", "@@21"}, "110"},
      {"one column without a dash", "3.*.", "x\n@@\n", {"@@x", "@@xy", "@@y"}, "110"},
      {"trailing blanks kept", "3-5.*.", "ab \n@@\n", {"@@ab ", "@@abc", "@@ab"}, "100"},
      {"inner blanks kept", "3-5.*.", "a b\n@@\n", {"@@a b", "@@a  b"}, "10"},
      {"list that is only @@", "3-4.*.", "@@\n", {"@@", "@@01", ""}, "000"},
      {"closing line with blanks", "3-4.*.", "01\n \t@@ \n", {"@@01"}, "1"},
      {"CR LF list", "3-4.*.", "01\r\n@@\r\n", {"@@01", "@@01\r"}, "11"},
      {"controls in labels dropped", "3-4.*.", "01\n@@\n", {"@\t@01", "@@0\t1"}, "11"},
      {"label ending at the first column", "3-4.*.", "\n@@\n", {"@@", "@@01"}, "00"},
      // A last column before the first is accepted: width 0 compares the
      // empty text, a negative width the rest of the label.
      {"width 0", "3-2.*.", "\n@@\n", {"@@x", "@@"}, "10"},
      {"negative width", "5-3.*.", "cd\n@@\n", {"@@abcd", "@@abcde", "@@xbcd"}, "101"},
      {"no closing line: up to the end", "3-4.*.", "01\n11", {"@@01", "@@11", "@@21"}, "110"},
      // The read that meets the end after a final line end adds "".
      {"final empty value", "3-2.*.", "01\n", {"@@x"}, "1"},
      {"blanks around the columns", "  3 - 4 .*.", "01\n@@\n", {"@@01"}, "1"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream list(c.values);
      // Construction uses up the list, so each row gets a stream of its own.
      ExactMatchValidator validator(c.specification, list);
      BOOST_TEST(picks(validator, c.labels) == c.expected);
      BOOST_TEST(validator.getSpecification() == c.specification);
    }
  }
}

BOOST_AUTO_TEST_CASE(the_list_is_left_after_the_closing_line) {
  std::istringstream list("v1\nv2\n@@\n\n3-4.*.\nw\n@@\n");
  ExactMatchValidator first("3-4.*.", list);
  // The remainder starts with the empty line after "@@", so a further entry and its list can
  // follow in the same stream.
  BOOST_TEST(rest(list) == "\n3-4.*.\nw\n@@\n");
}

BOOST_AUTO_TEST_CASE(columns_that_are_not_numbers_from_one_fail_unwrapped) {
  struct Case {
    std::string specification;
    std::string text;
  };
  // The text is the piece that failed to parse. It is empty when nothing stands after the dash
  // ("3-") or before it ("-2-4").
  const std::vector<Case> cases = {
      {"x-3.*.", "x"}, {"3-y.*.", "y"}, {"0.*.", "0"}, {"3-.*.", ""}, {"*", ""}, {"-2-4.*.", ""},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT('"' << c.specification << '"') {
      std::istringstream list("a\n@@\n");
      // Without this flag a constructor that does not throw would skip the catch block and pass
      // unnoticed.
      bool thrown = false;
      try {
        ExactMatchValidator validator(c.specification, list);
      } catch (const parsing_error& e) {
        thrown = true;
        BOOST_TEST(std::string(e.what()) == "column not integer");
        const std::string* text = boost::get_error_info<err_text>(e);
        // The lookup gives a null pointer when no text is attached, so the case has to stop here
        // before the dereference.
        BOOST_REQUIRE(text != nullptr);
        BOOST_TEST(*text == c.text);
      }
      BOOST_TEST(thrown);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
