// An output file written whole or not at all: its bytes go to a new
// temporary file beside the file a write would reach, which takes that file's
// place by a rename once it is complete. Until then the earlier file stays as
// it was, whatever stops the run. What is not a plain file (a FIFO, a
// terminal, /dev/stdout) cannot be replaced and is written in place.
#ifndef CORVANE_PLATFORM_FILEREPLACEMENT_H
#define CORVANE_PLATFORM_FILEREPLACEMENT_H

#include <string>

namespace platform {

class FileReplacement {
 public:
  FileReplacement() = default;
  // Removes a temporary that never took its place.
  ~FileReplacement() { abandon(); }

  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // A descriptor open for writing the output `path`: a fresh temporary in
  // the folder of the file the path leads to (through any links), with the
  // permission bits of the file it will replace; or, for an output that is
  // not a plain file, the output itself, emptied. -1 with errno set when
  // neither opens, as when the output itself is not writable. The caller
  // closes the descriptor before commit() or abandon().
  int open(const std::string& path);

  // Whether the bytes go to a temporary.
  bool replaces() const { return !temporary.empty(); }

  // The temporary takes the output's place. False, with errno set and the
  // temporary removed, when the rename fails.
  bool commit();

  // Removes the temporary; the output stays as it was.
  void abandon();

 private:
  int openTemporary(const std::string& folder, const std::string& name);
  void release();

  std::string temporary;
  std::string target;
  int ticket = -1;
};

}  // namespace platform

#endif
