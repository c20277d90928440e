#include <boost/test/unit_test.hpp>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FailureReason.h"
#include "platform/FileIdentity.h"
#include "platform/PendingFiles.h"
#include "platform/ReplacementSet.h"
#include "platform/TextOutputFile.h"

namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string emptyFolder(const std::string& name) {
  ::mkdir(name.c_str(), 0755);
  return name;
}

std::size_t entryCount(const std::string& folder) {
  std::size_t count = 0;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ++count;
    }
    ::closedir(dir);
  }
  return count;
}

std::size_t openDescriptors() { return entryCount("/proc/self/fd"); }

// The one temporary in a folder that also holds `output`.
std::string temporaryBeside(const std::string& folder, const std::string& output) {
  std::string found;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name[0] == '.' && name != ".." && name != output) found = folder + "/" + name;
    }
    ::closedir(dir);
  }
  return found;
}

void writeOutput(const std::string& path, const std::string& text) {
  platform::TextOutputFile out(path);
  out << text;
  out.close();
  BOOST_TEST(out.good(), path);
}

}  // namespace

BOOST_AUTO_TEST_SUITE(replacement_set)

// Complete outputs wait for the commit: until then every earlier file stays,
// and then all of them change.
BOOST_AUTO_TEST_CASE(outputs_take_their_places_at_the_commit) {
  const std::string folder = emptyFolder("commit");
  put(folder + "/a.txt", "old a");
  put(folder + "/b.txt", "old b");
  platform::ReplacementSet outputs;
  writeOutput(folder + "/a.txt", "new a\n");
  writeOutput(folder + "/b.txt", "new b\n");
  writeOutput(folder + "/c.txt", "new c\n");
  BOOST_TEST(contents(folder + "/a.txt") == "old a");
  BOOST_TEST(contents(folder + "/b.txt") == "old b");
  BOOST_TEST(entryCount(folder) == 5u);
  BOOST_TEST(outputs.commit());
  BOOST_TEST(contents(folder + "/a.txt") == "new a\r\n");
  BOOST_TEST(contents(folder + "/b.txt") == "new b\r\n");
  BOOST_TEST(contents(folder + "/c.txt") == "new c\r\n");
  BOOST_TEST(entryCount(folder) == 3u);
}

// One output that fails, or that is never completed, or a set that ends
// without its commit: every earlier file stays and no temporary is left.
BOOST_AUTO_TEST_CASE(a_failed_or_unfinished_set_changes_nothing) {
  const std::string folder = emptyFolder("failed");
  put(folder + "/a.txt", "old a");
  put(folder + "/b.txt", "old b");
  {
    platform::ReplacementSet outputs;
    writeOutput(folder + "/a.txt", "new a\n");
    platform::TextOutputFile failing(folder + "/b.txt");
    failing << "cut";
    failing.setstate(std::ios::badbit);
    failing.close();
    BOOST_TEST(!outputs.commit());
    BOOST_TEST(outputs.failedTarget().empty());
  }
  {
    platform::ReplacementSet outputs;
    writeOutput(folder + "/a.txt", "new a\n");
    platform::TextOutputFile refused(folder + "/missing/b.txt");
    BOOST_TEST(refused.error() == ENOENT);
    BOOST_TEST(!outputs.commit());
  }
  {
    platform::ReplacementSet outputs;
    writeOutput(folder + "/a.txt", "new a\n");
    platform::TextOutputFile open(folder + "/b.txt");
    open << "still being written";
    BOOST_TEST(!outputs.commit());
  }
  {
    platform::ReplacementSet outputs;
    writeOutput(folder + "/a.txt", "new a\n");
  }
  BOOST_TEST(contents(folder + "/a.txt") == "old a");
  BOOST_TEST(contents(folder + "/b.txt") == "old b");
  BOOST_TEST(entryCount(folder) == 2u);
  // Outside a set, an output takes its place when it is closed.
  writeOutput(folder + "/a.txt", "alone\n");
  BOOST_TEST(contents(folder + "/a.txt") == "alone\r\n");
}

// A text of many sections keeps thousands of complete temporaries for one
// set: all are listed for the signal handler, none holds a descriptor (the
// set passes a limit of 256), and all are removed at once when the run is
// stopped.
BOOST_AUTO_TEST_CASE(thousands_of_outputs_wait_without_descriptors) {
  const std::string folder = emptyFolder("many");
  const int count = 1100;
  struct rlimit saved;
  BOOST_TEST_REQUIRE(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
  struct rlimit few = saved;
  few.rlim_cur = 256;
  BOOST_TEST_REQUIRE(::setrlimit(RLIMIT_NOFILE, &few) == 0);
  const std::size_t descriptors = openDescriptors();
  {
    platform::ReplacementSet outputs;
    for (int i = 0; i < count; ++i) writeOutput(folder + "/out" + std::to_string(i) + ".txt", "x\n");
    BOOST_TEST(entryCount(folder) == static_cast<std::size_t>(count));
    BOOST_TEST(openDescriptors() == descriptors);
    platform::PendingFiles::removeAll();
    BOOST_TEST(entryCount(folder) == 0u);
  }
  {
    platform::ReplacementSet outputs;
    for (int i = 0; i < count; ++i) writeOutput(folder + "/out" + std::to_string(i) + ".txt", "y\n");
    BOOST_TEST(outputs.commit());
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
  BOOST_TEST(entryCount(folder) == static_cast<std::size_t>(count));
  BOOST_TEST(contents(folder + "/out0.txt") == "y\r\n");
  BOOST_TEST(contents(folder + "/out1099.txt") == "y\r\n");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(output_targets)

// A narrower output's temporary is never wider open than the output: made
// with its bits, which the creation mask cannot widen.
BOOST_AUTO_TEST_CASE(a_temporary_has_the_outputs_bits_from_the_start) {
  const std::string folder = emptyFolder("bits");
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0666)}) {
    BOOST_TEST_CONTEXT("mode " << std::oct << mode) {
      const std::string path = folder + "/out.txt";
      put(path, "old");
      ::chmod(path.c_str(), mode);
      const mode_t mask = ::umask(0);
      platform::TextOutputFile out(path);
      ::umask(mask);
      struct stat info;
      BOOST_TEST_REQUIRE(::stat(temporaryBeside(folder, "out.txt").c_str(), &info) == 0);
      BOOST_TEST((info.st_mode & 07777) == mode);
      out << "new";
      out.close();
      BOOST_TEST(::stat(path.c_str(), &info) == 0);
      BOOST_TEST((info.st_mode & 07777) == mode);
    }
  }
}

// What a name leads to decides: descriptor names are written in place,
// everything else under /dev and /proc is a path like any other.
BOOST_AUTO_TEST_CASE(descriptor_names_are_told_from_paths_through_dev_and_proc) {
  const std::string folder = emptyFolder("names");
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/dev/stderr"}) {
    BOOST_TEST(platform::namesDescriptor(name), name);
  }
  ::symlink("/dev/stdout", (folder + "/to-stdout").c_str());
  BOOST_TEST(platform::namesDescriptor(folder + "/to-stdout"));
  for (const std::string& name : {std::string("/dev/shm/out.txt"), std::string("/proc/self/cwd/out.txt"),
                                  folder + "/plain.txt", std::string("/dev/null")}) {
    BOOST_TEST(!platform::namesDescriptor(name), name);
  }
}

// Refused as the shell or open() would refuse them, and nothing is made.
BOOST_AUTO_TEST_CASE(folder_names_and_link_loops_are_refused) {
  const std::string folder = emptyFolder("refused");
  ::symlink("loop", (folder + "/loop").c_str());
  ::mkdir((folder + "/sub").c_str(), 0755);
  const struct {
    std::string path;
    int error;
  } cases[] = {{folder + "/out.txt/", EISDIR}, {folder + "/sub/", EISDIR}, {folder + "/sub", EISDIR},
               {folder + "/loop", ELOOP}, {folder + "/loop/x.txt", ELOOP}};
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.path) {
      platform::TextOutputFile out(c.path);
      BOOST_TEST(!out.is_open());
      BOOST_TEST(out.error() == c.error);
    }
  }
  BOOST_TEST(entryCount(folder) == 2u);
}

BOOST_AUTO_TEST_CASE(a_reason_follows_the_line_in_parentheses) {
  BOOST_TEST(platform::withReason("Cannot write file 'x'", ENOSPC) == "Cannot write file 'x' (No space left on device)");
  BOOST_TEST(platform::withReason("Failed to open file: x ", EACCES) == "Failed to open file: x (Permission denied)");
  BOOST_TEST(platform::withReason("File write error", 0) == "File write error");
  BOOST_TEST(platform::reasonOf(EROFS) == "Read-only file system");
}

BOOST_AUTO_TEST_SUITE_END()
