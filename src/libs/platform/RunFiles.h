// The files the run of this process reads and writes, as its overwrite
// checks name them. The system log, which every run of the user appends to,
// must never be one of them: its handler holds its lines back until the run
// has named its files, and writes none into them.
#ifndef CORVANE_PLATFORM_RUNFILES_H
#define CORVANE_PLATFORM_RUNFILES_H

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The file a path names now, links followed: what a run's file and the
// system log are compared by.
struct FileId {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileId& other) const { return device == other.device && inode == other.inode; }
  bool operator!=(const FileId& other) const { return !(*this == other); }
};

// False when nothing stands at the path (or it cannot be examined).
bool fileIdOf(const std::string& path, FileId& id);

class RunFiles {
 public:
  // A new run (a console program's, a bridge call's): no file named yet.
  static void begin();

  // A file the run reads or writes. WritePlan adds every input and output it
  // is given; a run that reads without a plan adds its inputs itself.
  static void add(const std::string& path);

  // The run has named its files: its overwrite check has run (WritePlan
  // says so whenever it checks). Files added later are still taken.
  static void complete();
  static bool completed();

  // The first of the files added from `index` on that is (links followed)
  // the file `id`; empty when none is. `index` then counts every file added.
  static std::string firstOf(const FileId& id, std::size_t& index);
};

}  // namespace platform

#endif
