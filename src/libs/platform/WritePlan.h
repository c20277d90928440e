// The files one run reads and the files it will write, checked together
// before anything is written: no output may be a file the run reads, nor a
// file another of its outputs names. Every program's overwrite refusal comes
// from here; how it is reported (log, console, exception) is the caller's.
// A plan only answers: handing the run's files to the system log
// (RunFiles::name) is the caller's step.
#ifndef CORVANE_PLATFORM_WRITEPLAN_H
#define CORVANE_PLATFORM_WRITEPLAN_H

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/FileIdentity.h"

namespace platform {

class WritePlan {
 public:
  // A file of the plan and what a refusal calls it ("output", "input file",
  // "select list", "run log", ...).
  struct File {
    std::string path;
    std::string role;
  };

  // An output that would overwrite `other`: a file the run reads or, when
  // `otherIsOutput`, one it writes too.
  struct Clash {
    File output;
    File other;
    bool otherIsOutput;
  };

  // Empty paths are left out: an output or input the run does not have.
  // Where a path leads is taken when it is added.
  void addInput(const std::string& path, const std::string& role = "input file");
  void addOutput(const std::string& path, const std::string& role = "output");
  // A file no output may overwrite though the run neither reads nor writes
  // it (the system log, which it only appends to): checked as an input, and
  // not one of the run's files.
  void addProtected(const std::string& path, const std::string& role);

  // Whether writing `path` would overwrite a file of the plan: inputs first,
  // then outputs, each in the order they were added.
  std::optional<Clash> clashOf(const std::string& path, const std::string& role = "output") const;

  // The first clash of the plan itself: the outputs in the order they were
  // added, each against every input and then every earlier output.
  std::optional<Clash> findClash() const;

  // The inputs and outputs added, in that order, then `checked` (the paths
  // the run checks with clashOf): the run's files, for the system log to
  // keep out of (the protected files are none of them).
  std::vector<std::string> runFiles(const std::vector<std::string>& checked = {}) const;

  // "Output a.csv would overwrite the input file a.net.": the output's role
  // with a capital, its path, then the other file's role and path.
  static std::string describe(const Clash& clash);

 private:
  struct Entry {
    File file;
    PathIdentity identity;
    bool isProtected = false;
  };
  // The files of one side with an index by resolved path and by file
  // identity, so that a check costs two look-ups, not a pass over the plan.
  class Side {
   public:
    void add(Entry entry);
    const Entry* find(const PathIdentity& identity) const;
    const std::vector<Entry>& entries() const { return all; }

   private:
    std::vector<Entry> all;
    std::unordered_map<std::string, std::size_t> byPath;
    std::map<std::pair<unsigned long long, unsigned long long>, std::size_t> byFile;
  };

  static std::optional<Clash> clashWith(const Entry& output, const Side& inputs, const Side& outputs);

  Side readSide;
  Side writtenSide;
};

}  // namespace platform

#endif
