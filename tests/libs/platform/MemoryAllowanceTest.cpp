#include <boost/test/unit_test.hpp>

#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "platform/MemoryAllowance.h"

using platform::MemoryLimit;

namespace {

const std::uint64_t MB = std::uint64_t(1) << 20;

// A made-up /proc and /sys: each file's path under the root and its text.
typedef std::map<std::string, std::string> Tree;

// What every case shares unless it says otherwise: 16 GB available, no
// process limits, a version 1 memory group /job/one and a version 2 group
// /job/two, neither with files.
Tree machine() {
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

std::string bytes(std::uint64_t count) { return std::to_string(count) + "\n"; }

// Version 1 writes this for a group without a limit.
const std::string kV1NoLimit = "9223372036854771712\n";

struct Case {
  const char* what;
  Tree changes;  // files added or replaced; an empty text removes the file
  std::uint64_t reserve;
  std::uint64_t expectedBytes;
  MemoryLimit expectedLimit;
};

// The allowance the tree of machine() with `changes` gives, made in a fresh
// folder `name` of the check's working folder.
platform::MemoryAllowance allowanceIn(const std::string& name, const Tree& changes, std::uint64_t reserve) {
  const std::filesystem::path root = std::filesystem::current_path() / name;
  std::filesystem::remove_all(root);
  Tree tree = machine();
  for (const auto& change : changes) tree[change.first] = change.second;
  for (const auto& file : tree) {
    if (file.second.empty()) continue;
    const std::filesystem::path path = root / file.first;
    std::filesystem::create_directories(path.parent_path());
    corvane_test::writeBytes(path.string(), file.second);
  }
  return platform::memoryAllowance(reserve, root.string());
}

}  // namespace

BOOST_AUTO_TEST_SUITE(memory_allowance)

BOOST_AUTO_TEST_CASE(the_least_room_and_what_sets_it_in_made_up_trees) {
  const std::string v1 = "sys/fs/cgroup/memory/";
  const std::string v2 = "sys/fs/cgroup/";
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
    BOOST_TEST_CONTEXT(c.what) {
      const platform::MemoryAllowance allowance = allowanceIn("allowance-" + std::to_string(i), c.changes, c.reserve);
      BOOST_TEST(allowance.bytes == c.expectedBytes);
      BOOST_TEST(platform::limitName(allowance.limit) == platform::limitName(c.expectedLimit));
    }
  }
}

BOOST_AUTO_TEST_CASE(names_of_the_limits_for_the_log) {
  BOOST_TEST(platform::limitName(MemoryLimit::ControlGroup) == std::string("what the control group allows"));
  BOOST_TEST(platform::limitName(MemoryLimit::AvailableMemory) == std::string("available memory"));
  BOOST_TEST(platform::limitName(MemoryLimit::AddressSpace) == std::string("the address-space limit"));
}

BOOST_AUTO_TEST_CASE(this_process_under_a_resident_size_limit) {
  // The address-space and data limits would also bind a sanitizer's own
  // reservations; the resident-size limit, which the system leaves alone,
  // shows that this process's own limits are read.
  const platform::MemoryAllowance free = platform::memoryAllowance();
  BOOST_TEST(free.bytes > 0u);
  rlimit saved{};
  BOOST_REQUIRE(getrlimit(RLIMIT_RSS, &saved) == 0);
  rlimit lowered = saved;
  lowered.rlim_cur = 4096 * MB;
  BOOST_REQUIRE(setrlimit(RLIMIT_RSS, &lowered) == 0);
  const platform::MemoryAllowance limited = platform::memoryAllowance();
  setrlimit(RLIMIT_RSS, &saved);
  BOOST_TEST(limited.bytes <= 4096 * MB);
  if (free.bytes > 4096 * MB) {
    BOOST_TEST(limited.bytes == 4096 * MB);
    BOOST_TEST(platform::limitName(limited.limit) == std::string("the resident-size limit"));
  }
}

BOOST_AUTO_TEST_SUITE_END()
