// A lock that processes take in turn, held on a file of its own or on a
// folder: work on a shared file that must not run in two processes at once
// (moving a log aside), or on the files of a folder (a set of outputs taking
// their names), runs while the lock is held. The system lets the lock go when
// its holder ends, however it ends.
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

  // Waits until the lock on the folder `path` itself is ours; nothing is
  // made in it. Not held when the folder cannot be opened to read (one its
  // user may only write into and search) or its file system keeps no such
  // lock on a folder (a network file system may not).
  struct Folder {};
  FileLock(Folder, const std::string& path);

  // Releases the lock.
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd >= 0; }
  // Whether something other than a plain file stands at the path.
  bool notAFile() const { return foundOther; }

 private:
  // Waits for the lock on the open descriptor; closes it when the lock is
  // refused.
  void lock();

  int fd;
  bool foundOther;
};

}  // namespace platform

#endif
