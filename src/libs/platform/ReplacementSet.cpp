#include "platform/ReplacementSet.h"

#include <cerrno>
#include <utility>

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
  {
    // A stop that comes meanwhile is taken once the last name is in place.
    const StopSignalsBlocked blocked;
    for (FileReplacement& output : completed) {
      const std::string target = output.target();
      if (!output.commit()) {
        error_ = errno;
        failedTarget_ = target;
        failed = true;
        break;
      }
    }
  }
  // Those left after a failed rename are removed.
  completed.clear();
  return error_ == 0;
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
