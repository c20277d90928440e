/*
 * Checks how many bytes platform::memoryAllowance gives and which limit it names, mostly against
 * made-up /proc and /sys trees. Each table row is a Case whose changes are laid over machine();
 * allowanceIn writes the resulting tree to disk, asks for the allowance with that folder as the
 * root, and the row's bytes and limit are compared with the answer. Two more cases fix the texts
 * used for sizes and limits. The last one lowers a real resource limit of this process for one
 * reading and then puts it back.
 */
#include <boost/test/unit_test.hpp>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "platform/MemoryAllowance.h"
#include "platform/ThreadMemory.h"

using platform::MemoryLimit;

namespace {

// The 64-bit type is needed: 16384 * MB is 2^34, more than 32 bits hold.
const std::uint64_t MB = std::uint64_t(1) << 20;

// A made-up /proc and /sys: each file's path under the root and its text.
typedef std::map<std::string, std::string> Tree;

// What every case shares unless it says otherwise: 16 GB available, no
// process limits, a version 1 memory group /job/one and a version 2 group
// /job/two, neither with files.
Tree machine() {
  // The expected values below rest on these figures: 16777216 kB available is 16384 MB, a VmSize
  // of 204800 kB is 200 MB and a VmData of 102400 kB is 100 MB.
  return Tree{{"proc/meminfo", "MemTotal:       24000000 kB\nMemFree:         1000 kB\nMemAvailable:   16777216 kB\n"},
              {"proc/self/cgroup", "5:cpu,cpuacct:/job/one\n4:memory:/job/one\n0::/job/two\n"},
              {"proc/self/limits",
               "Limit                     Soft Limit           Hard Limit           Units     \n"
               "Max data size             unlimited            unlimited            bytes     \n"
               "Max stack size            8388608              unlimited            bytes     \n"
               "Max resident set          unlimited            unlimited            bytes     \n"
               "Max address space         unlimited            unlimited            bytes     \n"},
              {"proc/self/status", "Name:\tprobe\nVmPeak:\t  300000 kB\nVmSize:\t  204800 kB\nVmData:\t  102400 kB\n"
                                   "VmRSS:\t   51200 kB\n"}};
}

// The line feed ends the value, so a row can append the next key of a memory.stat text straight
// after it.
std::string bytes(std::uint64_t count) { return std::to_string(count) + "\n"; }

// Version 1 writes this for a group without a limit.
const std::string kV1NoLimit = "9223372036854771712\n";

// Texts that put a folder or a FIFO where a file is looked for.
const std::string kFolder = "<folder>";
// allowanceIn compares a file's whole text with these two, so no ordinary file in a tree can have
// exactly such a text.
const std::string kFifo = "<fifo>";

struct Case {
  const char* what;
  Tree changes;  // files added or replaced; an empty text removes the file
  // Comes off the address-space and data-size limits together with the present use: 1024 - 200 -
  // 100 = 724 MB and 500 - 100 - 100 = 300 MB. With a 300 MB address-space limit, a 200 MB size
  // and a 200 MB reserve the result stops at 0 and does not wrap round.
  std::uint64_t reserve;
  std::uint64_t expectedBytes;
  // Checked beside the bytes because two limits can give the same number: a group limit of 16384
  // MB ties with the available memory, and ControlGroup must be named.
  MemoryLimit expectedLimit;
};

// The allowance the tree of machine() with `changes` gives, made in a fresh
// folder `name` of the check's working folder.
platform::MemoryAllowance allowanceIn(const std::string& name, const Tree& changes, std::uint64_t reserve) {
  const std::filesystem::path root = std::filesystem::current_path() / name;
  // A limit file left by an earlier run would otherwise still count in a row that does not mention
  // it.
  std::filesystem::remove_all(root);
  Tree tree = machine();
  // A change replaces the whole text, not single lines: a row that gives proc/self/limits one line
  // leaves the other limits unstated.
  for (const auto& change : changes) tree[change.first] = change.second;
  std::vector<std::string> fifos;
  for (const auto& file : tree) {
    if (file.second.empty()) continue;
    const std::filesystem::path path = root / file.first;
    std::filesystem::create_directories(path.parent_path());
    if (file.second == kFolder) {
      std::filesystem::create_directories(path);
    } else if (file.second == kFifo) {
      BOOST_REQUIRE(::mkfifo(path.c_str(), 0600) == 0);
      // Remembered so that the loop below can let go a reader that waits on it.
      fifos.push_back(path.string());
    } else {
      corvane_test::writeBytes(path.string(), file.second);
    }
  }
  // Made on a thread of its own, so that a reader that waits for a FIFO's
  // writer fails the check instead of holding it; a writer that opens and
  // closes the FIFO then lets it go on.
  std::future<platform::MemoryAllowance> made =
      std::async(std::launch::async, [&root, reserve] { return platform::memoryAllowance(reserve, root.string()); });
  // Returning at once on a timeout would not help: a future made by std::async waits for its
  // thread when it is destroyed. The reader has to be released first, and that wait is also why
  // the lambda may hold root by reference.
  if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    BOOST_ERROR("the allowance waits for a writer of a FIFO");
    // One round may not be enough, since a released reader can go on to wait at the next FIFO; all
    // are tried again until the result is there.
    while (made.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      for (const std::string& fifo : fifos) {
        // With O_NONBLOCK, opening a FIFO that has no reader fails instead of blocking this thread
        // too. Where a reader waits, the open succeeds, and closing it gives that reader an end of
        // file.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
    }
  }
  // An exception thrown on the other thread is rethrown here, which is how the caller's
  // BOOST_CHECK_NO_THROW gets to see it.
  return made.get();
}

}  // namespace

BOOST_AUTO_TEST_SUITE(memory_allowance)

BOOST_AUTO_TEST_CASE(the_least_room_and_what_sets_it_in_made_up_trees) {
  const std::string v1 = "sys/fs/cgroup/memory/";
  const std::string v2 = "sys/fs/cgroup/";
  // A group's room is its limit less its use, with the inactive page cache added back: 800 - 300 +
  // 100 = 600 MB in the first version 1 row, where total_inactive_file counts and the plain
  // inactive_file does not. Among a group and its ancestors the least room wins, not the nearest
  // limit: 1000 - 700 = 300 MB above beats 800 - 300 = 500 MB in the group itself, and 1200 - 500
  // + 200 = 900 MB beats 2000 - 100 = 1900 MB.
  const std::vector<Case> cases = {
      {"no limit but the available memory", {}, 0, 16384 * MB, MemoryLimit::AvailableMemory},
      {"v1: the process's own group, not the hierarchy's root",
       {{v1 + "memory.limit_in_bytes", kV1NoLimit},
        {v1 + "job/memory.limit_in_bytes", kV1NoLimit},
        {v1 + "job/one/memory.limit_in_bytes", bytes(800 * MB)},
        {v1 + "job/one/memory.usage_in_bytes", bytes(300 * MB)},
        {v1 + "job/one/memory.stat", "cache 1000\ninactive_file 5\ntotal_inactive_file " + bytes(100 * MB)}},
       0, 600 * MB, MemoryLimit::ControlGroup},
      {"v1: an ancestor's limit binds, with the ancestor's use",
       {{v1 + "job/memory.limit_in_bytes", bytes(1000 * MB)},
        {v1 + "job/memory.usage_in_bytes", bytes(700 * MB)},
        {v1 + "job/one/memory.limit_in_bytes", bytes(800 * MB)},
        {v1 + "job/one/memory.usage_in_bytes", bytes(300 * MB)}},
       0, 300 * MB, MemoryLimit::ControlGroup},
      {"v1: mounted at the group itself, whose statistics name the hierarchy's limit",
       {{v1 + "memory.limit_in_bytes", kV1NoLimit},
        {v1 + "memory.usage_in_bytes", bytes(200 * MB)},
        {v1 + "memory.stat", "hierarchical_memory_limit " + bytes(500 * MB) + "total_inactive_file 0\n"}},
       0, 300 * MB, MemoryLimit::ControlGroup},
      {"v2: the least memory.max of the group and its ancestors",
       {{v2 + "job/memory.max", bytes(1200 * MB)},
        {v2 + "job/memory.current", bytes(500 * MB)},
        {v2 + "job/memory.stat", "anon 1\nfile 2\nactive_file 3\ninactive_file " + bytes(200 * MB)},
        {v2 + "job/two/memory.max", bytes(2000 * MB)},
        {v2 + "job/two/memory.current", bytes(100 * MB)}},
       0, 900 * MB, MemoryLimit::ControlGroup},
      {"v2: a limit of \"max\" is none",
       {{v2 + "job/memory.max", "max\n"},
        {v2 + "job/memory.current", bytes(500 * MB)},
        {v2 + "job/two/memory.max", "max\n"}},
       0, 16384 * MB, MemoryLimit::AvailableMemory},
      {"v2: beside version 1 hierarchies, in a folder of its own",
       {{v2 + "unified/job/two/memory.max", bytes(700 * MB)}}, 0, 700 * MB, MemoryLimit::ControlGroup},
      {"missing files: a limit without a use counts as unused",
       {{v2 + "job/two/memory.max", bytes(900 * MB)}}, 0, 900 * MB, MemoryLimit::ControlGroup},
      {"missing files: no cgroup list, no group folder",
       {{"proc/self/cgroup", ""}, {v2 + "job/two/memory.max", bytes(900 * MB)}}, 0, 16384 * MB,
       MemoryLimit::AvailableMemory},
      {"missing files: MemTotal where there is no MemAvailable",
       {{"proc/meminfo", "MemTotal:       2097152 kB\nMemFree:         1000 kB\n"}}, 0, 2048 * MB,
       MemoryLimit::PhysicalMemory},
      {"missing files: nothing known", {{"proc/meminfo", ""}}, 0, ~std::uint64_t(0), MemoryLimit::None},
      {"a limit below the use leaves nothing",
       {{v2 + "job/two/memory.max", bytes(400 * MB)}, {v2 + "job/two/memory.current", bytes(450 * MB)}}, 0, 0,
       MemoryLimit::ControlGroup},
      {"the address-space limit less the size and the threads still to start",
       {{"proc/self/limits", "Max address space         1073741824           unlimited            bytes\n"}},
       100 * MB, 1024 * MB - 200 * MB - 100 * MB, MemoryLimit::AddressSpace},
      {"the data-size limit less the data and the threads still to start",
       {{"proc/self/limits", "Max data size             524288000            unlimited            bytes\n"}},
       100 * MB, 500 * MB - 100 * MB - 100 * MB, MemoryLimit::DataSize},
      {"the resident-size limit whole: no use, no reserve comes off",
       {{"proc/self/limits", "Max resident set          209715200            unlimited            bytes\n"}},
       100 * MB, 200 * MB, MemoryLimit::ResidentSize},
      {"a reserve beyond the address-space limit leaves nothing",
       {{"proc/self/limits", "Max address space         314572800            unlimited            bytes\n"}},
       200 * MB, 0, MemoryLimit::AddressSpace},
      {"the control group first on a tie",
       {{v2 + "job/two/memory.max", bytes(16384 * MB)}}, 0, 16384 * MB, MemoryLimit::ControlGroup},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Puts the row's description into a failure's message; the line alone would be the same for
    // every row.
    BOOST_TEST_CONTEXT(c.what) {
      const platform::MemoryAllowance allowance = allowanceIn("allowance-" + std::to_string(i), c.changes, c.reserve);
      BOOST_TEST(allowance.bytes == c.expectedBytes);
      // Comparing the names shows both limits as text when they differ.
      BOOST_TEST(platform::limitName(allowance.limit) == platform::limitName(c.expectedLimit));
    }
  }
}

// What cannot be read as a file's text is a value not known, as a missing
// file is: a folder (with a file in it) or a FIFO without a writer in a
// file's place neither fails nor holds the allowance.
BOOST_AUTO_TEST_CASE(a_folder_or_a_fifo_in_a_files_place_is_no_value) {
  // Unlike in the case above, v1 is the process's own group here, while v2 is the parent of its
  // group, whose files are under two/.
  const std::string v1 = "sys/fs/cgroup/memory/job/one/";
  const std::string v2 = "sys/fs/cgroup/job/";
  // Each unreadable file drops just its own value. Without memory.stat the use counts in full, 800
  // - 300 = 500 MB; without the use the limit stands whole at 800 MB, and the 100 MB of page cache
  // does not raise it. Without its own memory.max the group leaves the decision to its parent,
  // 1200 - 500 = 700 MB.
  const std::vector<Case> cases = {
      {"v1: memory.stat a folder: no page cache comes off the use",
       {{v1 + "memory.limit_in_bytes", bytes(800 * MB)},
        {v1 + "memory.usage_in_bytes", bytes(300 * MB)},
        {v1 + "memory.stat", kFolder}},
       0, 500 * MB, MemoryLimit::ControlGroup},
      {"v1: memory.usage_in_bytes a folder: the limit whole",
       {{v1 + "memory.limit_in_bytes", bytes(800 * MB)},
        {v1 + "memory.usage_in_bytes", kFolder},
        {v1 + "memory.stat", "total_inactive_file " + bytes(100 * MB)}},
       0, 800 * MB, MemoryLimit::ControlGroup},
      {"v1: memory.limit_in_bytes a FIFO: no limit",
       {{v1 + "memory.limit_in_bytes", kFifo}, {v1 + "memory.usage_in_bytes", bytes(300 * MB)}}, 0, 16384 * MB,
       MemoryLimit::AvailableMemory},
      {"v1: memory.stat a FIFO",
       {{v1 + "memory.limit_in_bytes", bytes(800 * MB)},
        {v1 + "memory.usage_in_bytes", bytes(300 * MB)},
        {v1 + "memory.stat", kFifo}},
       0, 500 * MB, MemoryLimit::ControlGroup},
      {"v2: memory.max a folder: no limit of its own, the group above still binds",
       {{v2 + "two/memory.max", kFolder},
        {v2 + "two/memory.current", bytes(100 * MB)},
        {v2 + "memory.max", bytes(1200 * MB)},
        {v2 + "memory.current", bytes(500 * MB)}},
       0, 700 * MB, MemoryLimit::ControlGroup},
      {"v2: memory.max and memory.current FIFOs",
       {{v2 + "two/memory.max", kFifo}, {v2 + "two/memory.current", kFifo}}, 0, 16384 * MB,
       MemoryLimit::AvailableMemory},
      {"/proc/self/cgroup a folder: no group", {{"proc/self/cgroup", kFolder}}, 0, 16384 * MB,
       MemoryLimit::AvailableMemory},
      {"/proc/meminfo a FIFO and the limits a folder: nothing known",
       {{"proc/meminfo", kFifo}, {"proc/self/limits", kFolder}}, 0, ~std::uint64_t(0), MemoryLimit::None},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    BOOST_TEST_CONTEXT(c.what) {
      // No row here expects 0 bytes, so a value left unassigned by an exception fails the
      // comparison below as well.
      platform::MemoryAllowance allowance{0, MemoryLimit::None};
      // A CHECK records the exception and goes on, so the remaining rows still run.
      BOOST_CHECK_NO_THROW(allowance = allowanceIn("unreadable-" + std::to_string(i), c.changes, c.reserve));
      BOOST_TEST(allowance.bytes == c.expectedBytes);
      BOOST_TEST(platform::limitName(allowance.limit) == platform::limitName(c.expectedLimit));
    }
  }
}

BOOST_AUTO_TEST_CASE(sizes_for_the_log) {
  BOOST_TEST(platform::sizeText(0) == "0 bytes");
  BOOST_TEST(platform::sizeText(1023) == "1023 bytes");
  BOOST_TEST(platform::sizeText(1024) == "1 KB");
  BOOST_TEST(platform::sizeText(10485) == "10 KB");
  BOOST_TEST(platform::sizeText(655360) == "640 KB");
  // The unit is chosen before rounding: one byte short of 1 MB is still given in KB, and 1048575 /
  // 1024 rounds up to 1024.
  BOOST_TEST(platform::sizeText(MB - 1) == "1024 KB");
  // Sizes go to the nearest unit, with halves up: 1572863 bytes give 1 MB, one byte more gives 2
  // MB.
  BOOST_TEST(platform::sizeText(MB + MB / 2 - 1) == "1 MB");
  BOOST_TEST(platform::sizeText(MB + MB / 2) == "2 MB");
  // 2^64 - 1 rounds up to 2^44 MB. Adding half a unit before dividing would overflow 64 bits and
  // give 0.
  BOOST_TEST(platform::sizeText(~std::uint64_t(0)) == "17592186044416 MB");
}

BOOST_AUTO_TEST_CASE(names_of_the_limits_for_the_log) {
  // A std::string on one side makes this a comparison of texts, not of addresses, even if the
  // other side is a C string.
  BOOST_TEST(platform::limitName(MemoryLimit::ControlGroup) == std::string("what the control group allows"));
  BOOST_TEST(platform::limitName(MemoryLimit::AvailableMemory) == std::string("available memory"));
  BOOST_TEST(platform::limitName(MemoryLimit::AddressSpace) == std::string("the address-space limit"));
}

BOOST_AUTO_TEST_CASE(this_process_under_a_resident_size_limit) {
  // The address-space and data limits would also bind a sanitizer's own
  // reservations; the resident-size limit, which the system leaves alone,
  // shows that this process's own limits are read.
  const platform::MemoryAllowance free = platform::memoryAllowance();
  // This first reading, taken before the limit is lowered, decides below how much the second one
  // can prove.
  BOOST_TEST(free.bytes > 0u);
  rlimit saved{};
  BOOST_REQUIRE(getrlimit(RLIMIT_RSS, &saved) == 0);
  rlimit lowered = saved;
  // Only the soft limit changes; the copied hard limit stays, so the old soft limit can be set
  // again without privileges.
  lowered.rlim_cur = 4096 * MB;
  // A soft limit above the hard one is refused, so where the hard limit is under 4096 MB the case
  // ends here with nothing changed.
  BOOST_REQUIRE(setrlimit(RLIMIT_RSS, &lowered) == 0);
  const platform::MemoryAllowance limited = platform::memoryAllowance();
  // The limit belongs to the whole process, so it is put back before the checks and later cases
  // run.
  setrlimit(RLIMIT_RSS, &saved);
  BOOST_TEST(limited.bytes <= 4096 * MB);
  // The lowered limit must be the one that binds only if there was more room before. On a machine
  // with 2048 MB available, the available memory still decides, and the upper bound above is all
  // that can be checked.
  if (free.bytes > 4096 * MB) {
    BOOST_TEST(limited.bytes == 4096 * MB);
    BOOST_TEST(platform::limitName(limited.limit) == std::string("the resident-size limit"));
  }
}

BOOST_AUTO_TEST_SUITE_END()
