// A lock that processes take in turn, held on a file of its own: work on a
// shared file that must not run in two processes at once (moving a log
// aside) runs while the lock is held.
#ifndef CORVANE_PLATFORM_FILELOCK_H
#define CORVANE_PLATFORM_FILELOCK_H

#include <string>

namespace platform {

class FileLock {
 public:
  // Waits until the lock on `path` (created when missing) is ours. When the
  // file cannot be created or locked the lock is not held (held() false).
  explicit FileLock(const std::string& path);
  // Releases the lock.
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd >= 0; }

 private:
  int fd;
};

}  // namespace platform

#endif
