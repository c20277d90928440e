#include "platform/MemoryHeadroom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace platform {

namespace {

const std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

// The first number of a file (as the kernel writes it), or kUnknown when
// the file is missing or says "max".
std::uint64_t numberIn(const std::string& path) {
  std::ifstream in(path);
  in.imbue(std::locale::classic());
  std::uint64_t value = 0;
  if (!(in >> value)) return kUnknown;
  return value;
}

std::uint64_t lessOf(std::uint64_t limit, std::uint64_t used) {
  if (limit == kUnknown) return kUnknown;
  return limit > used ? limit - used : 0;
}

// MemAvailable of /proc/meminfo: free memory plus the caches the system can
// give up.
std::uint64_t availableMemory() {
  std::ifstream in("/proc/meminfo");
  in.imbue(std::locale::classic());
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (in >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return kUnknown;
}

// The control group's limit less its use: version 2 at the group's own path,
// else version 1.
std::uint64_t controlGroupRoom() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  std::string path;
  while (std::getline(groups, line)) {
    if (line.compare(0, 3, "0::") == 0) path = line.substr(3);
  }
  const std::string v2 = "/sys/fs/cgroup" + (path == "/" ? std::string() : path);
  std::uint64_t room = lessOf(numberIn(v2 + "/memory.max"), numberIn(v2 + "/memory.current"));
  if (room != kUnknown) return room;
  const std::string v1 = "/sys/fs/cgroup/memory";
  const std::uint64_t limit = numberIn(v1 + "/memory.limit_in_bytes");
  // Version 1 writes a huge number for no limit.
  if (limit >= (std::uint64_t(1) << 60)) return kUnknown;
  return lessOf(limit, numberIn(v1 + "/memory.usage_in_bytes"));
}

// The address-space limit less the address space in use.
std::uint64_t addressSpaceRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  std::uint64_t pages = 0;
  {
    std::ifstream statm("/proc/self/statm");
    statm.imbue(std::locale::classic());
    if (!(statm >> pages)) pages = 0;
  }
  const long pageSize = sysconf(_SC_PAGESIZE);
  return lessOf(static_cast<std::uint64_t>(limit.rlim_cur), pages * static_cast<std::uint64_t>(pageSize > 0 ? pageSize : 4096));
}

}  // namespace

std::uint64_t memoryHeadroom() {
  return std::min({availableMemory(), controlGroupRoom(), addressSpaceRoom()});
}

}  // namespace platform
