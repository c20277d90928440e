// The Relaymap engine: for one network (a word-tag and a pair-tag file) it
// finds the seed and the target word, or the most central word, searches the
// cheapest chains between them and writes them as a path list. The console
// program and the Java bridge derive from it, set the search settings, and
// answer whether the run was cancelled and take its progress.
#ifndef CORVANE_RELAYMAP_ENGINE_RELAYMAPBASE_H
#define CORVANE_RELAYMAP_ENGINE_RELAYMAPBASE_H

#include <string>
#include <vector>

#include "relaymap/engine/RelaymapPath.h"

// What became of one network's path list.
enum class PathListOutcome {
  Written,       // chains were found and listed
  NotWritten,    // nothing to list: no chain, a missing word, a bad input, a stop
  WriteFailed,   // chains were found but the list could not be created or written
  SearchFailed,  // the search outgrew its memory bound, so what it would list is unknown
};

class RelaymapBase {
 public:
  RelaymapBase();
  virtual ~RelaymapBase();

  // Asked between the stages of a network; true stops it.
  virtual bool isCancelled() = 0;
  // Told how far the network has got, from 0 to 1.
  virtual void setProgress(double fraction) = 0;

  // Processes one network and writes its path list to outputPath. Stops,
  // missing words, unreadable inputs and a search that outgrows its memory
  // bound are logged and leave no file; any other error passes to the caller.
  PathListOutcome processFile(std::string wtgPath, std::string ptgPath, std::string outputPath);

  // Throws interrupt_exception when the front end reports a cancellation.
  void checkStatus();

  std::string seedWord;
  int seedIndex;
  std::string targetWord;  // replaced by the central word when useCentralWord is set
  int targetIndex;
  bool useCentralWord;
  int maxPathSize;        // the most links in a chain
  double maxPathWeight;   // the heaviest chain
  int numberOfPaths;      // the chains wanted

 private:
  std::vector<RelaymapPath> findChains(const std::string& wtgPath, const std::string& ptgPath);
  PathListOutcome writeChains(const std::vector<RelaymapPath>& paths, const std::string& outputPath);
};

#endif
