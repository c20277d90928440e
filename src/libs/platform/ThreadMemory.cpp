#include "platform/ThreadMemory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>

namespace platform {

namespace {

// What the C library reserves for a thread's arena on a 64-bit system.
const std::uint64_t kArenaReserve = std::uint64_t(64) << 20;

std::atomic<bool> arenaShared(false);

}  // namespace

std::size_t threadStackSize() {
  const std::size_t fallback = std::size_t(8) << 20;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return fallback;
  return static_cast<std::size_t>(limit.rlim_cur);
}

void shareMallocArenaUnderAddressLimit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (::mallopt(M_ARENA_MAX, 1) == 1) arenaShared = true;
}

std::uint64_t threadAddressSpace(unsigned threads) {
  const std::uint64_t each = threadStackSize() + (arenaShared ? 0 : kArenaReserve);
  return each * threads;
}

}  // namespace platform
