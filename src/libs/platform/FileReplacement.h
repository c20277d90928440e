// One output file while it is written: a regular file, or a name not there
// yet, is written whole or not at all. Its bytes go to a new temporary file
// beside the file a write would reach, created with that file's permission
// bits and given its owner and group, its access control list and extended
// attributes, which reaches the disk (fsync) and then takes that file's
// place by a rename once it is complete. Until then the earlier file stays
// as it was, whatever stops the run. What cannot be renamed over (a device,
// a FIFO, a socket, a name that is itself an open descriptor's such as
// /dev/stdout) is written in place; a file mounted over the name, which no
// rename may replace, is refused.
//
// An output opened while a ReplacementSet is the calling thread's belongs
// to that set: complete, it waits for the set's commit instead of taking its
// place at once, and one that fails keeps the whole set from being
// committed. Its bytes are only sent on their way to the disk when it is
// closed; the set waits for all of them at once before the renames, which
// costs a text of many sections far less than waiting for each file.
#ifndef CORVANE_PLATFORM_FILEREPLACEMENT_H
#define CORVANE_PLATFORM_FILEREPLACEMENT_H

#include <string>

namespace platform {

class ReplacementSet;

// What a set's commit could not tidy away of one of its outputs, though every
// step was tried again: the earlier file's hidden name, which stays beside the
// output (kEarlierCopy); or, after a commit that failed, an output left new
// with its earlier file under the hidden name (kNewFile), a name that was not
// there before left with the new file (kNewName), or an output whose earlier
// file is left only under the hidden name (kMissing).
enum class CommitRemnant { kNone, kEarlierCopy, kNewFile, kNewName, kMissing };

class FileReplacement {
 public:
  FileReplacement() = default;
  // An output that was not completed is abandoned.
  ~FileReplacement() { abandon(); }

  // Moves a complete temporary into its set.
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // A descriptor open for writing the output `path`: a fresh temporary in
  // the folder of the file the path leads to (through any links), or, for
  // an output that cannot be renamed over, the output itself, emptied. -1
  // with errno set when the output is refused as opening it would be: a
  // name ending in '/', ".", ".." or a folder (EISDIR), a link loop
  // (ELOOP), a file we may not write or replace (EACCES, EPERM, EROFS), a
  // folder part the kernel does not resolve to a folder (ENOENT, ENOTDIR:
  // "missing/../x" too); or a file mounted over the name (EBUSY). The caller closes the descriptor before complete() or
  // abandon().
  int open(const std::string& path);

  // Whether the bytes go to a temporary.
  bool replaces() const { return !temporary.empty(); }

  // Every byte is written to `fd`, the descriptor open() gave: a temporary
  // outside a set reaches the disk now; one in a set starts on its way, and
  // its set waits for it (reachDisk). False, with errno set, when the disk
  // reports an error.
  bool flush(int fd);

  // The output is written whole and its descriptor closed (a temporary
  // after it reached the disk). Outside a set a temporary takes its
  // output's place now; in a set it waits for the set's commit. False, with
  // errno set and the temporary removed, when that fails.
  bool complete();

  // The temporary takes the output's place now. False, with errno set and
  // the temporary removed, when the rename fails.
  bool commit();

  // Removes the temporary; the output stays as it was, and a set the output
  // belongs to will not be committed.
  void abandon();

  // Where the output lands.
  const std::string& target() const { return target_; }
  // The earlier file's hidden name during a set's commit, and where a
  // remnant of it keeps the earlier bytes.
  const std::string& earlier() const { return earlier_; }

 private:
  friend class ReplacementSet;

  int openOutput(const std::string& path);
  // The steps of a set's commit, in which every output can be undone until
  // the last one is in place. holdEarlier gives the earlier file a second,
  // hidden name beside it (or plans to rename it there, where the file
  // system has no hard links); takePlace renames the temporary over the
  // output; undo puts the earlier file (or no file) back under the output's
  // name and removes the hidden one; dropEarlier removes the hidden name once
  // the whole set is in place. False, with errno set, when a step failed.
  // undo and dropEarlier try each step again before they give up, and say
  // what they could not tidy away (kNone when all went), with errno set.
  bool holdEarlier();
  bool takePlace();
  CommitRemnant undo();
  CommitRemnant dropEarlier();
  // Waits until a complete temporary, closed, is on the disk.
  bool reachDisk() const;
  // The folder the output takes its name in.
  std::string folder() const;
  int openTemporary(const std::string& folder, const std::string& name, unsigned mode);
  void release();
  void leaveSet();

  std::string temporary;
  std::string target_;
  int ticket = -1;
  // The set of an output still being written, and its neighbours among the
  // set's outputs still being written.
  ReplacementSet* set = nullptr;
  FileReplacement* previousOpen = nullptr;
  FileReplacement* nextOpen = nullptr;
  // Its set ended before the output was complete.
  bool orphaned = false;
  // The earlier file's hidden name during a set's commit, and what it is:
  // none (no earlier file), a second link, a name the earlier file is to be
  // or was renamed to, or the one name left to an earlier file that could
  // not be given its own back.
  enum class Hold { kNone, kLinked, kAsidePlanned, kAside, kStranded };
  std::string earlier_;
  Hold hold = Hold::kNone;
  // Why an earlier file renamed aside could not be given its name back.
  int strandedError = 0;
};

}  // namespace platform

#endif
