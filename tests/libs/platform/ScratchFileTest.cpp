#include <boost/test/unit_test.hpp>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FolderEntries.h"
#include "platform/PendingFiles.h"
#include "platform/ScratchFile.h"

using platform_test::entries;
using platform_test::freshFolder;

namespace {

std::string readBack(platform::ScratchFile& file, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  const long long got = file.readAt(offset, &bytes[0], size);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

// True where the current folder's file system has no unnamed files: there
// (or under tests/support/cpp/UnnamedFilesRefused.cpp, preloaded) a scratch
// file has a name for a moment.
boost::test_tools::assertion_result withoutUnnamedFiles(boost::unit_test::test_unit_id) {
  const int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) ::close(fd);
  boost::test_tools::assertion_result result(fd < 0);
  result.message() << "this file system makes unnamed files";
  return result;
}

// The removal of a run file's name fails while it lives (the preloaded shim).
class UnlinkFails {
 public:
  explicit UnlinkFails(int error) { ::setenv("CORVANE_TEST_FAIL_UNLINK", std::to_string(error).c_str(), 1); }
  ~UnlinkFails() { end(); }
  void end() { ::unsetenv("CORVANE_TEST_FAIL_UNLINK"); }
};

bool isOwnRunFile(const std::string& name) {
  const std::string own = "corvane-runs-" + std::to_string(::getpid()) + "-";
  return name.compare(0, own.size(), own) == 0;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(scratch_file)

BOOST_AUTO_TEST_CASE(written_at_its_end_and_read_anywhere_without_a_name) {
  const std::string folder = freshFolder("scratch");
  {
    platform::ScratchFile file(folder);
    BOOST_REQUIRE(file.isOpen());
    BOOST_TEST(entries(folder).empty());
    BOOST_TEST(file.append("first ", 6));
    BOOST_TEST(file.append("second", 6));
    BOOST_TEST(file.size() == 12u);
    BOOST_TEST(readBack(file, 3, 6) == "st sec");
    BOOST_TEST(readBack(file, 10, 8) == "nd");
  }
  BOOST_TEST(entries(folder).empty());
}

BOOST_AUTO_TEST_CASE(a_folder_it_cannot_be_made_in_gives_the_reason) {
  struct Case {
    std::string folder;
    int error;
  };
  std::vector<Case> cases = {{"no/such/folder", ENOENT}};
  // No folder is closed to the superuser.
  if (::geteuid() != 0) {
    const std::string closed = freshFolder("closed");
    ::chmod(closed.c_str(), 0500);
    cases.push_back({closed, EACCES});
  }
  for (const Case& c : cases) {
    platform::ScratchFile file(c.folder);
    BOOST_TEST(!file.isOpen(), c.folder);
    BOOST_TEST(file.error() == c.error, c.folder);
    BOOST_TEST(entries(c.folder).empty(), c.folder);
  }
  ::chmod("closed", 0700);
}

BOOST_AUTO_TEST_SUITE_END()

// Where the file system has no unnamed files, the file is made under a name
// and unlinked at once; the name made is the one listed for a stop.
BOOST_AUTO_TEST_SUITE(scratch_file_named_for_a_moment, *boost::unit_test::precondition(withoutUnnamedFiles))

BOOST_AUTO_TEST_CASE(a_name_that_stays_is_the_one_a_stop_removes) {
  const std::string folder = freshFolder("stopped");
  UnlinkFails fails(EIO);
  platform::ScratchFile file(folder);
  BOOST_TEST(!file.isOpen());
  BOOST_TEST(file.error() == EIO);
  const std::vector<std::string> left = entries(folder);
  BOOST_REQUIRE(left.size() == 1u);
  BOOST_TEST(isOwnRunFile(left[0]), left[0]);
  fails.end();
  // What the handler of a stopping signal and the clean-up at exit do.
  platform::PendingFiles::removeAll();
  BOOST_TEST(entries(folder).empty());
}

BOOST_AUTO_TEST_CASE(a_name_that_stays_is_removed_when_the_file_goes) {
  const std::string folder = freshFolder("failed");
  for (int error : {EIO, EBUSY, EROFS}) {
    UnlinkFails fails(error);
    {
      platform::ScratchFile file(folder);
      BOOST_TEST(!file.isOpen());
      BOOST_TEST(file.error() == error);
      BOOST_TEST(entries(folder).size() == 1u);
      fails.end();
    }
    BOOST_TEST(entries(folder).empty(), "errno " << error);
  }
}

BOOST_AUTO_TEST_CASE(many_files_of_one_process_have_names_of_their_own) {
  const std::string folder = freshFolder("many");
  std::vector<std::unique_ptr<platform::ScratchFile>> files;
  for (int i = 0; i < 50; ++i) {
    files.emplace_back(new platform::ScratchFile(folder));
    BOOST_TEST(files.back()->isOpen());
    const std::string bytes = std::to_string(i);
    BOOST_TEST(files.back()->append(bytes.data(), bytes.size()));
  }
  BOOST_TEST(entries(folder).empty());
  for (int i = 0; i < 50; ++i) BOOST_TEST(readBack(*files[i], 0, 8) == std::to_string(i));
}

BOOST_AUTO_TEST_SUITE_END()
