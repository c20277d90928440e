// The files the run of this process reads and writes, as its overwrite
// checks name them. The system log, which every run of the user appends to,
// must never be one of them: its handler holds its lines back until the run
// has handed it its files, and writes none into them.
#ifndef CORVANE_PLATFORM_RUNFILES_H
#define CORVANE_PLATFORM_RUNFILES_H

#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileIdentity.h"

namespace platform {

class RunFiles {
 public:
  // A new run (a console program's, a bridge call's): no file named yet.
  static void begin();

  // The run's files (empty paths left out), handed over once the run has
  // named them, in one call after its overwrite check (WritePlan::runFiles)
  // or, for a run without one, once it knows its inputs. From then on the
  // log writes, into none of them; files handed over later are taken too.
  static void name(const std::vector<std::string>& paths);
  static bool completed();

  // The first of the files named from `index` on that is, links followed,
  // the file `log` (sameTarget); empty when none is. `index` then counts
  // every file named.
  static std::string firstOf(const PathIdentity& log, std::size_t& index);
};

}  // namespace platform

#endif
