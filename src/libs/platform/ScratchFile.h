// A temporary file for work that does not fit in memory: made in a given
// folder without a name (or, where the file system has no unnamed files,
// named only until it is open, that name listed with PendingFiles from
// before the file is made until it is removed), so that it is gone when it
// is closed, when the run fails and when the process ends in any way.
// Written at its end, read back at any offset.
#ifndef CORVANE_PLATFORM_SCRATCHFILE_H
#define CORVANE_PLATFORM_SCRATCHFILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ScratchFile {
 public:
  // Makes the file in `folder`. On failure the file is not open and error()
  // holds the system's error number; a name made and not removable then is
  // leftName(), tried again when the object goes, and at exit or on a stop.
  explicit ScratchFile(const std::string& folder);
  ~ScratchFile();

  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool isOpen() const { return descriptor >= 0; }

  // Appends the bytes; false with error() set when not all of them were
  // written (a full disk).
  bool append(const void* data, std::size_t size);
  // Reads up to `size` bytes from `offset`; the count read, or -1 with
  // error() set.
  long long readAt(std::uint64_t offset, void* data, std::size_t size);

  // The bytes written so far.
  std::uint64_t size() const { return written; }
  int error() const { return lastError; }
  // The path of a file made under a name that could not be removed; empty
  // when there is none.
  const std::string& leftName() const { return leftPath; }

 private:
  int namedThenUnlinked(const std::string& folder);

  int descriptor = -1;
  std::uint64_t written = 0;
  int lastError = 0;
  // A name made whose removal failed, and its ticket with PendingFiles.
  int ticket = -1;
  std::string leftPath;
};

}  // namespace platform

#endif
