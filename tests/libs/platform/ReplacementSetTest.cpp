#include <boost/test/unit_test.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FolderEntries.h"
#include "platform/FailureReason.h"
#include "platform/FileAttributes.h"
#include "platform/FileIdentity.h"
#include "platform/FileLock.h"
#include "platform/PendingFiles.h"
#include "platform/ReplacementSet.h"
#include "platform/StopSignals.h"
#include "platform/TextOutputFile.h"

namespace {

using corvane_test::readBytes;
using corvane_test::writeBytes;
using platform_test::entries;
using platform_test::freshFolder;

std::size_t openDescriptors() { return entries("/proc/self/fd").size(); }

// The temporary beside `output` in its folder.
std::string temporaryBeside(const std::string& folder, const std::string& output) {
  for (const std::string& name : entries(folder)) {
    if (name[0] == '.' && name != output) return folder + "/" + name;
  }
  return "";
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
  const std::string folder = freshFolder("commit");
  writeBytes(folder + "/a.txt", "old a");
  writeBytes(folder + "/b.txt", "old b");
  platform::ReplacementSet outputs;
  writeOutput(folder + "/a.txt", "new a\n");
  writeOutput(folder + "/b.txt", "new b\n");
  writeOutput(folder + "/c.txt", "new c\n");
  BOOST_TEST(readBytes(folder + "/a.txt") == "old a");
  BOOST_TEST(readBytes(folder + "/b.txt") == "old b");
  BOOST_TEST(entries(folder).size() == 5u);
  BOOST_TEST(outputs.commit());
  BOOST_TEST(readBytes(folder + "/a.txt") == "new a\r\n");
  BOOST_TEST(readBytes(folder + "/b.txt") == "new b\r\n");
  BOOST_TEST(readBytes(folder + "/c.txt") == "new c\r\n");
  BOOST_TEST(entries(folder).size() == 3u);
}

// One output that fails, or that is never completed, or a set that ends
// without its commit: every earlier file stays and no temporary is left.
BOOST_AUTO_TEST_CASE(a_failed_or_unfinished_set_changes_nothing) {
  const std::string folder = freshFolder("failed");
  writeBytes(folder + "/a.txt", "old a");
  writeBytes(folder + "/b.txt", "old b");
  platform::TextOutputFile stillOpen;
  const struct {
    const char* what;
    bool commits;
    std::function<void()> spoil;
  } cases[] = {
      {"an output that failed", true,
       [&] {
         platform::TextOutputFile failing(folder + "/b.txt");
         failing << "cut";
         failing.setstate(std::ios::badbit);
         failing.close();
       }},
      {"an output that did not open", true,
       [&] {
         platform::TextOutputFile refused(folder + "/missing/b.txt");
         BOOST_TEST(refused.error() == ENOENT);
       }},
      {"an output still being written", true,
       [&] {
         stillOpen.open(folder + "/b.txt");
         stillOpen << "still being written";
       }},
      {"no commit", false, [] {}},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      {
        platform::ReplacementSet outputs;
        writeOutput(folder + "/a.txt", "new a\n");
        c.spoil();
        if (c.commits) {
          BOOST_TEST(!outputs.commit());
          BOOST_TEST(outputs.failedTarget().empty());
        }
      }
      BOOST_TEST(readBytes(folder + "/a.txt") == "old a");
      BOOST_TEST(readBytes(folder + "/b.txt") == "old b");
    }
  }
  // The output left open outlived its set: closed now, it changes nothing.
  stillOpen.close();
  BOOST_TEST(stillOpen.fail());
  BOOST_TEST(readBytes(folder + "/b.txt") == "old b");
  BOOST_TEST(entries(folder).size() == 2u);
  // Outside a set, an output takes its place when it is closed.
  writeOutput(folder + "/a.txt", "alone\n");
  BOOST_TEST(readBytes(folder + "/a.txt") == "alone\r\n");
}

// A text of many sections keeps thousands of complete temporaries for one
// set: all are listed for the signal handler, none holds a descriptor (the
// set passes a limit of 256), and all are removed at once when the run is
// stopped.
BOOST_AUTO_TEST_CASE(thousands_of_outputs_wait_without_descriptors) {
  const std::string folder = freshFolder("many");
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
    BOOST_TEST(entries(folder).size() == static_cast<std::size_t>(count));
    BOOST_TEST(openDescriptors() == descriptors);
    platform::PendingFiles::removeAll();
    BOOST_TEST(entries(folder).size() == 0u);
  }
  {
    platform::ReplacementSet outputs;
    for (int i = 0; i < count; ++i) writeOutput(folder + "/out" + std::to_string(i) + ".txt", "y\n");
    BOOST_TEST(outputs.commit());
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
  BOOST_TEST(entries(folder).size() == static_cast<std::size_t>(count));
  BOOST_TEST(readBytes(folder + "/out0.txt") == "y\r\n");
  BOOST_TEST(readBytes(folder + "/out1099.txt") == "y\r\n");
}

// A commit waits while another holds its folder, whichever folder of the set
// it is, and takes its place once the lock goes; a set whose outputs reach
// one folder by two names locks it once.
BOOST_AUTO_TEST_CASE(a_commit_waits_for_the_lock_on_each_of_its_folders) {
  const std::string folder = freshFolder("locked");
  const std::string other = freshFolder("locked/other");
  ::symlink("other", (folder + "/again").c_str());
  for (const std::string& held : {folder, other}) {
    BOOST_TEST_CONTEXT("held: " << held) {
      writeBytes(folder + "/a.txt", "old a");
      writeBytes(other + "/b.txt", "old b");
      const int holder = ::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      BOOST_TEST_REQUIRE(::flock(holder, LOCK_EX) == 0);
      std::atomic<int> committed{-1};
      std::thread committing([&] {
        platform::ReplacementSet outputs;
        writeOutput(folder + "/a.txt", "new a\n");
        writeOutput(other + "/b.txt", "new b\n");
        writeOutput(folder + "/again/c.txt", "new c\n");
        committed = outputs.commit() ? 1 : 0;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      BOOST_TEST(committed == -1);
      BOOST_TEST(readBytes(folder + "/a.txt") == "old a");
      BOOST_TEST(readBytes(other + "/b.txt") == "old b");
      ::close(holder);
      committing.join();
      BOOST_TEST(committed == 1);
      BOOST_TEST(readBytes(folder + "/a.txt") == "new a\r\n");
      BOOST_TEST(readBytes(other + "/b.txt") == "new b\r\n");
      BOOST_TEST(readBytes(other + "/c.txt") == "new c\r\n");
    }
  }
  // A folder that cannot be opened is not locked, and nothing waits.
  const platform::FileLock missing(platform::FileLock::Folder(), folder + "/missing");
  BOOST_TEST(!missing.held());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(output_targets)

// The rights an access control list gives the owning group are its group
// entry within its mask: a copy is made with no group bit beyond them, where
// the entry or the mask alone would be wider.
BOOST_AUTO_TEST_CASE(a_copy_is_made_with_the_groups_rights_within_the_mask) {
  const std::string path = freshFolder("acl") + "/listed.txt";
  writeBytes(path, "listed");
  const struct {
    unsigned group;
    unsigned mask;
    unsigned bits;
  } cases[] = {{6, 4, 4}, {4, 6, 4}, {6, 6, 6}, {0, 6, 0}, {7, 5, 5}, {2, 1, 0}};
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("group " << c.group << ", mask " << c.mask) {
      // The kernel's form: version 2, then tag, rights and id of each entry
      // (owner, user nobody, owning group, mask, others), in tag order.
      const unsigned entries[][3] = {{0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, c.group, ~0u}, {0x10, c.mask, ~0u},
                                     {0x20, 4, ~0u}};
      std::string list = {2, 0, 0, 0};
      for (const auto& entry : entries) {
        for (unsigned value : {entry[0] & 0xffff, entry[1] & 0xffff}) list += {char(value & 0xff), char(value >> 8)};
        for (int shift = 0; shift < 32; shift += 8) list += char((entry[2] >> shift) & 0xff);
      }
      if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
        BOOST_TEST_MESSAGE("access control lists refused here: " << platform::reasonOf(errno));
        return;
      }
      struct stat info;
      BOOST_TEST_REQUIRE(::stat(path.c_str(), &info) == 0);
      BOOST_TEST(((info.st_mode >> 3) & 07u) == c.mask);
      const unsigned mode = platform::FileAttributes::of(path).creationMode(info.st_mode & 0777);
      BOOST_TEST(mode == (0604u | (c.bits << 3)));
    }
  }
}

// A narrower output's temporary is never wider open than the output: made
// with its bits, which the creation mask cannot widen.
BOOST_AUTO_TEST_CASE(a_temporary_has_the_outputs_bits_from_the_start) {
  const std::string folder = freshFolder("bits");
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0666)}) {
    BOOST_TEST_CONTEXT("mode " << std::oct << mode) {
      const std::string path = folder + "/out.txt";
      writeBytes(path, "old");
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
  const std::string folder = freshFolder("names");
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/dev/stderr"}) {
    BOOST_TEST(platform::namesDescriptor(name), name);
  }
  ::symlink("/dev/stdout", (folder + "/to-stdout").c_str());
  BOOST_TEST(platform::namesDescriptor(folder + "/to-stdout"));
  // A file inside a folder reached through a descriptor is a file.
  const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string inside = "/dev/fd/" + std::to_string(opened) + "/m.txt";
  for (const std::string& name : {std::string("/dev/shm/out.txt"), std::string("/proc/self/cwd/out.txt"),
                                  folder + "/plain.txt", std::string("/dev/null"), inside,
                                  "/proc/self/fd/" + std::to_string(opened) + "/m.txt"}) {
    BOOST_TEST(!platform::namesDescriptor(name), name);
  }
  ::close(opened);
}

// Refused as the shell or open() would refuse them, and nothing is made.
BOOST_AUTO_TEST_CASE(folder_names_and_link_loops_are_refused) {
  const std::string folder = freshFolder("refused");
  ::symlink("loop", (folder + "/loop").c_str());
  ::mkdir((folder + "/sub").c_str(), 0755);
  const struct {
    std::string path;
    int error;
  } cases[] = {{folder + "/out.txt/", EISDIR},       {folder + "/sub/", EISDIR},
               {folder + "/sub", EISDIR},           {folder + "/loop", ELOOP},
               {folder + "/loop/x.txt", ELOOP},     {folder + "/missing/.", ENOENT},
               {folder + "/missing/../y.txt", ENOENT}, {folder + "/gone/..", ENOENT},
               {folder + "/sub/.", EISDIR},         {folder + "/sub/..", EISDIR},
               {folder + "/loop/../y.txt", ELOOP}};
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.path) {
      platform::TextOutputFile out(c.path);
      BOOST_TEST(!out.is_open());
      BOOST_TEST(out.error() == c.error);
    }
  }
  BOOST_TEST(entries(folder).size() == 2u);
}

// A process that exits while a set takes its names (a Java host's
// System.exit on another thread) waits for the commit to end before it
// removes the temporaries left, so the set is all earlier or all new.
BOOST_AUTO_TEST_CASE(an_exit_waits_for_a_commit_under_way) {
  const std::string folder = freshFolder("exit");
  const pid_t child = ::fork();
  if (child == 0) {
    platform::TextOutputFile pending(folder + "/pending.txt");
    pending << "never complete\n";
    std::thread committing([&folder] {
      const platform::StopSignalsBlocked blocked;
      const platform::PendingFiles::Commit window;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      writeBytes(folder + "/committed", window.started() ? "in place" : "refused");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  BOOST_TEST(WIFEXITED(status));
  BOOST_TEST(readBytes(folder + "/committed") == "in place");
  BOOST_TEST(entries(folder) == std::vector<std::string>{"committed"});
}

BOOST_AUTO_TEST_CASE(a_reason_follows_the_line_in_parentheses) {
  BOOST_TEST(platform::withReason("Cannot write file 'x'", ENOSPC) == "Cannot write file 'x' (No space left on device)");
  BOOST_TEST(platform::withReason("Failed to open file: x ", EACCES) == "Failed to open file: x (Permission denied)");
  BOOST_TEST(platform::withReason("File write error", 0) == "File write error");
  BOOST_TEST(platform::reasonOf(EROFS) == "Read-only file system");
}

BOOST_AUTO_TEST_SUITE_END()
