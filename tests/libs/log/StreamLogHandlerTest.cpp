// Line layouts of the stream handler: level filtering, the empty line at a
// change of level, error prefixes and location lines, per-input log files,
// and what a handler does with a stream that has gone bad.
#include <boost/test/unit_test.hpp>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LogScratch.h"
#include "log/Log.h"
#include "log/StreamLogHandler.h"

namespace {

struct Line {
  int level;
  const char* message;
};

// One row of the table: the handler's settings, the writes made in order and the exact text that
// must come out.
struct LayoutCase {
  const char* name;
  bool showLocation;
  int minLevel;  // 0 keeps the handler's default
  bool withLocation;  // four-argument write, else two-argument
  std::vector<Line> lines;
  const char* expected;
};

// An empty line precedes a written line whose level differs from the last one written. For levels
// 3 3 2 5 that is before "one", "three" and "four". The opening line gets one as well unless its
// level is 1, as the system rows show.
const std::vector<LayoutCase> kLayouts = {
    {"console levels 3 3 2 5", false, 0, true,
     {{3, "one"}, {3, "two"}, {2, "three"}, {5, "four"}},
     "\none\ntwo\n\nthree\n\nERROR: four\n"},
    {"a dropped level is no change of level", false, 0, true,
     {{3, "one"}, {1, "hidden"}, {3, "two"}},
     "\none\ntwo\n"},
    {"console shows no location", false, 0, true,
     {{5, "bad"}, {4, "careful"}},
     "\nERROR: bad\n\ncareful\n"},
    {"two-argument writes lay out alike", false, 0, false,
     {{2, "config"}, {5, "bad"}, {5, "worse"}},
     "\nconfig\n\nERROR: bad\nERROR: worse\n"},
    {"system layout: level 1 first, errors with location", true, 1, true,
     {{1, "progress"}, {5, "bad"}, {5, "worse"}, {3, "info"}},
     "progress\n\nERROR: bad\n       file: src/a.cpp line: 1234\nERROR: worse\n"
     "       file: src/a.cpp line: 1234\n\ninfo\n"},
    {"system layout without location for two-argument writes", true, 1, false,
     {{1, "progress"}, {5, "bad"}},
     "progress\n\nERROR: bad\n"},
    {"location shown for errors only", true, 2, true,
     {{1, "hidden"}, {4, "warn"}},
     "\nwarn\n"},
    {"a raised minimum level hides lower ones", false, 4, true,
     {{3, "info"}, {4, "warn"}, {5, "bad"}},
     "\nwarn\n\nERROR: bad\n"},
};

// Each located write uses the same file and line, which is where "src/a.cpp line: 1234" in the
// expected texts comes from.
void writeAll(StreamLogHandler& handler, const LayoutCase& c) {
  for (const Line& line : c.lines) {
    if (c.withLocation) {
      handler.write(line.level, line.message, "src/a.cpp", 1234);
    } else {
      handler.write(line.level, line.message);
    }
  }
}

// Reports its own destruction, to see who deletes a stream.
class WatchedStream : public std::ostringstream {
 public:
  // The flag is written when the stream dies, so it must be declared before whatever owns the
  // stream.
  explicit WatchedStream(bool* destroyed) : destroyed_(destroyed) {}
  ~WatchedStream() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(StreamLayouts)

BOOST_AUTO_TEST_CASE(lines_follow_the_layout_rules) {
  for (const LayoutCase& c : kLayouts) {
    BOOST_TEST_CONTEXT(c.name) {
      std::ostringstream out;
      // A handler remembers the last level it wrote, so each row needs a fresh one to start from
      // the opening state.
      StreamLogHandler handler(&out, false);
      handler.setShowLocation(c.showLocation);
      if (c.minLevel != 0) handler.setMinLevel(c.minLevel);
      writeAll(handler, c);
      BOOST_TEST(out.str() == c.expected);
    }
  }
}

BOOST_AUTO_TEST_CASE(setting_a_stream_resets_the_layout) {
  std::ostringstream first;
  std::ostringstream second;
  StreamLogHandler handler(&first, false);
  handler.setShowLocation(true);
  handler.setMinLevel(1);
  handler.write(3, "one", "f", 1);

  // Both settings made above are undone: the level 1 line is dropped again and the error comes
  // without its location. The empty line proves nothing about a reset, as going from level 3 to 5
  // would give one anyway.
  handler.setStream(&second, false);
  handler.write(1, "hidden", "f", 1);
  handler.write(5, "bad", "f", 1);
  BOOST_TEST(second.str() == "\nERROR: bad\n");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(StreamOwnership)

BOOST_AUTO_TEST_CASE(an_owned_stream_is_deleted_with_the_handler_a_borrowed_one_is_not) {
  bool ownedGone = false;
  bool borrowedGone = false;
  WatchedStream borrowed(&borrowedGone);
  {
    // The inner scope ends both handlers while borrowed is still alive, so the flags can be
    // compared before it goes.
    StreamLogHandler owner(new WatchedStream(&ownedGone), true);
    StreamLogHandler borrower(&borrowed, false);
  }
  BOOST_TEST(ownedGone);
  BOOST_TEST(!borrowedGone);
}

BOOST_AUTO_TEST_CASE(a_stream_that_is_not_good_is_refused_and_deleted_when_owned) {
  bool gone = false;
  WatchedStream* bad = new WatchedStream(&gone);
  bad->setstate(std::ios::failbit);
  try {
    StreamLogHandler handler(bad, true);
    BOOST_FAIL("a stream that is not good must be refused");
  } catch (const std::invalid_argument& e) {
    BOOST_TEST(std::string(e.what()) == "Log's output stream is not good.");
  }
  // The constructor threw, so no finished handler is left to delete the stream, and the refusal
  // itself has to do it.
  BOOST_TEST(gone);

  std::ostringstream borrowed;
  borrowed.setstate(std::ios::badbit);
  StreamLogHandler handler;
  // The setter refuses in the same way as the constructor, here for badbit instead of failbit.
  BOOST_CHECK_THROW(handler.setStream(&borrowed, false), std::invalid_argument);
}

BOOST_AUTO_TEST_CASE(replacing_an_owned_stream_deletes_the_old_one) {
  bool firstGone = false;
  bool secondGone = false;
  StreamLogHandler handler(new WatchedStream(&firstGone), true);
  handler.setStream(new WatchedStream(&secondGone), true);
  BOOST_TEST(firstGone);
  // Must be checked while the handler lives, since its end deletes the second stream too.
  BOOST_TEST(!secondGone);
}

// The level of a lost line must not be remembered. After "before" at level 3 and the lost error at
// level 5, "after" at level 3 is no change of level, so no empty line comes between the two.
BOOST_AUTO_TEST_CASE(a_stream_gone_bad_drops_lines_without_counting_them) {
  for (bool withLocation : {false, true}) {
    BOOST_TEST_CONTEXT("four-argument write: " << withLocation) {
      std::ostringstream out;
      StreamLogHandler handler(&out, false);
      handler.setShowLocation(withLocation);
      handler.write(3, "before", "f", 1);
      out.setstate(std::ios::badbit);
      if (withLocation) {
        handler.write(5, "lost", "f", 2);
      } else {
        handler.write(5, "lost");
      }
      // Resets only the error state. The text collected so far stays in the stream.
      out.clear();
      handler.write(3, "after", "f", 3);
      BOOST_TEST(out.str() == "\nbefore\nafter\n");
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PerInputLogFile)

BOOST_AUTO_TEST_CASE(the_file_gets_console_lines_with_crlf_flushed_at_once) {
  logtest::ScratchFolder folder;
  const std::string path = folder / "input.txt.log";
  // The old content is missing from the expected bytes below, which shows that opening the log by
  // path starts the file afresh.
  logtest::writeBytes(path, "an earlier run\r\n");

  StreamLogHandler handler(path);
  handler.write(1, "progress is not for this file", "f", 1);
  handler.write(3, "File input.txt", "f", 1);
  // The change from level 3 to 5 adds an empty line, itself written as CR LF, and the error shows
  // no location, since that is off by default.
  handler.write(5, "it broke", "f", 2);
  // Still open: every line must already be on disk.
  BOOST_TEST(logtest::readBytes(path) == "\r\nFile input.txt\r\n\r\nERROR: it broke\r\n");
}

BOOST_AUTO_TEST_CASE(a_file_that_cannot_be_created_is_reported_by_name) {
  logtest::ScratchFolder folder;
  // The first path lacks its parent folder and the second is itself a folder. The reasons are the
  // system's own texts for these two errors.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder / "missing/input.txt.log", "No such file or directory"}, {folder.path(), "Is a directory"}};
  for (const auto& [path, reason] : cases) {
    BOOST_TEST_CONTEXT(path) {
      try {
        StreamLogHandler handler(path);
        BOOST_FAIL("creating the log must fail");
      } catch (const std::invalid_argument& e) {
        BOOST_TEST(std::string(e.what()) == "File could not be created: " + path + " (" + reason + ")");
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(an_installed_file_handler_is_closed_when_removed) {
  // This suite has no fixture to empty the shared log, so the test does it by hand.
  Log::getInstance().clear();
  logtest::ScratchFolder folder;
  const std::string path = folder / "run.log";
  StreamLogHandler* handler = new StreamLogHandler(path);
  // The log owns the handler from here on, so the test never deletes it.
  Log::getInstance().addHandler(handler);
  CORVANE_LOG(LOG_WARNING, "careful");
  // Deletes the handler and with it closes the file. The next message finds no handler, so the
  // file ends with "careful".
  Log::getInstance().removeHandler(handler);
  CORVANE_LOG(LOG_WARNING, "not written");
  BOOST_TEST(logtest::readBytes(path) == "\r\ncareful\r\n");
}

BOOST_AUTO_TEST_SUITE_END()
