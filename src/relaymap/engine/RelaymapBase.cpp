#include "relaymap/engine/RelaymapBase.h"

#include <cstdint>
#include <sstream>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "platform/FileIdentity.h"
#include "platform/MemoryAllowance.h"
#include "platform/TextOutputFile.h"
#include "relaymap/engine/PathList.h"
#include "relaymap/engine/PathSearcher.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "streamfilters/ErrorPrinters.h"
#include "text/EngineErrors.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"
#include "utils/Timer.h"

namespace {

// The engine always lets the data decide whether the network is directed.
const int kDecideDirection = 2;

// The system log's lines on the search's memory bound: what it is half of,
// and that it was raised where that half is below the least bound.
void logMemoryBound(const platform::MemoryAllowance& allowance, std::uint64_t bound) {
  if (allowance.limit == platform::MemoryLimit::None) {
    CORVANE_LOG(LOG_PROGRESS, "Memory bound: none (" << platform::limitName(allowance.limit) << ")");
    return;
  }
  const std::uint64_t half = allowance.bytes / 2;
  CORVANE_LOG(LOG_PROGRESS,
              "Memory bound: " << (half >> 20) << " MB (half of " << platform::limitName(allowance.limit) << ")");
  if (bound > half) {
    CORVANE_LOG(LOG_PROGRESS, "Memory bound raised from " << platform::sizeText(half) << " to "
                                                          << platform::sizeText(bound)
                                                          << ", the least that the search for strings takes.");
  }
}

}  // namespace

RelaymapBase::RelaymapBase()
    : seedIndex(-1),
      targetIndex(-1),
      useCentralWord(false),
      maxPathSize(20),
      maxPathWeight(20.0),
      numberOfPaths(40) {}

RelaymapBase::~RelaymapBase() {}

void RelaymapBase::checkStatus() {
  if (isCancelled()) BOOST_THROW_EXCEPTION(interrupt_exception());
}

bool RelaymapBase::processFile(std::string wtgPath, std::string ptgPath, std::string outputPath) {
  bool wentThrough = false;
  try {
    Timer timer;
    checkStatus();
    setProgress(0.01);
    CORVANE_LOG(LOG_CONFIG, "WTG file: " << wtgPath);
    CORVANE_LOG(LOG_CONFIG, "PTG file: " << ptgPath);
    CORVANE_LOG(LOG_CONFIG, "Seed word: " << seedWord);
    if (useCentralWord) {
      CORVANE_LOG(LOG_CONFIG, "Using Central Word for the target");
    } else {
      CORVANE_LOG(LOG_CONFIG, "Target word: " << targetWord);
    }

    std::unique_ptr<const RelaymapGraph> graph;
    const std::vector<RelaymapPath> paths = findChains(wtgPath, ptgPath, graph);
    checkStatus();
    setProgress(0.9);
    if (paths.empty()) {
      // An answer too: the network has no chain within the limits.
      if (useCentralWord) {
        CORVANE_LOG(LOG_WARNING, "No string found to connect '" << seedWord << "' to the central word ("
                                                                 << targetWord << ").");
      } else {
        CORVANE_LOG(LOG_WARNING, "No string found to connect '" << seedWord << "' to '" << targetWord << "'.");
      }
      wentThrough = true;
    } else {
      wentThrough = writeChains(paths, outputPath);
    }
    CORVANE_LOG(LOG_PROGRESS, "The program processed the file in " << timer.secondsPassed() / 60.0 << " minutes.");
  } catch (...) {
    // A stop, a missing word, an unreadable input or a search beyond its
    // memory bound (an invalid_argument_error: these settings cannot run on
    // this network) ends this network only; anything else is the front
    // end's to report.
    if (!logExpectedError(wtgPath)) throw;
  }
  return wentThrough;
}

// Reads the network, resolves both words and searches. The text of both
// files lives only here.
std::vector<RelaymapPath> RelaymapBase::findChains(const std::string& wtgPath, const std::string& ptgPath,
                                                   std::unique_ptr<const RelaymapGraph>& network) {
  checkStatus();
  CORVANE_LOG(LOG_PROGRESS, "Reading files.");
  std::string wtgText = readUtf8Text(wtgPath, "word-tag file");
  // One file named for both is read once: a FIFO opened a second time would
  // wait for a writer that never comes. Compared by where the names lead and
  // by file identity, which holds for pipes too.
  std::string ptgText = platform::sameTarget(wtgPath, ptgPath) ? wtgText : readUtf8Text(ptgPath, "pair-tag file");
  // Read for the last time: their pages go back as the graph grows.
  corvane::SpentStringInput wtg(wtgText);
  corvane::SpentStringInput ptg(ptgText);
  network.reset(new RelaymapGraph(wtg, ptg, kDecideDirection, *problems, RelaymapGraph::InputNames{wtgPath, ptgPath}));
  const RelaymapGraph& graph = *network;

  checkStatus();
  setProgress(0.2);
  CORVANE_LOG(LOG_PROGRESS, "Processing data.");
  seedIndex = graph.indexOf(seedWord);
  if (seedIndex < 0) BOOST_THROW_EXCEPTION(invalid_argument_error("Seed word could not be found."));
  if (useCentralWord) {
    targetIndex = graph.mostCentral();
    if (targetIndex < 0) BOOST_THROW_EXCEPTION(invalid_argument_error("Central word was not found."));
    targetWord = graph.word(targetIndex);
    setProgress(0.5);
  } else {
    targetIndex = graph.indexOf(targetWord);
    if (targetIndex < 0) BOOST_THROW_EXCEPTION(invalid_argument_error("Target word could not be found."));
  }

  checkStatus();
  PathSearcher searcher(seedIndex, targetIndex, &graph);
  // Sized now that the network is in memory, and named in the log with what
  // set it.
  platform::MemoryAllowance allowance{};
  const std::uint64_t bound = PathSearcher::defaultMemoryBound(&allowance);
  searcher.setMemoryBound(bound);
  logMemoryBound(allowance, bound);
  searcher.search(numberOfPaths, maxPathSize, maxPathWeight);
  return searcher.takePaths();
}

// A list that cannot be created or written is an error of its own: the chains
// were found, so saying nothing would pass a lost result for a finished one.
bool RelaymapBase::writeChains(const std::vector<RelaymapPath>& paths, const std::string& outputPath) {
  CORVANE_LOG(LOG_INFO, "Writing paths list to: " << outputPath);
  try {
    platform::TextOutputFile out(outputPath);
    checkOpenedFile(out, outputPath, "path list");
    writePathList(paths, out);
    out.close();
    checkWrittenFile(out, outputPath, "path list");
  } catch (io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
    return false;
  }
  return true;
}
