// Preloaded into a process under test: every single allocation through
// operator new larger than CORVANE_TEST_ALLOCATION_LIMIT bytes fails with
// std::bad_alloc, as it would where memory runs out. A Java host cannot run
// under `ulimit -v` (the JVM reserves gigabytes of address space at start),
// so the bridges meet memory running out this way; the JVM's own allocations
// are far below the limit. With CORVANE_TEST_ICONV_WITHOUT_MEMORY set,
// iconv_open fails for want of memory (ENOMEM), as the C library's own
// allocations do where memory runs out; the JVM does not convert through it.
#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>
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

extern "C" iconv_t iconv_open(const char* to, const char* from) {
  if (std::getenv("CORVANE_TEST_ICONV_WITHOUT_MEMORY") != nullptr) {
    errno = ENOMEM;
    return reinterpret_cast<iconv_t>(-1);
  }
  using Open = iconv_t (*)(const char*, const char*);
  static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "iconv_open"));
  return real(to, from);
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
