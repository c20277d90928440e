#include <boost/test/unit_test.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PageRelease.h"
#include "platform/StateDirectory.h"
#include "platform/TextOutputFile.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

BOOST_AUTO_TEST_SUITE(text_output_file)

BOOST_AUTO_TEST_CASE(line_feeds_become_crlf_and_positions_count_file_bytes) {
  platform::TextOutputFile out("lines.txt");
  BOOST_TEST(out.tellp() == 0);
  out << "\xEF\xBB\xBF" << "one\n\ntwo" << '\n';
  BOOST_TEST(out.tellp() == 3 + 5 + 2 + 5);
  out.close();
  BOOST_TEST(out.good());
  BOOST_TEST(slurp("lines.txt") == "\xEF\xBB\xBFone\r\n\r\ntwo\r\n");
}

BOOST_AUTO_TEST_CASE(large_output_crosses_buffer_borders_intact) {
  std::string expected;
  {
    platform::TextOutputFile out("large.txt");
    for (int i = 0; i < 50000; ++i) {
      out << "word" << i << '\n';
      expected += "word" + std::to_string(i) + "\r\n";
    }
  }
  BOOST_TEST(slurp("large.txt") == expected);
}

BOOST_AUTO_TEST_CASE(truncate_and_append) {
  { platform::TextOutputFile out("f.txt"); out << "old\n"; }
  { platform::TextOutputFile out("f.txt"); out << "new\n"; }
  BOOST_TEST(slurp("f.txt") == "new\r\n");
  {
    platform::TextOutputFile out("f.txt", std::ios::out | std::ios::app);
    BOOST_TEST(out.tellp() == 5);
    out << "more\n";
  }
  BOOST_TEST(slurp("f.txt") == "new\r\nmore\r\n");
}

BOOST_AUTO_TEST_CASE(folders_and_missing_parents_do_not_open) {
  ::mkdir("folder", 0755);
  platform::TextOutputFile folder("folder");
  BOOST_TEST(!folder.good());
  BOOST_TEST(!folder.is_open());
  platform::TextOutputFile missing("no/such/folder/f.txt");
  BOOST_TEST(!missing.good());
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
