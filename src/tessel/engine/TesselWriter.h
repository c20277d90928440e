// Writes Tessel's output files for one input file: per output unit (the whole
// text or one select-list section) it drops the words and pairs below the
// minimums, renumbers the rest, and writes the word-tag, word, pair-tag and
// pair files, then as configured the Pajek file, a row of the section matrix
// and the two statistics files. A file that fails is logged, never thrown.
#ifndef CORVANE_TESSEL_ENGINE_TESSELWRITER_H
#define CORVANE_TESSEL_ENGINE_TESSELWRITER_H

#include <memory>
#include <string>
#include <vector>

#include "platform/TextOutputFile.h"
#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/MatrixWriter.h"
#include "tessel/engine/PairSource.h"
#include "tessel/engine/UnitFiles.h"
#include "tessel/engine/WordGraph.h"
#include "tessel/engine/WordNetwork.h"

class TesselWriter {
 public:
  // Every output name starts with the base name; printBom puts a UTF-8
  // byte-order mark first in every file.
  TesselWriter(std::string baseName, bool printBom);
  // Closes the section matrix, logging a failure to complete it.
  ~TesselWriter();

  TesselWriter(const TesselWriter&) = delete;
  TesselWriter& operator=(const TesselWriter&) = delete;

  void setOutputs(bool outputPajek, bool outputStatistics);
  void setMinimums(int minWordFreq, double minPairFreq);

  // Asks for a section matrix with these column words. Throws
  // std::domain_error "Matrix output may not be reenabled." when enabling it
  // once its file is open.
  void enableMatrix(bool enable, const std::vector<std::string>& words);

  // Writes all files of one unit: suffix empty for the whole text (files
  // named baseName.*, matrix row "ALL"), else a section id (baseName_id.*).
  // The files fill as the source's pairs pass (UnitFiles); they are
  // completed, and logged, in the order of their table.
  void write(PairSource& source, const std::string& suffix);
  void write(const WordGraph& graph, const std::string& suffix);
  void write(const WordNetwork& network, const std::string& suffix);

  // After the last unit of the text: the section matrix takes its place. A
  // matrix that could not be completed is logged like any other file.
  void finish();

  // The names write() gives its files, known before anything is written:
  // the name of a unit's files without their endings, the files of a unit in
  // the order they are written, and the section matrix.
  static std::string unitName(const std::string& baseName, const std::string& suffix);
  static std::vector<std::string> unitFileNames(const std::string& unitName, bool outputPajek, bool outputStatistics);
  static std::string matrixFileName(const std::string& baseName);
  // The types of a unit's files, in the order they are written.
  static std::vector<OutputType> unitTypes(bool outputPajek, bool outputStatistics);

  // The graph with only the words and pairs the minimums keep; the words
  // kept are renumbered 0, 1, 2, ... in their old order.
  WordGraph filterGraph(const WordGraph& graph) const;

  // Writes one file of the graph as it is (outputName plus the type's
  // ending); true when it was opened, written and closed without a stream
  // error, else logs the type's failure message.
  bool writeFile(const WordGraph& graph, const std::string& outputName, OutputType type);

 private:
  void openMatrix();
  // The unit's row of the section matrix, when there is one.
  void writeMatrixRow(PairSource& source, const std::string& rowName);
  void checkMatrix();

  bool outputPajek;
  bool outputStatistics;
  bool matrixEnabled;
  FrequencyMinimums minimums;
  bool printBom;
  std::string baseName;
  std::vector<std::string> matrixWords;
  platform::TextOutputFile matrixFile;
  std::unique_ptr<MatrixWriter> matrixWriter;
  bool matrixFailureLogged;
};

#endif
