#include "platform/PendingFiles.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/StopSignals.h"

namespace platform {

namespace {

// The slots lie in blocks that double in size: block k holds kFirstBlock << k
// slots, the first one static. A block, once made, is never moved or freed,
// and a slot's path is replaced only while the slot is being filled, so the
// signal handler reads nothing that is ever freed or half written.
const int kFirstBlock = 64;
const int kBlocks = 24;

enum SlotState : int { kFree = 0, kFilling = 1, kListed = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char* path = nullptr;
  std::size_t capacity = 0;
};

Slot firstBlock[kFirstBlock];
std::atomic<Slot*> blocks[kBlocks] = {firstBlock};

// Every slot below it was taken when it was last moved: a set lists its
// temporaries one after another, and each add() starts here instead of
// passing all the slots taken before it.
std::atomic<int> searchFrom{0};

std::once_flag exitCleanup;

// The commits under way, or kEnding once the process has begun to remove
// its temporaries on its way out.
const int kEnding = -1;
std::atomic<int> commits{0};

// Waits for the commits under way to end and lets no other begin. Safe
// inside a signal handler: it only reads an atomic and sleeps.
void endCommits() {
  int expected = 0;
  while (!commits.compare_exchange_weak(expected, kEnding, std::memory_order_acq_rel)) {
    if (expected == kEnding) return;
    expected = 0;
    const struct timespec pause = {0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
}

int blockSize(int block) { return kFirstBlock << block; }
int blockStart(int block) { return kFirstBlock * ((1 << block) - 1); }
int blockOf(int ticket) { return 31 - __builtin_clz(static_cast<unsigned>(ticket / kFirstBlock + 1)); }

// The block, made when it is not there yet; nullptr when memory ran out.
Slot* blockAt(int block) {
  Slot* slots = blocks[block].load(std::memory_order_acquire);
  if (slots != nullptr) return slots;
  Slot* made = new (std::nothrow) Slot[blockSize(block)];
  if (made == nullptr) return nullptr;
  if (blocks[block].compare_exchange_strong(slots, made, std::memory_order_acq_rel)) return made;
  delete[] made;
  return slots;
}

// Fills a slot this thread has just taken; false when memory ran out.
bool fill(Slot& slot, const std::string& path) {
  if (slot.capacity <= path.size()) {
    char* room = new (std::nothrow) char[path.size() + 1];
    if (room == nullptr) return false;
    delete[] slot.path;
    slot.path = room;
    slot.capacity = path.size() + 1;
  }
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  return true;
}

void lowerSearchStart(int ticket) {
  int start = searchFrom.load(std::memory_order_relaxed);
  while (ticket < start && !searchFrom.compare_exchange_weak(start, ticket, std::memory_order_relaxed)) {
  }
}

extern "C" void removeAtExit() {
  endCommits();
  PendingFiles::removeAll();
}

extern "C" void removeAndDie(int signal) {
  endCommits();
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
  const int start = searchFrom.load(std::memory_order_relaxed);
  for (int block = blockOf(start); block < kBlocks; ++block) {
    Slot* slots = blockAt(block);
    if (slots == nullptr) return -1;
    const int first = block == blockOf(start) ? start - blockStart(block) : 0;
    for (int i = first; i < blockSize(block); ++i) {
      Slot& slot = slots[i];
      int expected = kFree;
      if (slot.state.load(std::memory_order_relaxed) != kFree ||
          !slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
        continue;
      }
      if (!fill(slot, path)) {
        slot.state.store(kFree, std::memory_order_release);
        return -1;
      }
      slot.state.store(kListed, std::memory_order_release);
      const int ticket = blockStart(block) + i;
      int expectedStart = start;
      searchFrom.compare_exchange_strong(expectedStart, ticket + 1, std::memory_order_relaxed);
      return ticket;
    }
  }
  return -1;
}

void PendingFiles::forget(int ticket) {
  if (ticket < 0) return;
  const int block = blockOf(ticket);
  if (block >= kBlocks) return;
  Slot* slots = blocks[block].load(std::memory_order_acquire);
  if (slots == nullptr) return;
  slots[ticket - blockStart(block)].state.store(kFree, std::memory_order_release);
  lowerSearchStart(ticket);
}

void PendingFiles::removeAll() {
  for (int block = 0; block < kBlocks; ++block) {
    Slot* slots = blocks[block].load(std::memory_order_acquire);
    if (slots == nullptr) continue;
    for (int i = 0; i < blockSize(block); ++i) {
      if (slots[i].state.load(std::memory_order_acquire) == kListed) ::unlink(slots[i].path);
    }
  }
}

PendingFiles::Commit::Commit() : started_(false) {
  int count = commits.load(std::memory_order_acquire);
  while (count != kEnding && !commits.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
  }
  started_ = count != kEnding;
}

PendingFiles::Commit::~Commit() {
  if (started_) commits.fetch_sub(1, std::memory_order_acq_rel);
}

void PendingFiles::removeOnSignals() {
  for (int signal : stopSignals()) catchSignal(signal);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
