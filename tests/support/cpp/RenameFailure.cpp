// Preloaded into a program under test: the renames and removals that put a
// set of outputs in place, or undo or tidy it, fail where a test says, as a
// busy mount point, a full disk, a second file system or a failing disk would
// make them fail. Only calls on the hidden names the outputs are written to
// and kept under (".name....tmp") count:
// - CORVANE_TEST_FAIL_RENAME="N:E" fails the Nth rename from such a name
//   with errno E, once; a list "N:E,M-K:E" fails each of them, the Mth to the
//   Kth included;
// - CORVANE_TEST_FAIL_UNLINK fails unlink()s the same way, of hidden names,
//   or, with CORVANE_TEST_UNLINK_NAME set, of files of that name only;
// - CORVANE_TEST_RENAME_PAUSE_MS="P" makes each rename from such a name take
//   P milliseconds longer, as a slow file system would, so that the commits
//   of two runs meet;
// - CORVANE_TEST_FAIL_LINK set makes every link() fail with EPERM, as a file
//   system without hard links would;
// - CORVANE_TEST_FAIL_ACL="E" makes setting an access control list
//   (fsetxattr of system.posix_acl_access) fail with errno E;
// - CORVANE_TEST_ACL_MODES=path appends, before each access control list is
//   set, the permission bits the file has at that moment (octal, one a line).
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> renames{0};
std::atomic<int> unlinks{0};

const char* nameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

bool isHiddenTemporary(const char* path) {
  const char* name = nameOf(path);
  const std::size_t size = std::strlen(name);
  return name[0] == '.' && size > 4 && std::strcmp(name + size - 4, ".tmp") == 0;
}

// Whether the list "N:E,M-K:E" names call `nth`; errno is then set.
bool listed(const char* list, int nth) {
  const char* at = list;
  while (*at != '\0') {
    char* rest = nullptr;
    const long first = std::strtol(at, &rest, 10);
    long last = first;
    if (*rest == '-') last = std::strtol(rest + 1, &rest, 10);
    int error = EBUSY;
    if (*rest == ':') error = static_cast<int>(std::strtol(rest + 1, &rest, 10));
    if (nth >= first && nth <= last) {
      errno = error;
      return true;
    }
    if (*rest != ',') return false;
    at = rest + 1;
  }
  return false;
}

// True when this call is one to fail; errno is then set.
bool failsNow(const char* setting, std::atomic<int>& counter) {
  if (setting == nullptr) return false;
  return listed(setting, counter.fetch_add(1) + 1);
}

bool renameFails(const char* from) {
  if (!isHiddenTemporary(from)) return false;
  if (const char* pause = std::getenv("CORVANE_TEST_RENAME_PAUSE_MS")) ::usleep(1000u * std::atoi(pause));
  return failsNow(std::getenv("CORVANE_TEST_FAIL_RENAME"), renames);
}

bool unlinkFails(const char* path) {
  const char* name = std::getenv("CORVANE_TEST_UNLINK_NAME");
  if (name != nullptr ? std::strcmp(nameOf(path), name) != 0 : !isHiddenTemporary(path)) return false;
  return failsNow(std::getenv("CORVANE_TEST_FAIL_UNLINK"), unlinks);
}

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void recordMode(int fd) {
  const char* record = std::getenv("CORVANE_TEST_ACL_MODES");
  struct stat info;
  if (record == nullptr || ::fstat(fd, &info) != 0) return;
  if (FILE* out = std::fopen(record, "a")) {
    std::fprintf(out, "%o\n", static_cast<unsigned>(info.st_mode & 07777));
    std::fclose(out);
  }
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  if (renameFails(from)) return -1;
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (renameFails(from)) return -1;
  static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
  return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if (renameFails(from)) return -1;
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) {
  if (unlinkFails(path)) return -1;
  static const auto real = next<int (*)(const char*)>("unlink");
  return real(path);
}

int unlinkat(int folder, const char* path, int flags) {
  if (unlinkFails(path)) return -1;
  static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
  return real(folder, path, flags);
}

int link(const char* from, const char* to) {
  if (std::getenv("CORVANE_TEST_FAIL_LINK") != nullptr) {
    errno = EPERM;
    return -1;
  }
  static const auto real = next<int (*)(const char*, const char*)>("link");
  return real(from, to);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  if (std::strcmp(name, "system.posix_acl_access") == 0) {
    recordMode(fd);
    if (const char* error = std::getenv("CORVANE_TEST_FAIL_ACL")) {
      errno = std::atoi(error);
      return -1;
    }
  }
  static const auto real = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
  return real(fd, name, value, size, flags);
}

}  // extern "C"
