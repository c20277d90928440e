#include <boost/test/unit_test.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "FolderEntries.h"
#include "platform/FileIdentity.h"
#include "platform/PageRelease.h"
#include "platform/PendingFiles.h"
#include "platform/StateDirectory.h"
#include "platform/TextOutputFile.h"

using corvane_test::readBytes;
using corvane_test::writeBytes;
using platform_test::entries;
using platform_test::freshFolder;

BOOST_AUTO_TEST_SUITE(text_output_file)

BOOST_AUTO_TEST_CASE(line_feeds_become_crlf_and_positions_count_file_bytes) {
  platform::TextOutputFile out("lines.txt");
  BOOST_TEST(out.tellp() == 0);
  out << "\xEF\xBB\xBF" << "one\n\ntwo" << '\n';
  BOOST_TEST(out.tellp() == 3 + 5 + 2 + 5);
  out.close();
  BOOST_TEST(out.good());
  BOOST_TEST(readBytes("lines.txt") == "\xEF\xBB\xBFone\r\n\r\ntwo\r\n");
}

BOOST_AUTO_TEST_CASE(large_output_crosses_buffer_borders_intact) {
  std::string expected;
  platform::TextOutputFile out("large.txt");
  for (int i = 0; i < 50000; ++i) {
    out << "word" << i << '\n';
    expected += "word" + std::to_string(i) + "\r\n";
  }
  out.close();
  BOOST_TEST(readBytes("large.txt") == expected);
}

// An output takes its new content only when it is closed whole; until then,
// and for good when its writing failed or it was never closed, the earlier
// file stays as it was, and no temporary is left beside it.
BOOST_AUTO_TEST_CASE(an_output_is_replaced_whole_or_not_at_all) {
  const std::string folder = freshFolder("whole");
  const std::string path = folder + "/out.txt";
  writeBytes(path, "old\r\n");
  {
    platform::TextOutputFile out(path);
    out << std::string(200000, 'x') << '\n';
    out.flush();
    BOOST_TEST(readBytes(path) == "old\r\n");
    BOOST_TEST(entries(folder).size() == 2u);
  }
  BOOST_TEST(readBytes(path) == "old\r\n");
  {
    platform::TextOutputFile out(path);
    out << "cut\n";
    out.setstate(std::ios::badbit);
    out.close();
    BOOST_TEST(out.fail());
  }
  BOOST_TEST(readBytes(path) == "old\r\n");
  BOOST_TEST(entries(folder) == std::vector<std::string>{"out.txt"});
  platform::TextOutputFile out(path);
  out << "new\n";
  out.close();
  BOOST_TEST(out.good());
  BOOST_TEST(readBytes(path) == "new\r\n");
  BOOST_TEST(entries(folder) == std::vector<std::string>{"out.txt"});
}

// The replacement keeps what the file was to its user: its permission bits,
// the link that leads to it; a file we may not write stays refused.
BOOST_AUTO_TEST_CASE(a_replaced_output_keeps_its_mode_and_its_links) {
  const std::string folder = freshFolder("kept");
  writeBytes(folder + "/target.txt", "old");
  ::chmod((folder + "/target.txt").c_str(), 0640);
  ::symlink("target.txt", (folder + "/link.txt").c_str());
  platform::TextOutputFile out(folder + "/link.txt");
  out << "new";
  out.close();
  BOOST_TEST(readBytes(folder + "/target.txt") == "new");
  struct stat info;
  BOOST_TEST(::lstat((folder + "/link.txt").c_str(), &info) == 0);
  BOOST_TEST(S_ISLNK(info.st_mode));
  BOOST_TEST(::stat((folder + "/target.txt").c_str(), &info) == 0);
  BOOST_TEST((info.st_mode & 07777) == 0640u);

  writeBytes(folder + "/locked.txt", "old");
  ::chmod((folder + "/locked.txt").c_str(), 0444);
  if (::access((folder + "/locked.txt").c_str(), W_OK) != 0) {  // root may write anything
    platform::TextOutputFile locked(folder + "/locked.txt");
    BOOST_TEST(!locked.is_open());
    BOOST_TEST(readBytes(folder + "/locked.txt") == "old");
  }
}

// What cannot be replaced is written where it is: a FIFO's reader gets the
// bytes, and a descriptor path is not a file of ours.
BOOST_AUTO_TEST_CASE(pipes_and_descriptors_are_written_in_place) {
  const std::string folder = freshFolder("pipes");
  const std::string fifo = folder + "/fifo";
  BOOST_TEST_REQUIRE(::mkfifo(fifo.c_str(), 0600) == 0);
  std::string received;
  std::thread reader([&] { received = readBytes(fifo); });
  {
    platform::TextOutputFile out(fifo);
    BOOST_TEST(out.tellp() == -1);
    out << "through\n";
    out.close();
    BOOST_TEST(out.good());
  }
  reader.join();
  BOOST_TEST(received == "through\r\n");
  BOOST_TEST(platform::namesDescriptor("/dev/stdout"));
  ::symlink("/dev/stdout", (folder + "/out.txt").c_str());
  BOOST_TEST(platform::namesDescriptor(folder + "/out.txt"));
  BOOST_TEST(!platform::namesDescriptor(fifo));
}

// Logs are written in place: what was written before a run stopped stays.
BOOST_AUTO_TEST_CASE(logs_truncate_or_append_in_place) {
  { platform::TextOutputFile out("f.txt", std::ios::out | std::ios::trunc, platform::Placement::kInPlace);
    out << "old\n"; }
  {
    platform::TextOutputFile out("f.txt", std::ios::out | std::ios::trunc, platform::Placement::kInPlace);
    out << "new\n";
    out.flush();
    BOOST_TEST(readBytes("f.txt") == "new\r\n");
  }
  {
    platform::TextOutputFile out("f.txt", std::ios::out | std::ios::app);
    BOOST_TEST(out.tellp() == 5);
    out << "more\n";
  }
  BOOST_TEST(readBytes("f.txt") == "new\r\nmore\r\n");
}

BOOST_AUTO_TEST_CASE(folders_and_missing_parents_do_not_open) {
  ::mkdir("folder", 0755);
  platform::TextOutputFile folder("folder");
  BOOST_TEST(!folder.good());
  BOOST_TEST(!folder.is_open());
  platform::TextOutputFile missing("no/such/folder/f.txt");
  BOOST_TEST(!missing.good());
}

// A run stopped by a signal removes its temporaries on the way out.
BOOST_AUTO_TEST_CASE(pending_temporaries_are_removed_at_once) {
  const std::string folder = freshFolder("pending");
  platform::TextOutputFile out(folder + "/out.txt");
  out << "partial\n";
  BOOST_TEST(entries(folder).size() == 1u);
  platform::PendingFiles::removeAll();
  BOOST_TEST(entries(folder).empty());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(state_directory)

BOOST_AUTO_TEST_CASE(xdg_state_home_wins_when_absolute) {
  const std::string saved = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  ::setenv("XDG_STATE_HOME", "/somewhere/state/", 1);
  BOOST_TEST(platform::userStateDirectory() == "/somewhere/state");
  ::setenv("XDG_STATE_HOME", "relative/state", 1);
  ::setenv("HOME", "/home/someone", 1);
  BOOST_TEST(platform::userStateDirectory() == "/home/someone/.local/state");
  ::unsetenv("XDG_STATE_HOME");
  BOOST_TEST(platform::userStateDirectory() == "/home/someone/.local/state");
  if (!saved.empty()) ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(page_release)

BOOST_AUTO_TEST_CASE(whole_pages_read_as_zeros_and_the_edges_stay) {
  const long page = sysconf(_SC_PAGESIZE);
  std::string buffer(16 * static_cast<std::size_t>(page), 'x');
  const char* begin = buffer.data() + 10;
  const char* end = buffer.data() + buffer.size() - 10;
  BOOST_TEST(platform::releasePages(begin, end) == end);
  const std::size_t firstZero = buffer.find('\0');
  const std::size_t lastZero = buffer.rfind('\0');
  BOOST_TEST_REQUIRE(firstZero != std::string::npos);
  BOOST_TEST(firstZero >= 10u);
  BOOST_TEST(lastZero < buffer.size() - 10);
  BOOST_TEST(buffer.compare(0, 10, std::string(10, 'x')) == 0);
  BOOST_TEST(buffer.compare(buffer.size() - 10, 10, std::string(10, 'x')) == 0);
  // Less than a page holds no whole page: nothing is given back.
  BOOST_TEST(platform::releasePages(buffer.data() + 1, buffer.data() + 2) == buffer.data() + 1);
}

BOOST_AUTO_TEST_SUITE_END()
