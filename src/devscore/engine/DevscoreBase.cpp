#include "devscore/engine/DevscoreBase.h"

#include <utility>

#include "devscore/engine/InputText.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/TextOutputFile.h"
#include "text/EngineErrors.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"

DevscoreBase::DevscoreBase() { layout.itemLabel.clear(); }

DevscoreBase::~DevscoreBase() {}

void DevscoreBase::setAllColumns(bool show) {
  setShowFrequency(show);
  setShowProportion(show);
  setShowChiSquare(show);
  setShowZScore(show);
}

void DevscoreBase::setHeader(bool print, std::string itemLabel) {
  layout.printHeader = print;
  layout.itemLabel = std::move(itemLabel);
}

void DevscoreBase::writeResults(std::ostream& out, std::shared_ptr<FrequencyLists> results) const {
  writeResultTable(out, *results, layout);
}

bool DevscoreBase::compare(const std::vector<std::string>& inputs, const std::string& output, const char* fileWord,
                           const char* itemLabel) {
  if (inputs.size() != 2) {
    CORVANE_LOG(LOG_ERROR, "Two input files are required.");
    return false;
  }
  CORVANE_LOG(LOG_CONFIG, "First input " << fileWord << " file is " << inputs[0] << ".");
  CORVANE_LOG(LOG_CONFIG, "Second input " << fileWord << " file is " << inputs[1] << ".");
  CORVANE_LOG(LOG_CONFIG, "Output file is " << output << ".");

  bool written = false;
  try {
    stats = std::make_shared<FrequencyLists>(2);
    readInput(inputs[0], 0);
    readInput(inputs[1], 1);
    setHeader(true, itemLabel);
    writeTable(output);
    written = true;
  } catch (...) {
    // The half-read lists go first: after memory ran out, logging the error
    // needs some back, and an error passed on must not leave them held.
    stats.reset();
    // A stop or an unreadable or unwritable file fails this run with its log
    // line; anything else is the front end's to report.
    if (!logExpectedError(inputs[0] + " and " + inputs[1])) throw;
  }
  stats.reset();
  return written;
}

void DevscoreBase::readInput(const std::string& path, std::size_t listIdx) {
  InputText text(path);
  try {
    // Each record takes a line at most: room for them all up front.
    stats->reserve(listIdx, text.lineCount());
    readList(text.stream(), listIdx);
  } catch (parsing_error& refused) {
    // The readers see a stream; which file it was is known here.
    refused << err_filename(path);
    throw;
  } catch (...) {
    rethrowReadFailure(path, "");
  }
}

void DevscoreBase::writeTable(const std::string& output) const {
  platform::TextOutputFile out(output);
  checkOpenedFile(out, output, "output");
  writeResults(out, stats);
  out.close();
  checkWrittenFile(out, output, "");
}
