// Preloaded into a process under test: every folder is on a file system
// without unnamed files, as NFS, FUSE and vfat are. An open with O_TMPFILE
// fails with EOPNOTSUPP, or with the error number in
// CORVANE_TEST_UNNAMED_ERROR (the kernel gives EISDIR on some). The removal
// of a run file's name ("corvane-runs-..."):
// CORVANE_TEST_HOLD_NAMED=S waits S seconds before the first one, so that a
// test can stop the process while the file still has its name;
// while CORVANE_TEST_FAIL_UNLINK=E is set, each of them fails with errno E.
// CORVANE_TEST_HOLD_MAKING=S holds the first making of a run file under its
// name (it writes "making a run file" on standard error) until that name's
// removal has been tried elsewhere, such as by the clean-up of a stop, or S
// seconds have passed; that removal then takes a second before it returns,
// and the made file's own removal two, so that a clean-up that does not
// wait for the name to be made and gone ends the process with the file
// still there.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> held{false};

// The first making of a run file under CORVANE_TEST_HOLD_MAKING.
enum Making : int { kNotYet, kHeld, kTriedMeanwhile, kMade, kDone };
std::atomic<int> making{kNotYet};
char heldPath[4096];

bool refused(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE) return false;
  const char* setting = std::getenv("CORVANE_TEST_UNNAMED_ERROR");
  errno = setting != nullptr ? std::atoi(setting) : EOPNOTSUPP;
  return true;
}

bool isRunFile(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  return std::strncmp(name, "corvane-runs-", 13) == 0;
}

void holdFirst() {
  const char* setting = std::getenv("CORVANE_TEST_HOLD_NAMED");
  if (setting == nullptr || held.exchange(true)) return;
  // Slept in steps, so that a stop taken on this thread ends the wait too.
  for (long left = std::atol(setting) * 10; left > 0; --left) {
    const struct timespec step = {0, 100000000};
    ::nanosleep(&step, nullptr);
  }
}

void sleepTenths(long tenths) {
  for (; tenths > 0; --tenths) {
    const struct timespec step = {0, 100000000};
    ::nanosleep(&step, nullptr);
  }
}

// Before the first making of a run file: holds it as the variable says;
// true for that one.
bool holdMaking(const char* path, int flags) {
  const char* setting = std::getenv("CORVANE_TEST_HOLD_MAKING");
  if (setting == nullptr || (flags & O_CREAT) == 0 || !isRunFile(path)) return false;
  static std::atomic<bool> claimed{false};
  if (std::strlen(path) >= sizeof heldPath || claimed.exchange(true)) return false;
  std::strcpy(heldPath, path);
  making.store(kHeld);
  static const char kSay[] = "making a run file\n";
  if (::write(2, kSay, sizeof kSay - 1) < 0) {
  }
  for (long left = std::atol(setting) * 100; left > 0 && making.load() == kHeld; --left) {
    const struct timespec step = {0, 10000000};
    ::nanosleep(&step, nullptr);
  }
  return true;
}

// True when this removal is to fail; errno is then set.
bool failsNow() {
  const char* setting = std::getenv("CORVANE_TEST_FAIL_UNLINK");
  if (setting == nullptr) return false;
  errno = std::atoi(setting);
  return true;
}

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (refused(flags)) return -1;
  const bool holding = holdMaking(path, flags);
  static const auto real = next<int (*)(const char*, int, ...)>("open");
  const int made = real(path, flags, mode);
  if (holding) making.store(kMade);
  return made;
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (refused(flags)) return -1;
  static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
  return real(folder, path, flags, mode);
}

// On 64-bit Linux the 64-bit names are the same functions.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

int unlink(const char* path) {
  static const auto real = next<int (*)(const char*)>("unlink");
  if (isRunFile(path)) {
    holdFirst();
    if (failsNow()) return -1;
    int expected = kHeld;
    if (making.load() == kHeld && std::strcmp(path, heldPath) == 0 &&
        making.compare_exchange_strong(expected, kTriedMeanwhile)) {
      const int result = real(path);
      const int error = errno;
      sleepTenths(10);
      errno = error;
      return result;
    }
    expected = kMade;
    if (making.load() == kMade && std::strcmp(path, heldPath) == 0 && making.compare_exchange_strong(expected, kDone)) {
      sleepTenths(20);
    }
  }
  return real(path);
}

}  // extern "C"
