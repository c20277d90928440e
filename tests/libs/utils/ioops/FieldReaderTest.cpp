// Records read field by field: numbers exactly as a stream's own extraction
// takes them (the stream is the oracle here), the line each record starts
// in, and the two ways a record cannot be read.
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "exceptions/IoErrors.h"
#include "utils/FieldReader.h"

namespace {

// What `stream >> value` makes of the text in the C locale: whether it read
// a number, the number, and how many bytes it took.
template <class T>
bool streamReads(const std::string& text, T& value, std::size_t& used) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T read{};
  if (!(in >> read)) return false;
  value = read;
  in.clear();
  const std::streampos at = in.tellg();
  used = at == std::streampos(-1) ? text.size() : static_cast<std::size_t>(at);
  return true;
}

const std::vector<std::string> kTexts = {
    "0", "12", "0000000012", "2147483647", "2147483648", "99999999999", "-3", "+5", "12abc", "abc", "2.5",
    "1e5", "1e5x", "2e308", "-1e400", "1e-400", "0x1A", ".5", "1.", "-", "+", "e5", "3.5.6", "1,000",
    std::string(400, '9'), "0000000000000000000000000000001", "179769313486231570" + std::string(291, '0'),
};

}  // namespace

BOOST_AUTO_TEST_SUITE(field_reader)

BOOST_AUTO_TEST_CASE(a_number_is_read_as_the_stream_reads_it) {
  corvane::NumberText numbers;
  for (const std::string& text : kTexts) {
    BOOST_TEST_CONTEXT(text) {
      int expectedInt = -7, actualInt = -7;
      std::size_t expectedUsed = 0, actualUsed = 0;
      const bool intRead = streamReads(text, expectedInt, expectedUsed);
      BOOST_TEST(numbers.read(text, actualInt, actualUsed) == intRead);
      BOOST_TEST(actualInt == expectedInt);
      if (intRead) BOOST_TEST(actualUsed == expectedUsed);

      double expectedDouble = -7, actualDouble = -7;
      const bool doubleRead = streamReads(text, expectedDouble, expectedUsed);
      BOOST_TEST(numbers.read(text, actualDouble, actualUsed) == doubleRead);
      BOOST_TEST(actualDouble == expectedDouble);
      if (doubleRead) BOOST_TEST(actualUsed == expectedUsed);
    }
  }
}

BOOST_AUTO_TEST_CASE(records_know_their_lines_and_a_number_leaves_the_rest_of_its_field) {
  std::istringstream in("a 1\r\n\r\n  b\t2x\n\nc 3");
  corvane::FieldReader records(in, 2);
  std::vector<std::string> seen;
  std::string word;
  while (records.nextRecord()) {
    records.field(word, "word");
    const int number = records.number<int>("number");
    seen.push_back(word + "=" + std::to_string(number));
    if (word == "b") {
      // "2x": 2, and "x" the next record's first field, on the same line.
      BOOST_REQUIRE(records.nextRecord());
      records.field(word, "word");
      try {
        records.number<int>("number");
        BOOST_ERROR("c read as a number");
      } catch (const read_error& e) {
        BOOST_TEST(e.what() == std::string("The number in line 6 could not be read."));
        BOOST_TEST(*boost::get_error_info<err_text>(e) == "c");
      }
      BOOST_TEST(word == "x");
      break;
    }
  }
  BOOST_TEST(seen == std::vector<std::string>({"a=1", "b=2"}), boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(the_clean_end_and_a_record_cut_short) {
  {
    std::istringstream in(" \n\t\n");
    corvane::FieldReader records(in, 2);
    BOOST_TEST(!records.nextRecord());
  }
  std::istringstream in("a 1\nb");
  corvane::FieldReader records(in, 2);
  std::string word;
  BOOST_REQUIRE(records.nextRecord());
  records.field(word, "word");
  records.number<int>("number");
  BOOST_REQUIRE(records.nextRecord());
  records.field(word, "word");
  try {
    records.number<int>("frequency");
    BOOST_ERROR("read past the end");
  } catch (const read_error& e) {
    BOOST_TEST(e.what() == std::string("The record in line 3 ends before its frequency."));
    BOOST_TEST(boost::get_error_info<err_text>(e) == nullptr);
  }
}

BOOST_AUTO_TEST_SUITE_END()
