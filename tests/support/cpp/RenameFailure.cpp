// Preloaded into a program under test: the renames that put a set of outputs
// in place fail where a test says, as a busy mount point, a full disk or a
// second file system would make them fail. Only renames of the hidden names
// the outputs are written to and kept under (".name....tmp") count:
// CORVANE_TEST_FAIL_RENAME="N:E" fails the Nth of them with errno E, once;
// CORVANE_TEST_FAIL_LINK set makes every link() fail with EPERM, as a file
// system without hard links would.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> counted{0};

bool isHiddenTemporary(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  const std::size_t size = std::strlen(name);
  return name[0] == '.' && size > 4 && std::strcmp(name + size - 4, ".tmp") == 0;
}

// True when this rename is the one to fail; errno is then set.
bool failsNow(const char* from) {
  const char* setting = std::getenv("CORVANE_TEST_FAIL_RENAME");
  if (setting == nullptr || !isHiddenTemporary(from)) return false;
  char* rest = nullptr;
  const long nth = std::strtol(setting, &rest, 10);
  const int error = (rest != nullptr && *rest == ':') ? static_cast<int>(std::strtol(rest + 1, nullptr, 10)) : EBUSY;
  if (counted.fetch_add(1) + 1 != nth) return false;
  errno = error;
  return true;
}

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  if (failsNow(from)) return -1;
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (failsNow(from)) return -1;
  static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
  return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if (failsNow(from)) return -1;
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return real(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
  if (std::getenv("CORVANE_TEST_FAIL_LINK") != nullptr) {
    errno = EPERM;
    return -1;
  }
  static const auto real = next<int (*)(const char*, const char*)>("link");
  return real(from, to);
}

}  // extern "C"
