/*
 * Pins the exact text that errors give when streamed to an ostream. Each case builds an error,
 * attaches details to it with <<, and passes it to printed, which runs the operator under test and
 * returns the string to compare. Details that were not attached must leave no trace in the text,
 * so the tables go through combinations of present and absent ones.
 */
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "streamfilters/ErrorPrinters.h"

namespace {

// Error is deduced from the static type of the argument, so an error passed through a base
// reference is printed by the operator chosen for the base.
template <class Error>
std::string printed(const Error& e) {
  std::ostringstream out;
  out << e;
  return out.str();
}

}  // namespace

BOOST_AUTO_TEST_SUITE(error_printers)

BOOST_AUTO_TEST_CASE(io_error_by_tags_present) {
  struct Case {
    bool description;
    bool fileName;
    bool text;
    std::string expected;
  };
  const Case cases[] = {
      {false, false, false, "IO error"},
      {false, true, false, "IO error\n\tFilename: in.txt"},
      {false, false, true, "IO error\n\tText: bad part"},
      {false, true, true, "IO error\n\tFilename: in.txt\n\tText: bad part"},
      {true, false, false, "Problem with text file : IO error"},
      {true, true, false, "Problem with text file : IO error\n\tFilename: in.txt"},
      {true, false, true, "Problem with text file : IO error\n\tText: bad part"},
      {true, true, true, "Problem with text file : IO error\n\tFilename: in.txt\n\tText: bad part"},
  };
  for (const auto& c : cases) {
    // A new error for each row, so that no detail attached for one row shows up in the next.
    io_error e;
    if (c.description) e << err_file_description("text file");
    if (c.fileName) e << err_filename("in.txt");
    if (c.text) e << err_text("bad part");
    BOOST_TEST_CONTEXT("expected: " << c.expected) { BOOST_TEST(printed(e) == c.expected); }
  }
}

BOOST_AUTO_TEST_CASE(derived_errors_use_the_io_error_printer) {
  file_open_error open;
  open << err_file_description("text file") << err_filename("/data/a.txt");
  BOOST_TEST(printed(open) == "Problem with text file : Failed to open file\n\tFilename: /data/a.txt");
  BOOST_TEST(printed(file_open_error()) == "Failed to open file");

  read_error read("Invalid character(s)");
  // The count is attached but has no place in the expected text.
  read << err_error_count(12) << err_filename("x");
  BOOST_TEST(printed(read) == "Invalid character(s)\n\tFilename: x");

  file_write_error write;
  // An empty name still counts as attached: the Filename line comes out with nothing behind it.
  write << err_filename("");
  BOOST_TEST(printed(write) == "File write error\n\tFilename: ");

  // Through a reference to the base, as handlers catch them.
  const io_error& base = parsing_error("Invalid normal select specification (column not integer)");
  BOOST_TEST(printed(base) == "Invalid normal select specification (column not integer)");
}

BOOST_AUTO_TEST_CASE(invalid_conversion_by_encodings_present) {
  struct Case {
    // nullptr means that the encoding is not attached at all.
    const char* source;
    const char* target;
    std::string expected;
  };
  const Case cases[] = {
      {"ABC", "UTF-8", "The conversion is invalid or not supported: 'ABC' -> 'UTF-8'."},
      {"ABC", nullptr, "The conversion from 'ABC' is invalid or not supported."},
      {nullptr, "XYZ", "The conversion to 'XYZ' is invalid or not supported."},
      {nullptr, nullptr, "Conversion is invalid or not supported."},
  };
  for (const auto& c : cases) {
    invalid_conversion_error e;
    if (c.source) e << err_source_encoding(c.source);
    if (c.target) e << err_target_encoding(c.target);
    // Attached in every row, yet none of the expected texts mentions it.
    e << err_unicode_value(0x41);
    BOOST_TEST(printed(e) == c.expected);
  }
}

BOOST_AUTO_TEST_SUITE_END()
