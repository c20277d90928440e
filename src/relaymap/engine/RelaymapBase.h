// The Relaymap engine: for one network (a word-tag and a pair-tag file) it
// finds the seed and the target word, or the most central word, searches the
// cheapest chains between them and writes them as a path list. The console
// program and the Java bridge derive from it, set the search settings, and
// answer whether the run was cancelled and take its progress.
#ifndef CORVANE_RELAYMAP_ENGINE_RELAYMAPBASE_H
#define CORVANE_RELAYMAP_ENGINE_RELAYMAPBASE_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "log/Log.h"
#include "log/LogLineStream.h"
#include "relaymap/engine/RelaymapPath.h"

class RelaymapGraph;

class RelaymapBase {
 public:
  RelaymapBase();
  virtual ~RelaymapBase();

  // Asked between the stages of a network; true stops it.
  virtual bool isCancelled() = 0;
  // Told how far the network has got, from 0 to 1.
  virtual void setProgress(double fraction) = 0;

  // Processes one network and writes its path list to outputPath. True when
  // the network went through: its chains are listed, or it has none within
  // the limits. Stops, missing words, unreadable inputs, a search that
  // outgrows its memory bound and a list that cannot be written are logged
  // and give false; any other error passes to the caller.
  bool processFile(std::string wtgPath, std::string ptgPath, std::string outputPath);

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

 protected:
  // Where the network reader reports the pair records whose ids name no word
  // ("... caused problem!"). The engine itself writes to no console: by
  // default they are logged as warnings, a line a message, which is what a
  // bridge wants, as nobody reads a Java host's standard output; the console
  // front end hands its standard output. The stream must outlive the
  // engine's runs.
  void setProblemStream(std::ostream& stream) { problems = &stream; }

 private:
  // The network stays in `network` for the path list, which compares the
  // chains' averages by the frequencies it lists.
  std::vector<RelaymapPath> findChains(const std::string& wtgPath, const std::string& ptgPath,
                                       std::unique_ptr<const RelaymapGraph>& network);
  bool writeChains(const std::vector<RelaymapPath>& paths, const std::string& outputPath);

  LogLineStream problemLog{LOG_WARNING};
  std::ostream* problems = &problemLog;
};

#endif
