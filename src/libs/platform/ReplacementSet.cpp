#include "platform/ReplacementSet.h"

#include <cerrno>
#include <utility>

#include "platform/PendingFiles.h"
#include "platform/StopSignals.h"

namespace platform {

namespace {

thread_local ReplacementSet* currentSet = nullptr;

}  // namespace

ReplacementSet::ReplacementSet() : previous(currentSet) { currentSet = this; }

ReplacementSet::~ReplacementSet() {
  abandon();
  // An output still being written outlives its set: it is abandoned when
  // it is closed.
  while (firstOpen != nullptr) {
    FileReplacement* output = firstOpen;
    leave(output);
    output->set = nullptr;
    output->orphaned = true;
  }
  currentSet = previous;
}

ReplacementSet* ReplacementSet::current() { return currentSet; }

bool ReplacementSet::commit() {
  failedTarget_.clear();
  error_ = 0;
  if (failed || firstOpen != nullptr) {
    failed = true;
    abandon();
    return false;
  }
  // Every temporary on the disk first: a disk error then leaves every
  // earlier output as it was.
  for (const FileReplacement& output : completed) {
    if (!output.reachDisk()) {
      error_ = errno;
      failedTarget_ = output.target();
      failed = true;
      abandon();
      return false;
    }
  }
  if (completed.empty()) return true;
  // A stop that comes meanwhile is taken once the set is in place; blocked
  // first, as its handler waits for the commit to end.
  const StopSignalsBlocked blocked;
  // A process that exits meanwhile waits until the set is all in place
  // or all back; one that began exiting first keeps the earlier files.
  const PendingFiles::Commit window;
  if (!window.started()) {
    error_ = ECANCELED;
    failedTarget_ = completed.front().target();
    failed = true;
    abandon();
    return false;
  }
  if (!putInPlace()) failed = true;
  // Whatever is left of a failed commit (temporaries not renamed) goes.
  completed.clear();
  return !failed;
}

// Every earlier file keeps a hidden name until the last output is in place;
// a step that fails gives every output back its earlier file.
bool ReplacementSet::putInPlace() {
  std::size_t held = 0;
  std::size_t placed = 0;
  while (held < completed.size() && completed[held].holdEarlier()) ++held;
  if (held == completed.size()) {
    while (placed < completed.size() && completed[placed].takePlace()) ++placed;
  }
  if (placed == completed.size()) {
    for (FileReplacement& output : completed) output.dropEarlier();
    return true;
  }
  error_ = errno;
  failedTarget_ = completed[held < completed.size() ? held : placed].target();
  for (std::size_t i = held; i-- > 0;) completed[i].undo();
  return false;
}

void ReplacementSet::abandon() { completed.clear(); }

void ReplacementSet::join(FileReplacement* output) {
  output->set = this;
  output->previousOpen = nullptr;
  output->nextOpen = firstOpen;
  if (firstOpen != nullptr) firstOpen->previousOpen = output;
  firstOpen = output;
}

void ReplacementSet::leave(FileReplacement* output) {
  if (output->previousOpen != nullptr) {
    output->previousOpen->nextOpen = output->nextOpen;
  } else if (firstOpen == output) {
    firstOpen = output->nextOpen;
  }
  if (output->nextOpen != nullptr) output->nextOpen->previousOpen = output->previousOpen;
  output->previousOpen = nullptr;
  output->nextOpen = nullptr;
}

void ReplacementSet::adopt(FileReplacement&& output) { completed.push_back(std::move(output)); }

}  // namespace platform
