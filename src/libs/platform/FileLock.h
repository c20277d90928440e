// A lock that processes take in turn, held on a file of its own: work on a
// shared file that must not run in two processes at once (moving a log
// aside) runs while the lock is held.
#ifndef CORVANE_PLATFORM_FILELOCK_H
#define CORVANE_PLATFORM_FILELOCK_H

#include <string>

namespace platform {

class FileLock {
 public:
  // Waits until the lock on `path` (a plain file, created when missing) is
  // ours. The file is opened for writing, as a lock that a network file
  // system honours needs, never through a link and never waiting to open:
  // a FIFO of that name would stop every run. When anything but a plain
  // file stands at the path (a link, a FIFO, a folder), or the file cannot
  // be created or locked, the lock is not held.
  explicit FileLock(const std::string& path);
  // Releases the lock.
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd >= 0; }
  // Whether something other than a plain file stands at the path.
  bool notAFile() const { return foundOther; }

 private:
  int fd;
  bool foundOther;
};

}  // namespace platform

#endif
