#include "platform/ThreadStart.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstddef>

namespace platform {

namespace {

// The stack a new thread gets by default: the soft stack limit, or 8 MiB
// where there is none, as the C library decides.
std::size_t defaultStackSize() {
  const std::size_t fallback = std::size_t(8) << 20;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return fallback;
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

bool threadLackedMemory(const std::system_error& refusal) {
  if (refusal.code() == std::errc::not_enough_memory) return true;
  if (refusal.code() != std::errc::resource_unavailable_try_again) return false;
  // The C library says EAGAIN both when a stack cannot be mapped and when a
  // thread limit is reached: a mapping of a stack's size tells them apart.
  const std::size_t size = defaultStackSize();
  void* const probe = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) return errno == ENOMEM;
  ::munmap(probe, size);
  return false;
}

}  // namespace platform
