// The loop a front end runs over its input files. Each file gets a log of its
// own for the time it runs; a file whose log cannot be created fails with a
// logged error and the next file follows (or, where a program asks for it,
// the log's error ends the run for the program's frame to report). A file
// also fails when its run says so or logs an error line while it runs (a
// writer that could not write one output logs that and goes on with the
// others). The outputs of a file form one platform::ReplacementSet: they
// take their places together once the file went through, and a file that
// failed leaves every earlier output as it was.
#ifndef CORVANE_LOG_FILELOOP_H
#define CORVANE_LOG_FILELOOP_H

#include <functional>
#include <string>
#include <vector>

#include "platform/ReplacementSet.h"
#include "platform/WritePlan.h"

// Reads a list of input files, one a line, as the console programs take it:
// a byte-order mark at the start is skipped, control bytes are removed,
// every line is trimmed and empty lines are left out. Returns false, with
// files untouched, when the list does not open (a folder never does); a read
// that fails on the way (memory running out on a list with no line ends) is
// a read_error tagged with the name and "file list".
bool readFileList(const std::string& path, std::vector<std::string>& files);

class FileLoop {
 public:
  // The path of a file's own log, from the file's name.
  using LogPathOf = std::function<std::string(const std::string& file)>;
  // Runs the engine on one file: true when the file went through.
  using Process = std::function<bool(const std::string& file)>;
  // Every file the run of one input will write (its log excluded).
  using OutputsOf = std::function<std::vector<std::string>(const std::string& file)>;
  // The files the run of one input reads.
  using InputsOf = std::function<std::vector<std::string>(const std::string& file)>;

  // What becomes of the run when a file's log cannot be created.
  enum class LogFailure {
    kFailFile,  // that file fails and the next one follows
    kPassOn,    // the log's error leaves run() as it came, for the caller's
                // frame to report; neither that file nor any later one is run
  };

  FileLoop(LogPathOf logPathOf, Process process, LogFailure logFailure = LogFailure::kFailFile);

  // With this set, a file fails before anything of it (its log included) is
  // written when one of its outputs or its log is a file the run reads (one
  // of the listed inputs or a file added with addRunInput), another of its
  // own outputs, or a file that an earlier input of this run was to write.
  // Paths are compared by where a write would land (platform::WritePlan).
  // The error names both files.
  void setOutputsOf(OutputsOf outputsOf);

  // Names the files an input's run reads, when they are not the input
  // itself (a network named by its base name). An input whose files do not
  // all open gets no log of its own and no outputs checked: its run fails
  // with its errors in the run's logs, and no file of its name is written,
  // so a text given in place of a list cannot scatter logs over the folder.
  void setInputsOf(InputsOf inputsOf);

  // A file every input's run reads besides the input itself: the list of
  // inputs, a select or drop list. `role` names it in a refusal ("list
  // file").
  void addRunInput(const std::string& path, const std::string& role);

  // Runs every file in order. True when every one went through. Under
  // kPassOn the error of a log that cannot be created leaves it.
  bool run(const std::vector<std::string>& files);

 private:
  // Hands every file of the run (inputs, each input's other inputs, outputs
  // and log) to the system log in one call, before the first input runs.
  void handRunFilesToLog(const std::vector<std::string>& files) const;
  // Runs one file: true when it went through.
  bool runOne(const std::string& file);
  bool refusesOutputs(const std::string& file, const std::vector<std::string>& planned) const;
  bool inputsOpen(const std::string& file) const;
  // Runs the engine on one file and watches its log for error lines.
  bool watchProcess(const std::string& file);
  // Puts the outputs of a file that went through in place
  // (putOutputsInPlace); false, with the reason logged, when they could not
  // take their places.
  bool putInPlace(platform::ReplacementSet& outputs, const std::string& file);

  LogPathOf logPathOf;
  Process process;
  LogFailure logFailure;
  OutputsOf outputsOf;
  InputsOf inputsOf;
  std::vector<platform::WritePlan::File> runInputs;
  // The run's inputs and, as the run goes on, every output an input was to
  // write, with that input as its role.
  platform::WritePlan plan;
};

#endif
