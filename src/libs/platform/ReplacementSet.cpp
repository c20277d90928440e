#include "platform/ReplacementSet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <utility>

#include "platform/FileLock.h"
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
  remnants_.clear();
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
  // Room for what the renames may leave untidied, made before the first:
  // nothing is allocated from the first rename to the last step of a
  // rollback.
  left.clear();
  left.reserve(completed.size());
  // Waited for before the stopping signals are held back: a run that waits
  // for another's commit can still be stopped.
  const std::vector<std::unique_ptr<FileLock>> locks = lockFolders();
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
  std::size_t failedAt = 0;
  if (!putInPlace(failedAt)) {
    failed = true;
    failedTarget_ = completed[failedAt].target();
  }
  for (const Left& remnant : left) {
    const FileReplacement& output = completed[remnant.output];
    remnants_.push_back(Remnant{remnant.kind, output.target(), output.earlier(), remnant.error});
  }
  // Whatever is left of a failed commit (temporaries not renamed) goes.
  completed.clear();
  return !failed;
}

// Every earlier file keeps a hidden name until the last output is in place;
// a step that fails gives every output back its earlier file.
bool ReplacementSet::putInPlace(std::size_t& failedAt) {
  std::size_t held = 0;
  std::size_t placed = 0;
  while (held < completed.size() && completed[held].holdEarlier()) ++held;
  if (held == completed.size()) {
    while (placed < completed.size() && completed[placed].takePlace()) ++placed;
  }
  if (placed == completed.size()) {
    for (std::size_t i = 0; i < completed.size(); ++i) {
      const CommitRemnant remnant = completed[i].dropEarlier();
      if (remnant != CommitRemnant::kNone) left.push_back(Left{i, remnant, errno});
    }
    return true;
  }
  error_ = errno;
  failedAt = held < completed.size() ? held : placed;
  for (std::size_t i = held; i-- > 0;) {
    const CommitRemnant remnant = completed[i].undo();
    if (remnant != CommitRemnant::kNone) left.push_back(Left{i, remnant, errno});
  }
  std::reverse(left.begin(), left.end());
  return false;
}

std::vector<std::unique_ptr<FileLock>> ReplacementSet::lockFolders() const {
  struct Folder {
    dev_t device;
    ino_t inode;
    std::string path;
  };
  std::vector<Folder> folders;
  for (const FileReplacement& output : completed) {
    std::string folder = output.folder();
    // The outputs of a set mostly share one folder.
    if (!folders.empty() && folders.back().path == folder) continue;
    struct stat info;
    // A folder that cannot be looked at cannot be locked either: its
    // renames will say why.
    if (::stat(folder.c_str(), &info) == 0) folders.push_back(Folder{info.st_dev, info.st_ino, std::move(folder)});
  }
  const auto key = [](const Folder& folder) { return std::tie(folder.device, folder.inode); };
  std::sort(folders.begin(), folders.end(), [&key](const Folder& a, const Folder& b) { return key(a) < key(b); });
  // One lock a folder: two of one process on the same folder would wait for
  // each other.
  folders.erase(std::unique(folders.begin(), folders.end(), [&key](const Folder& a, const Folder& b) {
                  return key(a) == key(b);
                }), folders.end());
  std::vector<std::unique_ptr<FileLock>> locks;
  locks.reserve(folders.size());
  for (const Folder& folder : folders) locks.emplace_back(new FileLock(FileLock::Folder(), folder.path));
  return locks;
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
