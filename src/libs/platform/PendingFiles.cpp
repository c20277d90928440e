#include "platform/PendingFiles.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// A run writes a handful of files at once; a slot holds one path in place, so
// that the signal handler reads nothing that is ever freed.
const int kSlots = 64;

enum SlotState : int { kFree = 0, kFilling = 1, kListed = 2 };

std::atomic<int> states[kSlots];
char paths[kSlots][PATH_MAX];

std::once_flag exitCleanup;

extern "C" void removeAtExit() { PendingFiles::removeAll(); }

extern "C" void removeAndDie(int signal) {
  PendingFiles::removeAll();
  // Dies of the signal itself, so that whoever started the run sees how it
  // ended (a shell reports 130 for Ctrl-C).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void catchSignal(int signal) {
  struct sigaction current;
  if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = removeAndDie;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

int PendingFiles::add(const std::string& path) {
  // A bridge cannot catch its host's signals, but a host that exits while a
  // call still writes goes through exit().
  std::call_once(exitCleanup, [] { std::atexit(removeAtExit); });
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!states[i].compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(paths[i], path.c_str(), path.size() + 1);
    states[i].store(kListed);
    return i;
  }
  return -1;
}

void PendingFiles::forget(int ticket) {
  if (ticket >= 0 && ticket < kSlots) states[ticket].store(kFree);
}

void PendingFiles::removeAll() {
  for (int i = 0; i < kSlots; ++i) {
    if (states[i].load() == kListed) ::unlink(paths[i]);
  }
}

void PendingFiles::removeOnSignals() {
  catchSignal(SIGINT);
  catchSignal(SIGTERM);
  catchSignal(SIGHUP);
}

}  // namespace platform
