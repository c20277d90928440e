// Preloaded into a process under test: every single allocation through
// operator new larger than CORVANE_TEST_ALLOCATION_LIMIT bytes fails with
// std::bad_alloc, as it would where memory runs out. A Java host cannot run
// under `ulimit -v` (the JVM reserves gigabytes of address space at start),
// so the bridges meet memory running out this way; the JVM's own allocations
// are far below the limit.
#include <cstdlib>
#include <new>

namespace {

std::size_t allocationLimit() {
  static const std::size_t limit = [] {
    const char* text = std::getenv("CORVANE_TEST_ALLOCATION_LIMIT");
    return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : std::size_t(0);
  }();
  return limit;
}

void* allocate(std::size_t size) {
  if (allocationLimit() != 0 && size > allocationLimit()) throw std::bad_alloc();
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
