// The process-wide log: ownership of handlers, their errors, the order in
// which handlers see messages, and the logging entry points.
#include <boost/test/unit_test.hpp>

#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "log/Log.h"
#include "log/LogHandler.h"

namespace {

// One write as one handler saw it. Handlers share a single list, so the order of its entries also
// shows how their calls interleave.
struct Record {
  std::string handler;
  int level;
  std::string message;
  std::string file;
  int line;  // -1 for the two-argument write
};

// Records every write into a shared list and its own destruction.
class RecordingHandler : public LogHandler {
 public:
  // Both lists are borrowed and must outlive the handler. A null deleted turns off the destruction
  // record, while records is used by each write without a check.
  RecordingHandler(std::string name, std::vector<Record>* records, std::vector<std::string>* deleted)
      : name_(std::move(name)), records_(records), deleted_(deleted) {}
  ~RecordingHandler() override {
    if (deleted_ != nullptr) deleted_->push_back(name_);
  }
  void write(int level, std::string message, std::string file, int line) override {
    records_->push_back({name_, level, message, file, line});
  }
  void write(int level, std::string message) override { records_->push_back({name_, level, message, "", -1}); }

 private:
  std::string name_;
  std::vector<Record>* records_;
  std::vector<std::string>* deleted_;
};

// The log is one object for the whole process, so it is emptied on both sides of a test. The
// destructor body runs before the members go, so handlers deleted by that clear() can still push
// their names into deleted.
struct LogFixture {
  LogFixture() { Log::getInstance().clear(); }
  ~LogFixture() { Log::getInstance().clear(); }

  // The raw pointer is meant for addHandler, after which the log owns the handler and a test may
  // only use it while it stays installed.
  RecordingHandler* handler(const std::string& name) { return new RecordingHandler(name, &records, &deleted); }

  std::vector<Record> records;
  std::vector<std::string> deleted;
};

// Groups digits in threes, as a user locale might.
struct GroupingPunct : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  // The string holds a byte of value 3, not the digit, and the last group size repeats: 1234567
  // would print as 1.234.567, and 2.5 as 2,5.
  std::string do_grouping() const override { return "\3"; }
  char do_decimal_point() const override { return ','; }
};

}  // namespace

BOOST_FIXTURE_TEST_SUITE(LogHandlers, LogFixture)

BOOST_AUTO_TEST_CASE(the_log_is_one_object_that_cannot_be_copied) {
  static_assert(!std::is_copy_constructible<Log>::value, "the log must not be copied");
  static_assert(!std::is_copy_assignable<Log>::value, "the log must not be assigned");
  BOOST_TEST(&Log::getInstance() == &Log::getInstance());
}

BOOST_AUTO_TEST_CASE(adding_a_handler_twice_is_refused_and_keeps_one_entry) {
  RecordingHandler* first = handler("first");
  Log::getInstance().addHandler(first);
  try {
    Log::getInstance().addHandler(first);
    // BOOST_FAIL aborts the test with an exception of Boost's own type, so the catch below does
    // not mistake it for the refusal.
    BOOST_FAIL("a second add must throw");
  } catch (const std::invalid_argument& e) {
    BOOST_TEST(std::string(e.what()) == "Handler already exists in the logger.");
  }
  BOOST_TEST(Log::getInstance().handlerCount() == 1u);
  // The refused handler must survive, because the entry from the first add still points to it.
  BOOST_TEST(deleted.empty());

  // The count alone could hide a double delivery, so one message must also give exactly one
  // record.
  Log::getInstance().write(LOG_INFO, "once");
  BOOST_TEST(records.size() == 1u);
}

BOOST_AUTO_TEST_CASE(removing_deletes_the_handler_and_unknown_handlers_are_refused) {
  RecordingHandler* first = handler("first");
  RecordingHandler* second = handler("second");
  Log::getInstance().addHandler(first);
  Log::getInstance().addHandler(second);

  // From here first dangles. The checks below go by the name it left in deleted, not by the
  // pointer.
  Log::getInstance().removeHandler(first);
  BOOST_TEST(deleted == std::vector<std::string>{"first"});
  BOOST_TEST(Log::getInstance().handlerCount() == 1u);

  // This one lives on the stack, so the log must never delete it, and with a null list its own end
  // leaves no trace in deleted.
  RecordingHandler stranger("stranger", &records, nullptr);
  try {
    Log::getInstance().removeHandler(&stranger);
    BOOST_FAIL("removing an unknown handler must throw");
  } catch (const std::invalid_argument& e) {
    BOOST_TEST(std::string(e.what()) == "Can't remove handler which was not registred.");
  }
  BOOST_TEST(Log::getInstance().handlerCount() == 1u);
  BOOST_TEST(deleted == std::vector<std::string>{"first"});
}

BOOST_AUTO_TEST_CASE(clear_deletes_every_handler_in_installation_order) {
  for (const char* name : {"a", "b", "c"}) Log::getInstance().addHandler(handler(name));
  Log::getInstance().clear();
  // The extra parentheses keep the commas in the braces from splitting the macro's argument.
  BOOST_TEST(deleted == (std::vector<std::string>{"a", "b", "c"}));
  BOOST_TEST(Log::getInstance().handlerCount() == 0u);

  // With no handler installed a write is no error, and the message simply goes nowhere.
  Log::getInstance().write(LOG_ERROR, "nobody listens");
  BOOST_TEST(records.empty());
}

BOOST_AUTO_TEST_CASE(handlers_get_each_message_unchanged_in_installation_order) {
  Log::getInstance().addHandler(handler("console"));
  Log::getInstance().addHandler(handler("system"));

  Log::getInstance().write(LOG_WARNING, "four args", "src/x.cpp", 17);
  Log::getInstance().error("two args");

  // REQUIRE ends the test here on a wrong count, since the lines below index up to records[3].
  BOOST_REQUIRE(records.size() == 4u);
  // Each message reaches both handlers before the next one starts, so records 0 and 1 hold the
  // first message and records 2 and 3 the second.
  const std::vector<std::string> order{records[0].handler, records[1].handler, records[2].handler,
                                       records[3].handler};
  BOOST_TEST(order == (std::vector<std::string>{"console", "system", "console", "system"}));
  // Index 1 is the second handler's copy, which shows that the first handler's turn did not alter
  // the message.
  BOOST_TEST(records[1].level == LOG_WARNING);
  BOOST_TEST(records[1].message == "four args");
  BOOST_TEST(records[1].file == "src/x.cpp");
  BOOST_TEST(records[1].line == 17);
  BOOST_TEST(records[3].level == LOG_ERROR);
  BOOST_TEST(records[3].line == -1);
}

BOOST_AUTO_TEST_CASE(level_shortcuts_use_their_levels) {
  Log::getInstance().addHandler(handler("h"));
  Log& log = Log::getInstance();
  log.progress("p");
  log.config("c");
  log.info("i");
  log.warning("w");
  log.error("e");
  std::vector<int> levels;
  for (const Record& r : records) levels.push_back(r.level);
  BOOST_TEST(levels == (std::vector<int>{1, 2, 3, 4, 5}));
  // Pins the numbers themselves, since the layout tests of the stream handler write levels as
  // plain digits.
  BOOST_TEST(LOG_PROGRESS == 1);
  BOOST_TEST(LOG_ERROR == 5);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_FIXTURE_TEST_SUITE(LogMessage, LogFixture)

BOOST_AUTO_TEST_CASE(the_macro_logs_the_text_with_the_callers_file_and_line) {
  Log::getInstance().addHandler(handler("h"));
  const std::string name = "a.txt";
  // The macro call must stay on the very next line, or the expected number no longer matches.
  const int expectedLine = __LINE__ + 1;
  CORVANE_LOG(LOG_INFO, "File " << name << " was processed in " << 2 << " steps.");

  BOOST_REQUIRE(records.size() == 1u);
  BOOST_TEST(records[0].level == LOG_INFO);
  BOOST_TEST(records[0].message == "File a.txt was processed in 2 steps.");
  BOOST_TEST(records[0].file == __FILE__);
  BOOST_TEST(records[0].line == expectedLine);
}

BOOST_AUTO_TEST_CASE(temporary_and_named_string_streams_are_accepted) {
  Log::getInstance().addHandler(handler("h"));
  // Depending on the standard library, inserting into a temporary yields a std::ostream reference
  // or an rvalue of the stream's own type, and logMessage has to take the result either way.
  logMessage(LOG_CONFIG, std::stringstream() << "temporary " << 1, "f.cpp", 1);
  logMessage(LOG_CONFIG, std::stringstream() << 7, "f.cpp", 2);
  std::stringstream named;
  named << "named";
  logMessage(LOG_CONFIG, named, "f.cpp", 3);

  BOOST_REQUIRE(records.size() == 3u);
  BOOST_TEST(records[0].message == "temporary 1");
  BOOST_TEST(records[1].message == "7");
  BOOST_TEST(records[2].message == "named");
}

BOOST_AUTO_TEST_CASE(numbers_ignore_a_user_locale_installed_globally) {
  Log::getInstance().addHandler(handler("h"));
  // The new locale owns the facet and frees it. A stream picks up the global locale when it is
  // built, so text formatted without care for this would read "1.234.567 2,5".
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
  CORVANE_LOG(LOG_INFO, 1234567 << " " << 2.5);
  // Restored before the first REQUIRE, because a failure there would leave the odd locale in force
  // for later tests.
  std::locale::global(previous);

  BOOST_REQUIRE(records.size() == 1u);
  BOOST_TEST(records[0].message == "1234567 2.5");
}

BOOST_AUTO_TEST_SUITE_END()
