// The outputs a run writes for one input, put in place together. Each
// output is completed in a temporary of its own (FileReplacement); only when
// all of them are complete does the commit rename them, one after another
// with the stopping signals held back and every earlier file kept under a
// hidden name until the last is in place, so that a run that is stopped or
// fails, or a rename that fails midway, leaves every output of the set
// earlier or every one new, never a mix that a later program would read as
// one run's. An output that fails, or
// that is abandoned, keeps the set from being committed: the earlier files
// all stay.
//
// Two sets that write into one folder never take their names at the same
// time: a commit holds a lock on each folder of its set from its first rename
// to the last removal of an earlier file's hidden name, so a later set
// replaces an earlier one whole, in another process too.
//
// A set is its calling thread's from its construction to its end: every
// output (TextOutputFile) opened on that thread meanwhile joins it. A set
// made while another lives stands alone until it ends. Logs never join: they
// are written in place.
#ifndef CORVANE_PLATFORM_REPLACEMENTSET_H
#define CORVANE_PLATFORM_REPLACEMENTSET_H

#include <memory>
#include <string>
#include <vector>

#include "platform/FileReplacement.h"

namespace platform {

class FileLock;

class ReplacementSet {
 public:
  ReplacementSet();
  // Abandons every output that was not committed.
  ~ReplacementSet();

  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // The set the outputs opened on the calling thread join, or nullptr.
  static ReplacementSet* current();

  // Every complete output reaches the disk, then takes its place. False,
  // with nothing replaced, when an output of the set failed or is still
  // being written, or when the disk reports an error for one or a rename
  // fails (failedTarget() and error() say which and why): the outputs
  // renamed before it get their earlier files back, and names that were
  // not there before are gone again. Outputs opened after a commit form the
  // set's next one; a set whose commit failed stays failed.
  bool commit();

  // Removes every complete temporary; no output changes.
  void abandon();

  // The output whose flush or rename failed, and the system's error number;
  // empty and 0 when the commit failed because an output of the set did.
  const std::string& failedTarget() const { return failedTarget_; }
  int error() const { return error_; }

  // What the last commit could not tidy away, output by output in the
  // set's order: the output, its earlier file's hidden name (empty for a
  // name that was not there before), and the system's error number of the
  // last try. A commit that put its set in place leaves only kEarlierCopy.
  struct Remnant {
    CommitRemnant kind;
    std::string output;
    std::string earlier;
    int error;
  };
  const std::vector<Remnant>& remnants() const { return remnants_; }

 private:
  friend class FileReplacement;

  // An output of the set is opened, leaves the outputs being written, is
  // complete, or failed.
  void join(FileReplacement* output);
  void leave(FileReplacement* output);
  void adopt(FileReplacement&& output);
  void fail() { failed = true; }
  // The renames of a commit, undone when one fails.
  // False, with the failing output's place in the set, when a step failed.
  bool putInPlace(std::size_t& failedAt);
  // Waits until every folder the set's outputs take their names in is this
  // commit's alone, locked in one order (by device and inode) that every
  // process keeps, so that two commits never wait for each other.
  std::vector<std::unique_ptr<FileLock>> lockFolders() const;

  ReplacementSet* previous;
  FileReplacement* firstOpen = nullptr;
  std::vector<FileReplacement> completed;
  bool failed = false;
  std::string failedTarget_;
  int error_ = 0;
  std::vector<Remnant> remnants_;
  // What the renames left untidied, by the output's place in `completed`.
  struct Left {
    std::size_t output;
    CommitRemnant kind;
    int error;
  };
  std::vector<Left> left;
};

}  // namespace platform

#endif
