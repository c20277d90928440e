// The per-user system log: where it lives, how each start marks it, rotation
// at its size limit and its lock file, a log moved aside while a run writes,
// a log that is one of the run's files, and a program that goes on when the
// log cannot be had.
#include <boost/test/unit_test.hpp>

#include <sys/stat.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>

#include "LogScratch.h"
#include "log/Log.h"
#include "log/SystemLogHandler.h"
#include "platform/RunFiles.h"
#include "platform/WritePlan.h"

namespace fs = boost::filesystem;

namespace {

const std::string kNewLog = "\r\n---New Log---\r\n";

// A state folder of our own, and an empty log around each test.
struct SystemLogFixture {
  SystemLogFixture() : state(folder / "state"), stateHome("XDG_STATE_HOME", state) {
    Log::getInstance().clear();
  }
  ~SystemLogFixture() { Log::getInstance().clear(); }

  std::string logPath() const { return state + "/Corvane/corvane.log"; }

  logtest::ScratchFolder folder;
  std::string state;
  logtest::EnvironmentValue stateHome;
};

std::string bytesOfSize(std::size_t size) { return std::string(size, 'x'); }

}  // namespace

BOOST_FIXTURE_TEST_SUITE(SystemLog, SystemLogFixture)

BOOST_AUTO_TEST_CASE(the_log_lives_in_the_users_state_folder_created_on_demand) {
  BOOST_TEST(!fs::exists(state));
  BOOST_TEST(SystemLogHandler::getLogPath("corvane") == logPath());
  BOOST_TEST(fs::is_directory(state + "/Corvane"));
  BOOST_TEST(SystemLogHandler::getLogPath("other") == state + "/Corvane/other.log");
}

BOOST_AUTO_TEST_CASE(each_start_appends_a_marker_and_every_level_is_written) {
  {
    SystemLogHandler handler;
    handler.write(LOG_PROGRESS, "step", "src/engine.cpp", 10);
    // Held while the run has not named its files: any of them might be the
    // log.
    BOOST_TEST(logtest::readBytes(logPath()) == "");
    platform::RunFiles::name({});
    handler.write(LOG_ERROR, "broken", "src/engine.cpp", 42);
    // Then flushed line by line while the handler is still open.
    BOOST_TEST(logtest::readBytes(logPath()) ==
               kNewLog + "step\r\n\r\nERROR: broken\r\n       file: src/engine.cpp line: 42\r\n");
  }
  {
    // A run that never names its files has its lines written at its end.
    SystemLogHandler handler;
    handler.write(LOG_CONFIG, "second run");
  }
  BOOST_TEST(logtest::readBytes(logPath()) ==
             kNewLog + "step\r\n\r\nERROR: broken\r\n       file: src/engine.cpp line: 42\r\n" + kNewLog +
                 "\r\nsecond run\r\n");
}

// No run writes into a file it reads or writes, the log included: a log that
// is (after links) one of the run's files is left alone with one warning,
// and the run goes on.
BOOST_AUTO_TEST_CASE(a_log_that_is_a_file_of_the_run_is_not_written) {
  const std::string input = folder / "input.txt";
  const std::string output = folder / "output.txt";
  struct Case {
    const char* name;
    void (*link)(const std::string& target, const std::string& log);
    bool output;
  };
  const Case cases[] = {
      {"a link to an input", [](const std::string& t, const std::string& l) { fs::create_symlink(t, l); }, false},
      {"a hard link to an input", [](const std::string& t, const std::string& l) { fs::create_hard_link(t, l); },
       false},
      {"a link to an output", [](const std::string& t, const std::string& l) { fs::create_symlink(t, l); }, true},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      fs::remove_all(state);
      fs::create_directories(state + "/Corvane");
      const std::string file = c.output ? output : input;
      logtest::writeBytes(file, "the run's own text\n");
      c.link(file, logPath());
      logtest::CapturedStream err(std::cerr);
      {
        SystemLogHandler handler;
        handler.write(LOG_CONFIG, "before the files are known");
        platform::WritePlan plan;
        plan.addInput(c.output ? input : file);
        const std::string checked = c.output ? file : "other.txt";
        BOOST_TEST(!plan.clashOf(checked));
        platform::RunFiles::name(plan.runFiles({checked}));
        if (c.output) plan.addOutput(file);
        handler.write(LOG_CONFIG, "after");
        handler.write(LOG_ERROR, "and more", "src/engine.cpp", 7);
      }
      BOOST_TEST(logtest::readBytes(file) == "the run's own text\n");
      BOOST_TEST(err.text() == "Warning: the system log is a file this run reads or writes (" + file +
                                   "), so the run does not write it: " + logPath() + "\n");
    }
  }
}

// A file that becomes one of the run's files later (the output of a later
// input) stops the log from then on.
BOOST_AUTO_TEST_CASE(a_log_stops_when_it_turns_out_to_be_a_later_file_of_the_run) {
  fs::create_directories(state + "/Corvane");
  const std::string later = folder / "later.wrd";
  logtest::writeBytes(later, "");
  fs::create_symlink(later, logPath());
  logtest::CapturedStream err(std::cerr);
  {
    SystemLogHandler handler;
    platform::WritePlan plan;
    plan.addInput(folder / "first.txt");
    plan.findClash();
    platform::RunFiles::name(plan.runFiles());
    handler.write(LOG_CONFIG, "first input");
    plan.addOutput(later);
    platform::RunFiles::name({later});
    handler.write(LOG_CONFIG, "second input");
  }
  BOOST_TEST(logtest::readBytes(later) == kNewLog + "\r\nfirst input\r\n");
  BOOST_TEST(err.text().find("(" + later + ")") != std::string::npos);
}

// Each flush goes to the log at its path: a run that another run's rotation
// left writing into the older log reopens the new one first, since the next
// rotation drops the older log's lines.
BOOST_AUTO_TEST_CASE(a_log_moved_aside_meanwhile_is_reopened_for_the_next_line) {
  fs::create_directories(state + "/Corvane");
  {
    SystemLogHandler handler;
    platform::RunFiles::name({});
    handler.write(LOG_CONFIG, "before");
    // What another run's start does to a log over the size limit.
    fs::rename(logPath(), logPath() + ".0");
    logtest::writeBytes(logPath(), "other run\r\n");
    handler.write(LOG_CONFIG, "after");
    BOOST_TEST(logtest::readBytes(logPath()) == "other run\r\nafter\r\n");
    // Removed altogether, the log is made again.
    fs::remove(logPath());
    handler.write(LOG_INFO, "later still");
  }
  BOOST_TEST(logtest::readBytes(logPath() + ".0") == kNewLog + "\r\nbefore\r\n");
  BOOST_TEST(logtest::readBytes(logPath()) == "\r\nlater still\r\n");
}

// The lock file is opened for writing, never through a link and never
// waiting on a FIFO: anything there but a plain file means no rotation, one
// warning, and the run goes on with its log.
BOOST_AUTO_TEST_CASE(a_lock_file_that_is_no_plain_file_means_no_rotation_and_one_warning) {
  const std::string big = bytesOfSize(102401);
  const std::string elsewhere = folder / "elsewhere.lock";
  struct Case {
    const char* name;
    void (*make)(const std::string& lock, const std::string& elsewhere);
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& l, const std::string&) { BOOST_REQUIRE(::mkfifo(l.c_str(), 0600) == 0); }},
      {"a link to nothing", [](const std::string& l, const std::string& e) { fs::create_symlink(e, l); }},
      {"a link to a file",
       [](const std::string& l, const std::string& e) {
         logtest::writeBytes(e, "");
         fs::create_symlink(e, l);
       }},
      {"a folder", [](const std::string& l, const std::string&) { fs::create_directories(l); }},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      fs::remove_all(state);
      fs::remove(elsewhere);
      fs::create_directories(state + "/Corvane");
      logtest::writeBytes(logPath(), big);
      c.make(logPath() + ".lock", elsewhere);
      const bool existed = fs::exists(elsewhere);
      logtest::CapturedStream err(std::cerr);
      {
        SystemLogHandler handler;
        platform::RunFiles::name({});
        handler.write(LOG_CONFIG, "still logged");
      }
      BOOST_TEST(err.text() == "Warning: the system log's lock file is not a plain file, so the log is not rotated: " +
                                   logPath() + ".lock\n");
      BOOST_TEST(!fs::exists(logPath() + ".0"));
      BOOST_TEST(logtest::readBytes(logPath()) == big + kNewLog + "\r\nstill logged\r\n");
      BOOST_TEST(fs::exists(elsewhere) == existed);
    }
  }
}

BOOST_AUTO_TEST_CASE(a_log_above_102400_bytes_is_moved_aside_at_start) {
  struct Case {
    std::size_t size;
    bool rotated;
  };
  for (const Case& c : {Case{102399, false}, Case{102400, false}, Case{102401, true}, Case{300000, true}}) {
    BOOST_TEST_CONTEXT("size " << c.size) {
      fs::remove_all(state);
      fs::create_directories(state + "/Corvane");
      const std::string old = bytesOfSize(c.size);
      logtest::writeBytes(logPath(), old);
      logtest::writeBytes(logPath() + ".0", "older still");

      { SystemLogHandler handler; }

      if (c.rotated) {
        BOOST_TEST(logtest::readBytes(logPath() + ".0") == old);
        BOOST_TEST(logtest::readBytes(logPath()) == kNewLog);
      } else {
        BOOST_TEST(logtest::readBytes(logPath() + ".0") == "older still");
        BOOST_TEST(logtest::readBytes(logPath()) == old + kNewLog);
      }
    }
  }
}

// Rotation moves and replaces plain files only: a folder or a link under the
// older log's name, or a log that is itself a link, is left as it is and the
// log grows on.
BOOST_AUTO_TEST_CASE(rotation_never_moves_or_replaces_anything_but_a_plain_file) {
  const std::string big = bytesOfSize(102401);
  {
    fs::create_directories(state + "/Corvane/corvane.log.0/inner");
    logtest::writeBytes(state + "/Corvane/corvane.log.0/inner/file", "kept");
    logtest::writeBytes(logPath(), big);
    { SystemLogHandler handler; }
    BOOST_TEST(logtest::readBytes(state + "/Corvane/corvane.log.0/inner/file") == "kept");
    BOOST_TEST(logtest::readBytes(logPath()) == big + kNewLog);
  }
  fs::remove_all(state);
  {
    fs::create_directories(state + "/Corvane");
    logtest::writeBytes(folder / "precious.txt", "kept");
    fs::create_symlink(folder / "precious.txt", logPath() + ".0");
    logtest::writeBytes(logPath(), big);
    { SystemLogHandler handler; }
    BOOST_TEST(logtest::readBytes(folder / "precious.txt") == "kept");
    BOOST_TEST(fs::is_symlink(logPath() + ".0"));
    BOOST_TEST(logtest::readBytes(logPath()) == big + kNewLog);
  }
  fs::remove_all(state);
  {
    fs::create_directories(state + "/Corvane");
    logtest::writeBytes(folder / "elsewhere.log", big);
    fs::create_symlink(folder / "elsewhere.log", logPath());
    { SystemLogHandler handler; }
    BOOST_TEST(!fs::exists(logPath() + ".0"));
    BOOST_TEST(logtest::readBytes(folder / "elsewhere.log") == big + kNewLog);
  }
}

BOOST_AUTO_TEST_CASE(something_other_than_a_file_at_the_log_path_is_refused) {
  fs::create_directories(logPath());
  try {
    SystemLogHandler handler;
    BOOST_FAIL("a folder at the log path must be refused");
  } catch (const std::runtime_error& e) {
    BOOST_TEST(std::string(e.what()) == "System log exists but it is not a file: " + logPath());
  }
}

BOOST_AUTO_TEST_CASE(install_adds_the_handler_to_the_log) {
  logtest::CapturedStream err(std::cerr);
  BOOST_TEST(SystemLogHandler::install());
  BOOST_TEST(Log::getInstance().handlerCount() == 1u);
  platform::RunFiles::name({});
  CORVANE_LOG(LOG_PROGRESS, "through the log");
  BOOST_TEST(logtest::readBytes(logPath()) == kNewLog + "through the log\r\n");
  BOOST_TEST(err.text().empty());
}

BOOST_AUTO_TEST_CASE(an_unusable_log_gives_one_warning_and_the_program_goes_on) {
  // Tests run as root, for whom read-only folders are no obstacle: a regular
  // file where a folder must be blocks the log for everybody.
  struct Case {
    const char* name;
    void (*block)(const SystemLogFixture&);
  };
  const Case cases[] = {
      {"state folder is a file", [](const SystemLogFixture& f) { logtest::writeBytes(f.state, "x"); }},
      {"Corvane folder is a file",
       [](const SystemLogFixture& f) {
         fs::create_directories(f.state);
         logtest::writeBytes(f.state + "/Corvane", "x");
       }},
      {"log path is a folder", [](const SystemLogFixture& f) { fs::create_directories(f.logPath()); }},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      fs::remove_all(state);
      c.block(*this);
      Log::getInstance().addHandler(new StreamLogHandler(new std::ostringstream, true));

      logtest::CapturedStream err(std::cerr);
      BOOST_TEST(!SystemLogHandler::install());
      const std::string warning = err.text();
      BOOST_TEST(warning.find("system log") != std::string::npos);
      BOOST_TEST(warning.find('\n') == warning.size() - 1);  // exactly one line
      BOOST_TEST(Log::getInstance().handlerCount() == 1u);

      CORVANE_LOG(LOG_ERROR, "logging still works");
      Log::getInstance().clear();
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
