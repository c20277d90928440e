/*
 * Takes the smallest of the physical memory and three soft limits, where a missing or unreadable
 * value stands as the largest number and so drops out of the minimum.
 */
#include "platform/UsableMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

std::uint64_t physicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t count = static_cast<std::uint64_t>(pages);
  const std::uint64_t size = static_cast<std::uint64_t>(pageSize);
  // Dividing first tests for overflow without causing it; a product past 64 bits is capped at the
  // largest value.
  if (count > std::numeric_limits<std::uint64_t>::max() / size) return std::numeric_limits<std::uint64_t>::max();
  return count * size;
}

// The soft limit, or the largest value when there is none.
std::uint64_t softLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::uint64_t usableMemory() {
  std::uint64_t usable = physicalMemory();
  for (int resource : {RLIMIT_AS, RLIMIT_DATA, RLIMIT_RSS}) usable = std::min(usable, softLimit(resource));
  // A soft limit of 0 still yields 1.
  return std::max<std::uint64_t>(usable, 1);
}

}  // namespace platform
