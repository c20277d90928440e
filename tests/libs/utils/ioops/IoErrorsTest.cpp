/*
 * Throws each IO error class and checks the text it reports, the details it carries and the
 * handlers that catch it. The message cases read the text both from what() and from the
 * err_message tag, which must agree. The hierarchy cases use caughtAs to probe one handler type at
 * a time, including handlers that must not match.
 */
#include <functional>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "exceptions/IoErrors.h"

namespace {

// The throw is stored as a function because a row has to keep the concrete class: an exception
// object held through a base type would be thrown as that base.
struct MessageCase {
  const char* name;
  std::function<void()> raise;
  std::string message;
};

// Whether an error thrown by raise reaches a handler for Handler.
template <typename Handler>
bool caughtAs(const std::function<void()>& raise) {
  // The inner try answers for Handler alone, and the outer one absorbs every other exception so
  // that a mismatch becomes false and does not end the test. A raise that throws nothing also
  // gives false.
  try {
    try {
      raise();
    } catch (const Handler&) {
      return true;
    }
  } catch (...) {
    return false;
  }
  return false;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(io_error_messages)

BOOST_AUTO_TEST_CASE(each_class_answers_with_its_own_message) {
  const std::vector<MessageCase> cases = {
      {"io_error", [] { BOOST_THROW_EXCEPTION(io_error()); }, "IO error"},
      {"io_error(msg)", [] { BOOST_THROW_EXCEPTION(io_error("no disk")); }, "no disk"},
      {"file_error", [] { BOOST_THROW_EXCEPTION(file_error()); }, "File IO error"},
      {"file_open_error", [] { BOOST_THROW_EXCEPTION(file_open_error()); }, "Failed to open file"},
      {"write_error", [] { BOOST_THROW_EXCEPTION(write_error()); }, "Write error"},
      {"file_write_error", [] { BOOST_THROW_EXCEPTION(file_write_error()); }, "File write error"},
      {"read_error", [] { BOOST_THROW_EXCEPTION(read_error()); }, "Read error"},
      {"read_error(msg)", [] { BOOST_THROW_EXCEPTION(read_error("bad byte")); }, "bad byte"},
      {"parsing_error", [] { BOOST_THROW_EXCEPTION(parsing_error("bad entry")); }, "bad entry"},
  };
  for (const MessageCase& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      try {
        c.raise();
        BOOST_ERROR("nothing thrown");
      } catch (const exception_base& e) {
        BOOST_TEST(std::string(e.what()) == c.message);
        const std::string* tagged = boost::get_error_info<err_message>(e);
        // Stops the test case here when the tag is missing, since the next line dereferences the
        // pointer.
        BOOST_REQUIRE(tagged != nullptr);
        BOOST_TEST(*tagged == c.message);
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(a_copy_keeps_message_and_details) {
  file_write_error original;
  // Details are attached after construction, so the copy has to take over the tags as well as the
  // message set by the class.
  original << err_filename("out.txt") << err_file_description("word list");
  file_write_error copy(original);
  BOOST_TEST(std::string(copy.what()) == "File write error");
  BOOST_TEST(*boost::get_error_info<err_filename>(copy) == "out.txt");
  BOOST_TEST(*boost::get_error_info<err_file_description>(copy) == "word list");
}

BOOST_AUTO_TEST_CASE(file_write_error_converts_to_each_base_unambiguously) {
  file_write_error error;
  // These bindings are also a compile-time check. file_write_error is both a file_error and a
  // write_error, and a second io_error or exception_base subobject inside it would make the
  // conversions ambiguous and stop the build.
  const io_error& asIo = error;
  const exception_base& asBase = error;
  const std::exception& asStd = error;
  BOOST_TEST(std::string(asIo.what()) == "File write error");
  BOOST_TEST(std::string(asBase.what()) == "File write error");
  BOOST_TEST(std::string(asStd.what()) == "File write error");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(io_error_hierarchy)

BOOST_AUTO_TEST_CASE(handlers_catch_exactly_the_related_classes) {
  const auto fileWrite = [] { BOOST_THROW_EXCEPTION(file_write_error()); };
  const auto fileOpen = [] { BOOST_THROW_EXCEPTION(file_open_error()); };
  const auto parsing = [] { BOOST_THROW_EXCEPTION(parsing_error("x")); };
  const auto reading = [] { BOOST_THROW_EXCEPTION(read_error()); };

  BOOST_TEST(caughtAs<file_error>(fileWrite));
  BOOST_TEST(caughtAs<write_error>(fileWrite));
  BOOST_TEST(caughtAs<io_error>(fileWrite));
  BOOST_TEST(caughtAs<exception_base>(fileWrite));
  BOOST_TEST(!caughtAs<read_error>(fileWrite));

  BOOST_TEST(caughtAs<io_error>(fileOpen));
  // A failed open is an io_error but not a file_error, so code that handles only file_error does
  // not catch it.
  BOOST_TEST(!caughtAs<file_error>(fileOpen));
  BOOST_TEST(!caughtAs<write_error>(fileOpen));

  BOOST_TEST(caughtAs<read_error>(parsing));
  BOOST_TEST(caughtAs<io_error>(parsing));
  // Catching works towards the base only: a parsing_error is a read_error, but a plain read_error
  // does not reach a parsing_error handler.
  BOOST_TEST(!caughtAs<parsing_error>(reading));

  // Each lambda has its own type, so they are wrapped in std::function to form one list.
  for (const auto& raise : {std::function<void()>(fileWrite), std::function<void()>(fileOpen),
                            std::function<void()>(parsing), std::function<void()>(reading)}) {
    BOOST_TEST(!caughtAs<invalid_argument_error>(raise));
  }
}

BOOST_AUTO_TEST_SUITE_END()
