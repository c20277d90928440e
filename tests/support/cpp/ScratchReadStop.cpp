// Preloaded into a process under test: the first read at an offset (pread)
// of a file that has no name, such as a run file of Tessel's pair counts,
// first stops the whole process with SIGSTOP. A test then changes the
// file's bytes through /proc/<pid>/fd/<n> and lets the process go on with
// SIGCONT: the process reads back what the test wrote, not what it wrote
// itself.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> stopped{false};

void stopOnFirstUnnamed(int descriptor) {
  struct stat status;
  if (stopped.load() || ::fstat(descriptor, &status) != 0 || status.st_nlink != 0 || stopped.exchange(true)) return;
  ::kill(::getpid(), SIGSTOP);
}

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pread(int descriptor, void* data, size_t size, off_t offset) {
  stopOnFirstUnnamed(descriptor);
  static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return real(descriptor, data, size, offset);
}

// On 64-bit Linux the 64-bit name is the same function.
ssize_t pread64(int descriptor, void* data, size_t size, off_t offset) __attribute__((alias("pread")));

}  // extern "C"
