#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/FileIdentity.h"
#include "platform/PendingFiles.h"

namespace platform {

namespace {

// Room for the rest of a temporary's name within the 255 bytes a name may
// have: a long output name is shortened in its temporary's name only.
const std::size_t kNameRoom = 200;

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

}  // namespace

int FileReplacement::open(const std::string& path) {
  abandon();
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (isFolder(path)) {
    errno = EISDIR;
    return -1;
  }
  const int inPlace = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  bool throughDevices = false;
  const std::string reached = resolvedPath(path, throughDevices);
  if (throughDevices) return ::open(path.c_str(), inPlace, 0666);

  struct stat existing;
  const bool exists = ::stat(reached.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return ::open(path.c_str(), inPlace, 0666);
  // A file we may not write stays refused, as it would be written in place.
  if (exists && ::access(reached.c_str(), W_OK) != 0) return -1;

  std::string folder;
  std::string name;
  splitPath(reached, folder, name);
  const int fd = openTemporary(folder, name);
  if (fd < 0) return -1;
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    const int error = errno;
    ::close(fd);
    abandon();
    errno = error;
    return -1;
  }
  target = reached;
  return fd;
}

int FileReplacement::openTemporary(const std::string& folder, const std::string& name) {
  const std::string stem = folder + "/." + name.substr(0, kNameRoom);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + uniqueSuffix(attempt);
    // Listed before it exists, so that a stopping signal never finds it
    // made and not listed. The name holds our process number: a file that
    // has it already is what a stopped run of an earlier process of that
    // number left behind.
    const int listed = PendingFiles::add(candidate);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

bool FileReplacement::commit() {
  if (temporary.empty()) return true;
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    abandon();
    errno = error;
    return false;
  }
  release();
  return true;
}

void FileReplacement::abandon() {
  if (temporary.empty()) return;
  ::unlink(temporary.c_str());
  release();
}

// Taken off the pending list only once the temporary is gone or renamed: a
// signal in between then removes a name that no longer exists.
void FileReplacement::release() {
  PendingFiles::forget(ticket);
  ticket = -1;
  temporary.clear();
  target.clear();
}

}  // namespace platform
