#include "platform/ScratchFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/PendingFiles.h"
#include "platform/StopSignals.h"

namespace platform {

namespace {

const int kNameAttempts = 100;

// A name of this process's own in `folder`: a file that has it already is
// what a stopped run of an earlier process of that number left behind.
std::string namedCandidate(const std::string& folder, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "/corvane-runs-%ld-%u-%x", static_cast<long>(::getpid()), counter++,
                static_cast<unsigned>(now) ^ (attempt * 2654435761u));
  return folder + suffix;
}

bool unlinkRetried(const char* path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (::unlink(path) == 0 || errno == ENOENT) return true;
    if (errno != EINTR && errno != EBUSY) return false;
  }
  return false;
}

}  // namespace

// Where the file system has no unnamed files: a file with a name for a
// moment. The name is listed with PendingFiles before the file is made
// under it and stays listed until it is gone, so that the clean-up at exit
// removes the very name that was made. The clean-up at exit or on a stop,
// which may run on another thread, waits until the name is made and gone
// (PendingFiles::Commit), so that it never scans the list while a name is
// about to be made, and no name is made once it has begun. The stopping
// signals are held back meanwhile, so that a stop taken on this very
// thread waits too, instead of waiting for itself.
int ScratchFile::namedThenUnlinked(const std::string& folder) {
  const StopSignalsBlocked blocked;
  const PendingFiles::Commit window;
  if (!window.started()) {
    errno = ECANCELED;
    return -1;
  }
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string candidate = namedCandidate(folder, attempt);
    const int listed = PendingFiles::add(candidate);
    if (listed < 0) {
      errno = ENOMEM;
      return -1;
    }
    const int made = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (made < 0) {
      const int error = errno;
      PendingFiles::forget(listed);
      if (error == EEXIST) continue;
      errno = error;
      return -1;
    }
    if (unlinkRetried(candidate.c_str())) {
      PendingFiles::forget(listed);
      return made;
    }
    // The name stays listed, and the destructor tries it once more: the
    // file is not used, since it would outlive a process that is killed.
    const int error = errno;
    ::close(made);
    ticket = listed;
    leftPath = candidate;
    errno = error;
    return -1;
  }
  errno = EEXIST;
  return -1;
}

ScratchFile::ScratchFile(const std::string& folder) {
  descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    descriptor = namedThenUnlinked(folder);
  }
  if (descriptor < 0) lastError = errno;
}

ScratchFile::~ScratchFile() {
  if (descriptor >= 0) ::close(descriptor);
  if (ticket >= 0 && unlinkRetried(leftPath.c_str())) PendingFiles::forget(ticket);
}

bool ScratchFile::append(const void* data, std::size_t size) {
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t done = ::pwrite(descriptor, from, size, static_cast<off_t>(written));
    if (done < 0) {
      if (errno == EINTR) continue;
      lastError = errno;
      return false;
    }
    if (done == 0) {
      lastError = ENOSPC;
      return false;
    }
    from += done;
    size -= static_cast<std::size_t>(done);
    written += static_cast<std::uint64_t>(done);
  }
  return true;
}

long long ScratchFile::readAt(std::uint64_t offset, void* data, std::size_t size) {
  for (;;) {
    const ssize_t done = ::pread(descriptor, data, size, static_cast<off_t>(offset));
    if (done >= 0) return done;
    if (errno != EINTR) {
      lastError = errno;
      return -1;
    }
  }
}

}  // namespace platform
