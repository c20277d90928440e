/*
 * Rounds a byte range inward to page boundaries before advising the kernel, so neighbouring data
 * sharing an edge page is untouched.
 */
#include "platform/PageRelease.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

const char* releasePages(const char* begin, const char* end) {
  static const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || end <= begin) return begin;
  const std::uintptr_t size = static_cast<std::uintptr_t>(page);
  // With 4096-byte pages, 0x1010 to 0x3800 becomes 0x2000 to 0x3000.
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + size - 1) & ~(size - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(size - 1);
  // Within a single page `last` can fall below `first`, and the unsigned length would wrap.
  if (last <= first) return begin;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  return end;
}

void adviseHugePages(const void* begin, std::size_t size) {
  const std::uintptr_t huge = kHugePageBytes;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + huge - 1) & ~(huge - 1);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(huge - 1);
  // A 4 MB buffer starting at 3 MB gets advice for 4 to 6 MB only.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace platform
