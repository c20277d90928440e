// The Namefind engine: reads a text file, learns its proper nouns, finds them
// again in the same text and writes them as a sorted list, as replacement
// rules for Tessel, or both. The front ends (console, Java bridge) derive from
// it, answer whether the run is cancelled and take its progress.
#ifndef CORVANE_NAMEFIND_ENGINE_NAMEFINDBASE_H
#define CORVANE_NAMEFIND_ENGINE_NAMEFINDBASE_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "namefind/engine/NounDictionary.h"
#include "platform/WritePlan.h"
#include "utils/TextStorage.h"

namespace platform {
class TextOutputFile;
}

class NamefindBase {
 public:
  NamefindBase();
  virtual ~NamefindBase();

  NamefindBase(const NamefindBase&) = delete;
  NamefindBase& operator=(const NamefindBase&) = delete;

  // One whole job on a fresh dictionary. An empty output path means that
  // output is not wanted. Every failure is logged, never thrown; the result is
  // true when the run went through and every wanted output was written. The
  // input is opened once and read without seeking, so a pipe reads whole.
  // An output that would land on the input, on the other output or on a file
  // of the front end is refused before anything is written; the outputs are
  // opened (emptied) only once the input has been read.
  bool run(std::string inputPath, std::string listPath, std::string replacementPath);

  // The writers of the last run's found nouns, on a stream already open.
  // writeReplacement warns about every noun it has to leave out.
  void writeList(std::ostream& out);
  void writeReplacement(std::ostream& out);

 protected:
  // Asked before every section of both passes; true stops the run.
  virtual bool isCancelled() = 0;
  // Told once per run, at its start.
  virtual void setProgress(double progress) = 0;

  // Throws interrupt_exception when the front end says the run is cancelled.
  void checkStatus();

  // A file the front end reads, or writes, itself while the engine runs (a
  // bridge's option and log exchange files): no output of a run may land on
  // it. `role` names it in a refusal.
  void addFrontEndInput(const std::string& path, const std::string& role);
  void addFrontEndOutput(const std::string& path, const std::string& role);

 private:
  void logFiles(const std::string& inputPath, const std::string& listPath, const std::string& replacementPath);
  void refuseOverwrites(const std::string& inputPath, const std::string& listPath,
                        const std::string& replacementPath) const;
  static TextStorage readInput(std::istream& input, const std::string& inputPath);
  static void openOutput(platform::TextOutputFile& out, const std::string& path, const std::string& description);
  static void closeOutput(platform::TextOutputFile& out, const std::string& path, const std::string& description);

  std::unique_ptr<NounDictionary> dictionary;
  std::vector<platform::WritePlan::File> frontEndInputs;
  std::vector<platform::WritePlan::File> frontEndOutputs;
};

#endif
