// The loop a front end runs over its input files. Each file gets a log of its
// own for the time it runs; a file whose log cannot be created fails with a
// logged error and the next file follows. A file also fails when its run says
// so or logs an error line while it runs (a writer that could not write one
// output logs that and goes on with the others).
#ifndef CORVANE_LOG_FILELOOP_H
#define CORVANE_LOG_FILELOOP_H

#include <functional>
#include <string>
#include <vector>

// Reads a list of input files, one a line, as the console programs take it:
// a byte-order mark at the start is skipped, control bytes are removed,
// every line is trimmed and empty lines are left out. Returns false, with
// files untouched, when the list does not open (a folder never does).
bool readFileList(const std::string& path, std::vector<std::string>& files);

class FileLoop {
 public:
  // The path of a file's own log, from the file's name.
  using LogPathOf = std::function<std::string(const std::string& file)>;
  // Runs the engine on one file: true when the file went through.
  using Process = std::function<bool(const std::string& file)>;
  // Every file the run of one input will write (its log excluded).
  using OutputsOf = std::function<std::vector<std::string>(const std::string& file)>;

  FileLoop(LogPathOf logPathOf, Process process);

  // With this set, a file fails before anything of it (its log included) is
  // written when one of its outputs or its log is one of the listed inputs,
  // or a file that an earlier input of this run was to write: however the
  // two paths are spelt, as long as they name one file. The error names both.
  void setOutputsOf(OutputsOf outputsOf);

  // Runs every file in order. True when every one went through.
  bool run(const std::vector<std::string>& files);

 private:
  bool runOne(const std::string& file, const std::vector<std::string>& files);
  bool collides(const std::string& file, const std::vector<std::string>& planned,
                const std::vector<std::string>& files) const;

  // A file that an input of this run was to write, and that input.
  struct Written {
    std::string output;
    std::string input;
  };

  LogPathOf logPathOf;
  Process process;
  OutputsOf outputsOf;
  std::vector<Written> written;
};

#endif
