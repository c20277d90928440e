#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "exceptions/IoErrors.h"
#include "utils/SelectValidator.h"
#include "PickFixtures.h"

namespace {

struct PickCase {
  std::string specification;
  std::vector<std::string> labels;
  std::string expected;
};

const std::vector<std::string> kRepeated = {"", "@@1", "@@2", "@@1"};
const std::vector<std::string> kTwoDigits = {"", "@@01", "@@11"};

struct Failure {
  bool thrown = false;
  std::string message;
  std::string text;
  bool hasText = false;
  std::string function;
};

Failure failureOf(const std::string& specification) {
  Failure failure;
  try {
    NormalSelectValidator validator(specification);
  } catch (const read_error& e) {  // parsing errors are read errors
    failure.thrown = dynamic_cast<const parsing_error*>(&e) != nullptr;
    failure.message = e.what();
    if (const std::string* text = boost::get_error_info<err_text>(e)) {
      failure.hasText = true;
      failure.text = *text;
    }
    if (const char* const* f = boost::get_error_info<boost::throw_function>(e)) failure.function = *f;
  }
  return failure;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(normal_selection)

BOOST_AUTO_TEST_CASE(columns_and_values_pick_labels) {
  const std::vector<PickCase> cases = {
      {"3.1.", kRepeated, "0101"},
      {"3-4.20-50.", kTwoDigits, "000"},
      {"3-4.0-9.", kTwoDigits, "010"},
      {"3-4.10-20.", kTwoDigits, "001"},
      {"3-4.9-11.", kTwoDigits, "001"},
      {"3-4.9-15.", kTwoDigits, "001"},
      {"3-4.11.", kTwoDigits, "001"},
      {"3.0.", kTwoDigits, "010"},
      {"4.1.", kTwoDigits, "011"},
      {"5.1.", kTwoDigits, "000"},
      // A label that ends inside the column range is judged by what it has;
      // blanks around the digits are allowed.
      {"3-4.0-9.", {"@@1", "@@", "@@ 1", "@@1 ", "@@1x"}, "10110"},
      // Text values compare byte for byte; a shorter label never matches.
      {"3-4.ab.", {"@@ab", "@@abc", "@@a", "@@xb", "ab"}, "11000"},
      {"3-6.2001.", {"@@2001", "@@2001-06", "@@200"}, "110"},
      // Every condition must hold.
      {"3,4.1,2.", {"@@12", "@@13", "@@22"}, "100"},
      {"3,5-6.a,10-20.", {"@@a.15", "@@b.15", "@@a.25"}, "100"},
      // Surplus column items are ignored unread.
      {"3,4,zz.1,2.", {"@@12", "@@13"}, "10"},
      {"3.1,2.", {"@@1", "@@2"}, "10"},
      // A leading minus is cut as punctuation, so values are never negative.
      {"3.-1.", {"@@1", "@@-1"}, "10"},
      // Whitespace separates the parts like "." does.
      {"3 1", {"@@1", "@@2"}, "10"},
      {" 3. 1. ", {"@@1", "@@2"}, "10"},
      // Control bytes in labels and entries are dropped before counting.
      {"3.1.", {"@\t@1", "\t@@1", "@@\t2"}, "110"},
      {"3\t.1\r\n", {"@@1", "@@2"}, "10"},
      // No pair of items: every label, the empty one included.
      {"3.!.x", {"", "@@1", "anything"}, "111"},
  };
  for (const PickCase& c : cases) {
    BOOST_TEST_CONTEXT('"' << c.specification << '"') {
      NormalSelectValidator validator(c.specification);
      BOOST_TEST(picks(validator, c.labels) == c.expected);
      BOOST_TEST(validator.getSpecification() == c.specification);
    }
  }
}

BOOST_AUTO_TEST_CASE(malformed_entries_fail_with_the_entry_and_the_faulty_piece) {
  struct Case {
    std::string specification;
    std::string reason;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"3", "Not found any '.'; expected at least one", "3"},
      {"3.", "Not found any '.'; expected at least one", "3     (3.)"},
      {"", "Not found any '.'; expected at least one", ""},
      {"0.1.", "column not integer", "0.1     (0)"},
      {"a.1.", "column not integer", "a.1     (a)"},
      {"x-4.1.", "column not integer", "x-4.1     (x)"},
      {"3-a.1.", "column not integer", "3-a.1     (a)"},
      {"3-0.1.", "column not integer", "3-0.1     (0)"},
      {"4-3.1.", "invalid range", "4-3.1     (4-3)"},
      {"3-4.abc.", "value and column size don't match", "3-4.abc"},
      {"3.ab.", "value and column size don't match", "3.ab"},
      {"3.a-5.", "expected number", "3.a-5     (a)"},
      {"3.5-b.", "expected number", "3.5-b     (b)"},
      {"3,4.2,-5.", "expected number", "3,4.2,-5"},  // empty part before "-"
      {"3.9-5.", "invalid range", "3.9-5     (9-5)"},
      // Only the pair at fault matters; earlier pairs were fine.
      {"3,0.1,2.", "column not integer", "3,0.1,2     (0)"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT('"' << c.specification << '"') {
      Failure failure = failureOf(c.specification);
      BOOST_TEST(failure.thrown);
      BOOST_TEST(failure.message == "Invalid normal select specification (" + c.reason + ")");
      BOOST_TEST(failure.hasText);
      BOOST_TEST(failure.text == c.text);
      BOOST_TEST(failure.function.find("NormalSelectValidator") != std::string::npos);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(select_all)

BOOST_AUTO_TEST_CASE(takes_every_label) {
  SelectAllValidator validator;
  BOOST_TEST(picks(validator, {"", "@@", "@@1", "text", "\t"}) == "11111");
  BOOST_TEST(validator.getSpecification().empty());
}

BOOST_AUTO_TEST_CASE(validators_are_used_through_the_base) {
  std::vector<std::shared_ptr<SelectValidator>> validators = {
      std::make_shared<SelectAllValidator>(), std::make_shared<NormalSelectValidator>("3.1.")};
  BOOST_TEST(validators[0]->isSelected("@@2"));
  BOOST_TEST(!validators[1]->isSelected("@@2"));
}

BOOST_AUTO_TEST_SUITE_END()
