// The Tessel engine: turns one input text file into Tessel's output files.
// Front ends (console, Java bridge) derive from it, fill `config`, answer
// isCancelled and call processFile once per input file.
#ifndef CORVANE_TESSEL_ENGINE_TESSELBASE_H
#define CORVANE_TESSEL_ENGINE_TESSELBASE_H

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "log/Log.h"
#include "log/LogLineStream.h"
#include "platform/WritePlan.h"
#include "tessel/engine/PairBudget.h"
#include "tessel/engine/TesselConfig.h"
#include "utils/ProgressTracker.h"
#include "utils/TextStorage.h"

class DropFilter;
class SelectValidator;
class StreamFilter;
class TesselWriter;
class Timer;
class WordCounter;
class UnicodeFilter;

class TesselBase {
 public:
  TesselBase();
  virtual ~TesselBase();

  // Processes the file completely: every failure is logged, nothing thrown.
  // True when the file went through to its end; false when it failed or was
  // stopped, so that a front end can report the run's outcome.
  bool processFile(std::string fileName);

  // True when the run is to stop; asked at every cancellation point.
  virtual bool isCancelled() = 0;

  // Every file that processing the input with the current configuration
  // will write (its log aside): the outputs of the whole text or of every
  // section of the select list, the cleaned texts, the section matrix.
  // Known before anything is written, so that a front end can refuse an
  // input whose outputs would overwrite another input. Never throws; a
  // select list that cannot be read counts as empty (the file then fails
  // before anything is written).
  std::vector<std::string> outputsOf(const std::string& fileName);

  // The list files the configuration reads for every input (select, drop,
  // include, replacement, character list), with what a refusal calls each:
  // no output of the run may overwrite one of them.
  std::vector<platform::WritePlan::File> settingFiles() const;

  TesselConfig config;
  // Progress of the current file; the front ends add their listeners.
  ProgressTracker tracker;

 protected:
  // Where the technical details of an error nobody expected go (the
  // exception's type and where it was thrown), beside the level-5 lines the
  // engine logs for it. The engine itself writes to no console: by default
  // the details are logged at level 5, a line a message, which is what a
  // bridge wants, as nobody reads a Java host's standard error; the console
  // front end hands its standard error. The stream must outlive the engine's
  // runs.
  void setDiagnostics(std::ostream& stream) { diagnostics = &stream; }

  // The stages of one file, in the order handleFile runs them. Each throws
  // on failure; processFile catches and logs.
  void handleFile(const std::string fileName, const std::string baseName);
  void logConfig();
  void readSelectList();
  void initSections(std::string fileName);
  void initFilters();
  void filterText();
  // The step of filterText for a text read as a stream (see initSections).
  void filterStream();
  void writeClean(std::string baseName);
  void writeCleanSections(std::string baseName, std::vector<std::shared_ptr<SelectValidator>>& sections);
  void writeCleanFile(std::string fileName);
  // The cleaned text of a unit (the whole text or one section).
  static std::string cleanFileName(const std::string& unitName);
  void createWriter(std::string baseName);
  void processSections(std::vector<std::shared_ptr<SelectValidator>>& sections);
  void processAll();
  void processText(std::string suffix);
  // A counter for one unit, bounded by the file's memory budget.
  std::unique_ptr<WordCounter> newCounter();
  // The counting step of processText: every part of the current selection.
  void countStoredText(WordCounter& counter);
  // Throws interrupt_exception when the front end reports a cancellation.
  void checkStatus();

  TextStorage storage;
  // Set for the last count of the stored text, which may then free it before
  // the results are written.
  bool lastCount = false;
  // When the whole text is counted once and no cleaned text is written, the
  // counter reads the filter chain's output while the chain writes it, and
  // the filtered text is never stored: this counter then holds the counts.
  std::unique_ptr<WordCounter> countedWhileFiltering;
  // Such a text in ASCII or UTF-8 is not stored either: it stays open and
  // is read as a stream while the chain filters it.
  struct OpenText;
  std::unique_ptr<OpenText> openText;
  // The current file's base name: its run files go beside its outputs.
  std::string baseName;
  // The current file's memory budget, chosen and logged when its first count
  // starts, and kept for the counts of its other sections.
  std::unique_ptr<PairBudget> fileBudget;
  std::vector<std::shared_ptr<SelectValidator>> sections;
  std::shared_ptr<TesselWriter> writer;
  std::shared_ptr<UnicodeFilter> unicodeFilter;
  std::shared_ptr<DropFilter> dropFilter;
  std::vector<std::shared_ptr<StreamFilter>> filters;

 private:
  // The steps of processFile around the stages: a fresh start for the file
  // (returns its base name) and the closing lines of a file that went
  // through.
  std::string startFile(const std::string& fileName);
  bool finishFile(const Timer& timer);
  // Whether the whole text is counted once, as it leaves the filter chain.
  bool countedOnce() const;

  // The steps of initSections: a text in ASCII or UTF-8 is stored as it is
  // read, one in another encoding converted first.
  void storeConvertedText(std::istream& in, const std::string& encoding);

  LogLineStream diagnosticLog{LOG_ERROR};
  std::ostream* diagnostics = &diagnosticLog;
};

// Fills the section list from a select list: whitespace-separated entries,
// a word without '*' one normal specification, a word with '*' an
// exact-match entry whose values follow it up to the line "@@". Returns
// whether the stream is still good.
bool parseSections(std::istream& list, std::vector<std::shared_ptr<SelectValidator>>& sections);

// The id text of a 0-based index: id + 1, zero-filled to the number of
// digits of maxId + 1 ("00001" for index 0 with the default maximum).
std::string indexToStrId(int id, int maxId = 10000);

#endif
