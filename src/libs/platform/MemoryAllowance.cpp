#include "platform/MemoryAllowance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FileIdentity.h"

namespace platform {

namespace {

const std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
// Version 1 of the control groups writes a number near 2^63 for "no limit".
const std::uint64_t kUnlimitedFrom = std::uint64_t(1) << 60;

// The files read here are a few kilobytes; one larger than this is not one
// of them.
const std::size_t kMostFileBytes = 256 * 1024;

// Closes the descriptor it holds.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int get() const { return fd; }

 private:
  const int fd;
};

// The whole text of a regular file; none for a file that is missing, cannot
// be read, is not a regular file (a folder, a FIFO, a device) or is larger
// than kMostFileBytes. Opened without blocking, so that a FIFO or a device
// in a file's place does not hold the run, and read by the system's calls,
// so that no failure throws.
std::optional<std::string> fileText(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat status;
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // The files of /proc and of the control groups say a size of 0 whatever
  // they hold: read to the end.
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(block, static_cast<std::size_t>(got));
    if (text.size() > kMostFileBytes) return std::nullopt;
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number at the start of `text` after blanks; none for a word such as
// "max" or "unlimited".
std::optional<std::uint64_t> leadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  std::uint64_t value = 0;
  const std::from_chars_result read = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr == text.data() + at) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> numberIn(const std::string& path) {
  const std::optional<std::string> text = fileText(path);
  if (!text) return std::nullopt;
  return leadingNumber(*text);
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The number after `key` on the line that starts with it and a blank, as
// "inactive_file 4096" in memory.stat and "VmSize:\t 1200 kB" in
// /proc/self/status.
std::optional<std::uint64_t> fieldIn(const std::optional<std::string>& text, std::string_view key) {
  if (!text) return std::nullopt;
  for (std::string_view line : linesOf(*text)) {
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && isBlank(line[key.size()])) {
      return leadingNumber(line.substr(key.size()));
    }
  }
  return std::nullopt;
}

std::uint64_t lessOf(std::uint64_t limit, std::uint64_t used) { return limit > used ? limit - used : 0; }

// ---------------------------------------------------------------- control groups

struct GroupPaths {
  std::optional<std::string> v1;  // the memory controller's group
  std::optional<std::string> v2;  // the unified hierarchy's group
};

// From /proc/self/cgroup: "id:controllers:path" per hierarchy; version 2 is
// "0::path".
GroupPaths groupPathsOf(const std::string& root) {
  GroupPaths paths;
  const std::optional<std::string> text = fileText(root + "/proc/self/cgroup");
  if (!text) return paths;
  for (std::string_view line : linesOf(*text)) {
    const std::size_t first = line.find(':');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, first);
    std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string path(line.substr(second + 1));
    if (id == "0" && controllers.empty()) {
      paths.v2 = path;
      continue;
    }
    while (!controllers.empty()) {
      const std::size_t comma = controllers.find(',');
      if (controllers.substr(0, comma) == "memory") paths.v1 = path;
      if (comma == std::string_view::npos) break;
      controllers.remove_prefix(comma + 1);
    }
  }
  return paths;
}

// The folders from the process's group up to the hierarchy's mount, the
// group first. Where the hierarchy is mounted at the group itself or at a
// group above it (as in a container), the path's leading folders are not
// there: they are dropped until a folder is found.
std::vector<std::string> groupFolders(const std::string& mount, const std::string& path) {
  std::vector<std::string> folders;
  if (!isFolder(mount)) return folders;
  std::string_view rest = path;
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  while (!rest.empty() && !isFolder(mount + "/" + std::string(rest))) {
    const std::size_t slash = rest.find('/');
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  for (;;) {
    folders.push_back(rest.empty() ? mount : mount + "/" + std::string(rest));
    if (rest.empty()) break;
    const std::size_t slash = rest.rfind('/');
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash);
  }
  return folders;
}

// What a group's limit leaves: the limit less the memory charged to the
// group, of which inactive page cache does not count.
std::uint64_t groupRoom(std::uint64_t limit, std::optional<std::uint64_t> charged,
                        std::optional<std::uint64_t> reclaimable) {
  const std::uint64_t used = charged.value_or(0);
  return lessOf(limit, used - std::min(used, reclaimable.value_or(0)));
}

// Version 1's inactive page cache of the group and the groups below it, or
// of the group alone where the kernel does not sum them.
std::optional<std::uint64_t> version1Reclaimable(const std::optional<std::string>& stat) {
  const std::optional<std::uint64_t> total = fieldIn(stat, "total_inactive_file");
  return total ? total : fieldIn(stat, "inactive_file");
}

std::uint64_t version1Room(const std::string& mount, const std::string& path) {
  std::uint64_t room = kNoLimit;
  const std::vector<std::string> folders = groupFolders(mount, path);
  for (const std::string& folder : folders) {
    const std::optional<std::uint64_t> limit = numberIn(folder + "/memory.limit_in_bytes");
    if (!limit || *limit >= kUnlimitedFrom) continue;
    const std::optional<std::string> stat = fileText(folder + "/memory.stat");
    room = std::min(room, groupRoom(*limit, numberIn(folder + "/memory.usage_in_bytes"), version1Reclaimable(stat)));
  }
  // The group's own statistics name the least limit of the whole hierarchy
  // above it, also of groups this mount does not show.
  if (!folders.empty()) {
    const std::string& group = folders.front();
    const std::optional<std::string> stat = fileText(group + "/memory.stat");
    const std::optional<std::uint64_t> limit = fieldIn(stat, "hierarchical_memory_limit");
    if (limit && *limit < kUnlimitedFrom) {
      room = std::min(room, groupRoom(*limit, numberIn(group + "/memory.usage_in_bytes"), version1Reclaimable(stat)));
    }
  }
  return room;
}

std::uint64_t version2Room(const std::string& mount, const std::string& path) {
  std::uint64_t room = kNoLimit;
  for (const std::string& folder : groupFolders(mount, path)) {
    // "max" for no limit; the root group has no file.
    const std::optional<std::uint64_t> limit = numberIn(folder + "/memory.max");
    if (!limit) continue;
    const std::optional<std::string> stat = fileText(folder + "/memory.stat");
    room = std::min(room, groupRoom(*limit, numberIn(folder + "/memory.current"), fieldIn(stat, "inactive_file")));
  }
  return room;
}

std::uint64_t controlGroupRoom(const std::string& root) {
  const GroupPaths paths = groupPathsOf(root);
  std::uint64_t room = kNoLimit;
  if (paths.v1) room = std::min(room, version1Room(root + "/sys/fs/cgroup/memory", *paths.v1));
  if (paths.v2) {
    // The unified hierarchy alone, or beside version 1 ones in a folder of
    // its own.
    room = std::min(room, version2Room(root + "/sys/fs/cgroup", *paths.v2));
    room = std::min(room, version2Room(root + "/sys/fs/cgroup/unified", *paths.v2));
  }
  return room;
}

// ---------------------------------------------------------------- process limits

// The soft limit of a /proc/self/limits line ("Max address space
// unlimited unlimited bytes"); kNoLimit for "unlimited" or no line.
std::uint64_t softLimit(const std::optional<std::string>& limits, std::string_view name) {
  if (!limits) return kNoLimit;
  for (std::string_view line : linesOf(*limits)) {
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && isBlank(line[name.size()])) {
      return leadingNumber(line.substr(name.size())).value_or(kNoLimit);
    }
  }
  return kNoLimit;
}

std::uint64_t kilobytes(const std::optional<std::string>& status, std::string_view key) {
  const std::uint64_t value = fieldIn(status, key).value_or(0);
  return value > kNoLimit / 1024 ? kNoLimit : value * 1024;
}

}  // namespace

const char* limitName(MemoryLimit limit) {
  switch (limit) {
    case MemoryLimit::ControlGroup:
      return "what the control group allows";
    case MemoryLimit::AvailableMemory:
      return "available memory";
    case MemoryLimit::AddressSpace:
      return "the address-space limit";
    case MemoryLimit::DataSize:
      return "the data-size limit";
    case MemoryLimit::ResidentSize:
      return "the resident-size limit";
    case MemoryLimit::PhysicalMemory:
      return "physical memory";
    case MemoryLimit::None:
      break;
  }
  return "no known limit";
}

std::string sizeText(std::uint64_t bytes) {
  const std::uint64_t kilobyte = 1024;
  const std::uint64_t megabyte = kilobyte * kilobyte;
  if (bytes < kilobyte) return std::to_string(bytes) + " bytes";
  if (bytes < megabyte) return std::to_string((bytes + kilobyte / 2) / kilobyte) + " KB";
  return std::to_string(bytes / megabyte + (bytes % megabyte >= megabyte / 2 ? 1 : 0)) + " MB";
}

MemoryAllowance memoryAllowance(std::uint64_t addressReserve, const std::string& root) {
  MemoryAllowance allowance{kNoLimit, MemoryLimit::None};
  auto consider = [&allowance](std::uint64_t room, MemoryLimit limit) {
    if (room < allowance.bytes) allowance = MemoryAllowance{room, limit};
  };
  consider(controlGroupRoom(root), MemoryLimit::ControlGroup);

  const std::optional<std::string> meminfo = fileText(root + "/proc/meminfo");
  const std::uint64_t available = kilobytes(meminfo, "MemAvailable:");
  if (available > 0) {
    consider(available, MemoryLimit::AvailableMemory);
  } else {
    const std::uint64_t physical = kilobytes(meminfo, "MemTotal:");
    if (physical > 0) consider(physical, MemoryLimit::PhysicalMemory);
  }

  const std::optional<std::string> limits = fileText(root + "/proc/self/limits");
  const std::optional<std::string> status = fileText(root + "/proc/self/status");
  const std::uint64_t addressSpace = softLimit(limits, "Max address space");
  if (addressSpace != kNoLimit) {
    consider(lessOf(lessOf(addressSpace, kilobytes(status, "VmSize:")), addressReserve), MemoryLimit::AddressSpace);
  }
  const std::uint64_t data = softLimit(limits, "Max data size");
  if (data != kNoLimit) {
    consider(lessOf(lessOf(data, kilobytes(status, "VmData:")), addressReserve), MemoryLimit::DataSize);
  }
  // The system does not enforce this one: it is taken whole, as what the
  // user means the process to hold at most.
  consider(softLimit(limits, "Max resident set"), MemoryLimit::ResidentSize);
  return allowance;
}

}  // namespace platform
