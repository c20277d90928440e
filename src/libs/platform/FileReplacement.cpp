#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>
#include <utility>

#include "platform/FileAttributes.h"
#include "platform/FileIdentity.h"
#include "platform/PendingFiles.h"
#include "platform/ReplacementSet.h"

namespace platform {

namespace {

// Room for the rest of a temporary's name within the 255 bytes a name may
// have: a long output name is shortened in its temporary's name only.
const std::size_t kNameRoom = 200;

const int kInPlace = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;

// Tells the temporaries of one process apart, and those of two processes
// that write into the same folder.
std::string uniqueSuffix(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld-%u-%x.tmp", static_cast<long>(::getpid()), counter++,
                static_cast<unsigned>(now) ^ (attempt * 2654435761u));
  return suffix;
}

void splitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's verdict on the folder part of an output name, before the name
// is resolved by its text: a folder part that does not exist or is no
// folder (`missing/x`, `missing/../x`, `file.txt/x`) is refused with the
// kernel's reason, and a name whose last part is "." or ".." names a
// folder. True, with errno set, when the name is refused.
bool folderPartRefuses(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat info;
  if (last == "." || last == "..") {
    if (::stat(path.c_str(), &info) == 0) errno = EISDIR;
    return true;
  }
  if (slash == std::string::npos) return false;
  const std::string folder = path.substr(0, slash + 1);
  if (::stat(folder.c_str(), &info) != 0) return true;
  if (S_ISDIR(info.st_mode)) return false;
  errno = ENOTDIR;
  return true;
}

// A file mounted over the output's name (a bind mount, as containers give a
// file of the host) cannot be renamed over: the kernel refuses with EBUSY.
// Known by the kernel's own mark where it gives one, else by a device other
// than its folder's.
bool isMountPoint(const std::string& path, const std::string& folder) {
#ifdef STATX_ATTR_MOUNT_ROOT
  struct statx found;
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &found) == 0 &&
      (found.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    return (found.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
#endif
  struct stat file;
  struct stat parent;
  return ::stat(path.c_str(), &file) == 0 && ::stat(folder.c_str(), &parent) == 0 && file.st_dev != parent.st_dev;
}

// In a folder with the sticky bit (/tmp), only the file's owner, the
// folder's owner or a privileged process may rename over a file. Found out
// before anything is written, so that the rename of a set never meets it.
bool stickyFolderRefuses(const std::string& folder, const struct stat& existing) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_ISVTX) == 0) return false;
  const uid_t user = ::geteuid();
  return user != 0 && existing.st_uid != user && info.st_uid != user;
}

// The new file's owner and group are the earlier file's. Only a privileged
// process may give a file away; any other keeps the group where it belongs
// to it, and otherwise the file is the user's, as a new one would be.
void keepOwner(int fd, const struct stat& existing) {
  struct stat made;
  if (::fstat(fd, &made) != 0 || (made.st_uid == existing.st_uid && made.st_gid == existing.st_gid)) return;
  if (::fchown(fd, existing.st_uid, existing.st_gid) == 0) return;
  if (made.st_gid != existing.st_gid) static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), existing.st_gid));
}

// A step of a commit's rollback or clean-up, tried again where it fails: a
// file system under strain (an I/O error, a busy server) may take it the
// next time, and what it leaves otherwise is a set the user must mend. False,
// with errno set by the last try.
template <class Step>
bool retried(Step step) {
  for (const int pause : {1, 10}) {
    if (step()) return true;
    const int error = errno;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    errno = error;
  }
  return step();
}

// A name that is gone already counts as removed.
bool removed(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool renamed(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : temporary(std::move(other.temporary)), target_(std::move(other.target_)), ticket(other.ticket) {
  // Only a complete output moves: it has left its set's outputs in writing.
  other.temporary.clear();
  other.target_.clear();
  other.ticket = -1;
}

int FileReplacement::open(const std::string& path) {
  abandon();
  ReplacementSet* joining = ReplacementSet::current();
  const int fd = openOutput(path);
  if (joining != nullptr) {
    if (fd < 0) {
      joining->fail();
    } else {
      joining->join(this);
    }
  }
  return fd;
}

int FileReplacement::openOutput(const std::string& path) {
  // A name that ends in '/' names a folder, as it does to the shell.
  if (path.empty() || path.back() == '/') {
    errno = path.empty() ? ENOENT : EISDIR;
    return -1;
  }
  if (folderPartRefuses(path)) return -1;
  struct stat existing;
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  // A link loop, or a file where a folder should be, is refused as opening
  // it would be. A name not there yet (a dangling link too) is made.
  if (!exists && errno != ENOENT) return -1;
  if (exists && S_ISDIR(existing.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  bool descriptor = false;
  const std::string reached = resolvedPath(path, descriptor);
  // What cannot be renamed over is written where it is.
  if (descriptor || (exists && !S_ISREG(existing.st_mode))) return ::open(path.c_str(), kInPlace, 0666);

  std::string folder;
  std::string name;
  splitPath(reached, folder, name);
  FileAttributes attributes;
  if (exists) {
    // A file we may not write stays refused, as it would be written in place.
    if (::access(reached.c_str(), W_OK) != 0) return -1;
    if (stickyFolderRefuses(folder, existing)) {
      errno = EPERM;
      return -1;
    }
    if (isMountPoint(reached, folder)) {
      errno = EBUSY;
      return -1;
    }
    attributes = FileAttributes::of(reached);
  }
  const int fd = openTemporary(folder, name, exists ? attributes.creationMode(existing.st_mode & 0777) : 0666);
  if (fd < 0) return -1;
  if (exists) {
    keepOwner(fd, existing);
    // After the owner, which may take the set-id bits off; and exactly the
    // earlier bits, which the creation mask may have narrowed. The access
    // control list, last, gives the group bits their mask back; an output
    // whose list cannot be copied is not written, as it would lose rights
    // its earlier file gave.
    if (::fchmod(fd, attributes.creationMode(existing.st_mode & 07777)) != 0 || !attributes.copyTo(fd)) {
      const int error = errno;
      ::close(fd);
      abandon();
      errno = error;
      return -1;
    }
  }
  target_ = reached;
  return fd;
}

// Made with the output's permission bits from the start, so that no other
// user may open it while a narrower output is written.
int FileReplacement::openTemporary(const std::string& folder, const std::string& name, unsigned mode) {
  const std::string stem = folder + "/." + name.substr(0, kNameRoom);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + uniqueSuffix(attempt);
    // Listed before it exists, so that a stopping signal never finds it
    // made and not listed. The name holds our process number: a file that
    // has it already is what a stopped run of an earlier process of that
    // number left behind.
    const int listed = PendingFiles::add(candidate);
    if (listed < 0) {
      errno = ENOMEM;
      return -1;
    }
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      ticket = listed;
      temporary = candidate;
      return fd;
    }
    const int error = errno;
    PendingFiles::forget(listed);
    if (error != EEXIST) {
      errno = error;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

bool FileReplacement::flush(int fd) {
  if (temporary.empty()) return true;
  if (set == nullptr && !orphaned) return ::fsync(fd) == 0;
  // Only a hint to start writing back: reachDisk() learns of any error.
  static_cast<void>(::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE));
  return true;
}

bool FileReplacement::reachDisk() const {
  // Opened for writing, as it was made: an output may be one its user may
  // write but not read.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

std::string FileReplacement::folder() const {
  std::string folder;
  std::string name;
  splitPath(target_, folder, name);
  return folder;
}

bool FileReplacement::complete() {
  ReplacementSet* owner = set;
  const bool setEnded = orphaned;
  leaveSet();
  if (setEnded) {
    // Its set was abandoned while it was written.
    abandon();
    errno = ECANCELED;
    return false;
  }
  if (temporary.empty()) {
    target_.clear();
    return true;
  }
  if (owner == nullptr) return commit();
  try {
    owner->adopt(std::move(*this));
  } catch (const std::bad_alloc&) {
    owner->fail();
    abandon();
    errno = ENOMEM;
    return false;
  }
  return true;
}

bool FileReplacement::commit() {
  if (temporary.empty()) return true;
  if (::rename(temporary.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    abandon();
    errno = error;
    return false;
  }
  release();
  return true;
}

bool FileReplacement::holdEarlier() {
  struct stat earlier;
  if (::lstat(target_.c_str(), &earlier) != 0) return errno == ENOENT;
  // A folder there now is the rename's to refuse.
  if (S_ISDIR(earlier.st_mode)) return true;
  std::string folder;
  std::string name;
  splitPath(target_, folder, name);
  const std::string stem = folder + "/." + name.substr(0, kNameRoom);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + uniqueSuffix(attempt);
    if (::link(target_.c_str(), candidate.c_str()) == 0) {
      earlier_ = candidate;
      hold = Hold::kLinked;
      return true;
    }
    if (errno == EEXIST) continue;
    // Gone since it was looked at: there is no earlier file to keep.
    if (errno == ENOENT && ::lstat(target_.c_str(), &earlier) != 0 && errno == ENOENT) return true;
    // A file system without hard links, or a file we may not link: the
    // earlier file is renamed aside just before the new one takes its name.
    struct stat taken;
    if (::lstat(candidate.c_str(), &taken) == 0 || errno != ENOENT) continue;
    earlier_ = candidate;
    hold = Hold::kAsidePlanned;
    return true;
  }
  errno = EEXIST;
  return false;
}

bool FileReplacement::takePlace() {
  if (hold == Hold::kAsidePlanned) {
    if (::rename(target_.c_str(), earlier_.c_str()) != 0) return false;
    hold = Hold::kAside;
  }
  if (::rename(temporary.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    if (hold == Hold::kAside) {
      if (retried([this] { return renamed(earlier_, target_); })) {
        hold = Hold::kAsidePlanned;
      } else {
        hold = Hold::kStranded;
        strandedError = errno;
      }
    }
    errno = error;
    return false;
  }
  // The temporary is gone: only the earlier file's hidden name is left.
  PendingFiles::forget(ticket);
  ticket = -1;
  temporary.clear();
  return true;
}

CommitRemnant FileReplacement::undo() {
  CommitRemnant left = CommitRemnant::kNone;
  if (!temporary.empty()) {
    // Not placed: the earlier file is still under its name, unless it could
    // not be given its name back when the temporary failed to take it.
    if (hold == Hold::kStranded) {
      errno = strandedError;
      return CommitRemnant::kMissing;
    }
    if (hold == Hold::kLinked && !retried([this] { return removed(earlier_); })) left = CommitRemnant::kEarlierCopy;
  } else if (hold == Hold::kLinked || hold == Hold::kAside) {
    if (!retried([this] { return renamed(earlier_, target_); })) left = CommitRemnant::kNewFile;
  } else if (hold == Hold::kNone) {
    // The name was not there before.
    if (!retried([this] { return removed(target_); })) left = CommitRemnant::kNewName;
  }
  // An earlier file that could not be given its name back keeps the hidden
  // one: its bytes are never lost.
  if (left == CommitRemnant::kNone) {
    hold = Hold::kNone;
    earlier_.clear();
  } else {
    hold = Hold::kStranded;
  }
  return left;
}

CommitRemnant FileReplacement::dropEarlier() {
  const bool dropped = (hold != Hold::kLinked && hold != Hold::kAside) || retried([this] { return removed(earlier_); });
  hold = Hold::kNone;
  if (!dropped) return CommitRemnant::kEarlierCopy;
  earlier_.clear();
  return CommitRemnant::kNone;
}

void FileReplacement::abandon() {
  if (set != nullptr) set->fail();
  leaveSet();
  orphaned = false;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  release();
}

void FileReplacement::leaveSet() {
  if (set != nullptr) set->leave(this);
  set = nullptr;
}

// Taken off the pending list only once the temporary is gone or renamed: a
// signal in between then removes a name that no longer exists.
void FileReplacement::release() {
  PendingFiles::forget(ticket);
  ticket = -1;
  temporary.clear();
  target_.clear();
}

}  // namespace platform
