#include "platform/ThreadStart.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstddef>

#include "platform/ThreadMemory.h"

namespace platform {

bool threadLackedMemory(const std::system_error& refusal) {
  if (refusal.code() == std::errc::not_enough_memory) return true;
  if (refusal.code() != std::errc::resource_unavailable_try_again) return false;
  // The C library says EAGAIN both when a stack cannot be mapped and when a
  // thread limit is reached: a mapping of a stack's size tells them apart.
  const std::size_t size = threadStackSize();
  void* const probe = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) return errno == ENOMEM;
  ::munmap(probe, size);
  return false;
}

}  // namespace platform
