// The common frame of the three z-test engines: the table settings, the run
// that reads two inputs into one pair of frequency lists and writes the
// comparison table, and the table writer. An engine supplies only its reader
// and the word that names its inputs in the log.
#ifndef CORVANE_DEVSCORE_ENGINE_DEVSCOREBASE_H
#define CORVANE_DEVSCORE_ENGINE_DEVSCOREBASE_H

#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devscore/engine/ListReaders.h"
#include "devscore/engine/ResultTable.h"

class DevscoreBase {
 public:
  DevscoreBase();
  virtual ~DevscoreBase();

  // Compares the two inputs and writes the table to `output`, which the
  // front end has checked against the files of the run (addRunLog). Every
  // failure (not two inputs, an input or the output that cannot be read or
  // written, a stop) is logged; the result says whether the table was
  // written. Any other error (no memory left) passes to the caller.
  virtual bool run(std::vector<std::string> inputs, std::string output) = 0;

  // The four column switches, in the order frequency, proportion,
  // chi-square, z-score.
  void setAllColumns(bool show);
  void setShowFrequency(bool show) { layout.showFrequency = show; }
  void setShowProportion(bool show) { layout.showProportion = show; }
  void setShowChiSquare(bool show) { layout.showChiSquare = show; }
  void setShowZScore(bool show) { layout.showZScore = show; }
  void setHeader(bool print, std::string itemLabel);

  void writeResults(std::ostream& out, std::shared_ptr<FrequencyLists> results) const;

 protected:
  // The run shared by the engines: `fileWord` names the kind of input in the
  // configuration lines ("WRD", "PR", "NET"), `itemLabel` heads the table.
  bool compare(const std::vector<std::string>& inputs, const std::string& output, const char* fileWord,
               const char* itemLabel);

  // Fills list `listIdx` of `stats` from the UTF-8 text of one input.
  virtual void readList(std::istream& in, std::size_t listIdx) = 0;

  // Created afresh by each run, released at its end.
  std::shared_ptr<FrequencyLists> stats;

 private:
  void readInput(const std::string& path, std::size_t listIdx);
  void writeTable(const std::string& output) const;

  TableLayout layout;
};

#endif
