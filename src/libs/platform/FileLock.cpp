/*
 * Opens a file or folder and takes an exclusive flock on it; an fd of -1 means no lock is held.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

const int kOpenFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

}  // namespace

FileLock::FileLock(const std::string& path) : fd(::open(path.c_str(), O_RDWR | kOpenFlags, 0666)), foundOther(false) {
  // A lock file another user made ours to read only still locks here.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | kOpenFlags, 0666);
  struct stat info;
  if (fd < 0) {
    // lstat examines the name itself, so a link that O_NOFOLLOW refused counts too.
    foundOther = ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    return;
  }
  // A FIFO can open without error, so the type is checked again on the descriptor.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    foundOther = true;
    ::close(fd);
    fd = -1;
    return;
  }
  lock();
}

FileLock::FileLock(Folder, const std::string& path)
    : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)), foundOther(false) {
  if (fd >= 0) lock();
}

void FileLock::lock() {
  int locked;
  // A signal can interrupt the wait, which then starts again.
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    fd = -1;
  }
}

FileLock::~FileLock() {
  // The file is not removed, so later holders lock the same one.
  if (fd >= 0) ::close(fd);
}

}  // namespace platform
