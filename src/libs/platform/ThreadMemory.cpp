#include "platform/ThreadMemory.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <limits>

namespace platform {

namespace {

// What the C library reserves for a thread's arena on a 64-bit system.
const std::uint64_t kArenaReserve = std::uint64_t(64) << 20;

std::atomic<bool> arenaShared(false);

// The stack and guard sizes of a thread attribute object; false where the C
// library does not say them.
bool mappedSize(pthread_attr_t& attributes, std::size_t& bytes) {
  std::size_t stack = 0;
  std::size_t guard = 0;
  if (::pthread_attr_getstacksize(&attributes, &stack) != 0 || stack == 0) return false;
  if (::pthread_attr_getguardsize(&attributes, &guard) != 0) guard = 0;
  bytes = stack > std::numeric_limits<std::size_t>::max() - guard ? std::numeric_limits<std::size_t>::max()
                                                                  : stack + guard;
  return true;
}

}  // namespace

// The C library fixes its default stack size when the program starts: the
// soft stack limit then, or where that is unlimited the architecture's own
// size (2 MiB on x86-64). Its default attributes hold it, and a thread maps
// that stack and its guard pages.
std::size_t threadStackSize() {
  std::size_t bytes = 0;
  pthread_attr_t defaults;
  if (::pthread_getattr_default_np(&defaults) == 0) {
    const bool known = mappedSize(defaults, bytes);
    ::pthread_attr_destroy(&defaults);
    if (known) return bytes;
  }
  // Not said (the C library could not copy its defaults): the soft stack
  // limit now, or 8 MiB where there is none.
  struct rlimit limit;
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > std::numeric_limits<std::size_t>::max()) {
    return std::size_t(8) << 20;
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

void shareMallocArenaUnderAddressLimit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (::mallopt(M_ARENA_MAX, 1) == 1) arenaShared = true;
}

std::uint64_t threadAddressSpace(unsigned threads) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t stack = threadStackSize();
  const std::uint64_t arena = arenaShared ? 0 : kArenaReserve;
  const std::uint64_t each = stack > most - arena ? most : stack + arena;
  // More than the address space can hold: as much as can be said.
  if (threads != 0 && each > most / threads) return most;
  return each * threads;
}

}  // namespace platform
