// The error root: messages, the details an error carries across a throw, and
// the throw location that Boost's diagnostic text reports.
#include <boost/test/unit_test.hpp>

#include <exception>
#include <stdexcept>
#include <string>

#include <boost/exception/diagnostic_information.hpp>

#include "exceptions/ExceptionBase.h"

namespace {

// Thrown from a named function so that its signature shows up in the
// diagnostic text.
void throwConversionError(int& line) {
  // The throw must stay on the very next line, or the location checks fail. The value is stored
  // through the reference before the throw, so the caller can read it in its handler.
  line = __LINE__ + 1;
  BOOST_THROW_EXCEPTION(invalid_conversion_error() << err_source_encoding("UTF-16LE") << err_target_encoding("UTF-8")
                                                   << err_unicode_value(0x10FFFFu));
}

}  // namespace

BOOST_AUTO_TEST_SUITE(error_root_messages)

BOOST_AUTO_TEST_CASE(default_messages_come_from_the_most_derived_class) {
  // The type named is the one constructed, so the conversion error must replace the message of its
  // ancestor invalid_argument_error. A message given to the constructor wins over the default.
  BOOST_TEST(std::string(invalid_argument_error().what()) == "Invalid argument");
  BOOST_TEST(std::string(invalid_conversion_error().what()) == "Invalid conversion");
  BOOST_TEST(std::string(invalid_argument_error("Column must be positive").what()) == "Column must be positive");
}

BOOST_AUTO_TEST_CASE(an_empty_message_is_a_message) {
  // An explicit empty text is stored as a detail, so the pointer is not null. That is what tells
  // it from an error with no message at all.
  invalid_argument_error error("");
  BOOST_TEST(std::string(error.what()).empty());
  BOOST_TEST(boost::get_error_info<err_message>(error) != nullptr);
}

BOOST_AUTO_TEST_CASE(without_a_message_what_names_the_type) {
  // With no err_message attached, what() falls back to the type's name, and it does so without
  // storing that name as a detail.
  exception_base error;
  BOOST_TEST(std::string(error.what()) == "exception_base");
  BOOST_TEST(boost::get_error_info<err_message>(error) == nullptr);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(error_root_throwing)

BOOST_AUTO_TEST_CASE(a_conversion_error_is_caught_by_every_ancestor) {
  int line = 0;
  // Each block throws anew and catches by a wider type than the one before, since one handler ends
  // the exception. The line number only satisfies the call here.
  try {
    throwConversionError(line);
  } catch (const invalid_argument_error& e) {
    BOOST_TEST(std::string(e.what()) == "Invalid conversion");
  }
  try {
    throwConversionError(line);
  } catch (const exception_base& e) {
    BOOST_TEST(std::string(e.what()) == "Invalid conversion");
  }
  try {
    throwConversionError(line);
  } catch (const std::exception& e) {
    BOOST_TEST(std::string(e.what()) == "Invalid conversion");
  }
  try {
    throwConversionError(line);
  } catch (const boost::exception& e) {
    // boost::exception has no what(), so the message is read from the attached detail, which shows
    // that defaults are stored there too.
    const std::string* message = boost::get_error_info<err_message>(e);
    // REQUIRE ends the test on a null pointer, before the next line dereferences it.
    BOOST_TEST_REQUIRE(message != nullptr);
    BOOST_TEST(*message == "Invalid conversion");
  }
}

BOOST_AUTO_TEST_CASE(details_and_location_survive_the_throw) {
  int line = 0;
  try {
    throwConversionError(line);
    // Without this, a function that failed to throw would skip all the checks below and the test
    // would pass.
    BOOST_FAIL("nothing thrown");
  } catch (const invalid_conversion_error& e) {
    BOOST_TEST(*boost::get_error_info<err_source_encoding>(e) == "UTF-16LE");
    BOOST_TEST(*boost::get_error_info<err_target_encoding>(e) == "UTF-8");
    BOOST_TEST(*boost::get_error_info<err_unicode_value>(e) == 0x10FFFFu);
    BOOST_TEST(*boost::get_error_info<boost::throw_line>(e) == line);
    // The detail is a C string; wrapping it in std::string compares the text and not the pointers.
    BOOST_TEST(std::string(*boost::get_error_info<boost::throw_file>(e)) == __FILE__);

    const std::string diagnostic = boost::diagnostic_information(e);
    BOOST_TEST_CONTEXT(diagnostic) {
      BOOST_TEST(diagnostic.find("throwConversionError(int&)") != std::string::npos);
      BOOST_TEST(diagnostic.find(__FILE__) != std::string::npos);
      BOOST_TEST(diagnostic.find("(" + std::to_string(line) + ")") != std::string::npos);
      BOOST_TEST(diagnostic.find("UTF-16LE") != std::string::npos);
    }
  }
}

BOOST_AUTO_TEST_CASE(a_new_message_replaces_the_old_and_keeps_the_rest) {
  int line = 0;
  try {
    try {
      throwConversionError(line);
    } catch (exception_base& e) {
      // Caught by non-const reference, so the new message goes onto the exception in flight,
      // replacing the value held under the same tag.
      e << err_message("Conversion of the drop list failed");
      // A bare throw passes on the same object. "throw e" would copy it as a plain exception_base,
      // and the outer handler for the derived type would no longer match.
      throw;
    }
  } catch (const invalid_conversion_error& e) {
    BOOST_TEST(std::string(e.what()) == "Conversion of the drop list failed");
    BOOST_TEST(*boost::get_error_info<err_target_encoding>(e) == "UTF-8");
    BOOST_TEST(*boost::get_error_info<boost::throw_line>(e) == line);
  }
}

BOOST_AUTO_TEST_CASE(a_missing_detail_is_none_not_empty) {
  try {
    BOOST_THROW_EXCEPTION(invalid_argument_error() << err_unicode_value(0xD800u));
  } catch (const exception_base& e) {
    // A detail that was never attached gives a null pointer, so code that reads optional details
    // must test before dereferencing.
    BOOST_TEST(boost::get_error_info<err_filename>(e) == nullptr);
    BOOST_TEST(boost::get_error_info<err_error_count>(e) == nullptr);
    // 0xD800 is 55296 in decimal: the value is kept as a number, even though a surrogate is no
    // character.
    BOOST_TEST(*boost::get_error_info<err_unicode_value>(e) == 55296u);
  }
}

BOOST_AUTO_TEST_CASE(a_thrown_error_can_be_captured_and_rethrown) {
  // Declared outside the try block because it must keep the exception alive after the handler has
  // ended.
  std::exception_ptr captured;
  try {
    BOOST_THROW_EXCEPTION(invalid_argument_error("kept") << err_filename("a.txt"));
  } catch (...) {
    captured = std::current_exception();
  }
  try {
    // Rethrowing through the pointer keeps the dynamic type and the attached file name, as the
    // handler below checks.
    std::rethrow_exception(captured);
  } catch (const invalid_argument_error& e) {
    BOOST_TEST(std::string(e.what()) == "kept");
    BOOST_TEST(*boost::get_error_info<err_filename>(e) == "a.txt");
  }
}

BOOST_AUTO_TEST_SUITE_END()
