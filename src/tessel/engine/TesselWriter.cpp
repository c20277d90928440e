/*
 * Directs the output of one input file, unit by unit. Each write() wraps the counts as a
 * PairSource, lets UnitFiles fill the unit's files from it, and then completes them in the order
 * of unitTypes. The section matrix works differently: it is one file shared by the units, opened
 * by the first write() that needs it, given a row per unit and closed by finish(). Outputs,
 * minimums and matrix words are therefore set before the first unit, and finish() is called after
 * the last.
 */
#include "tessel/engine/TesselWriter.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

#include "exceptions/Assert.h"
#include "log/Log.h"
#include "platform/FailureReason.h"
#include "streamfilters/ErrorPrinters.h"
#include "utils/StreamFunc.h"

namespace {

const char* const kMatrixFailure = "Matrix file was not written correctly.";

}  // namespace

// Inside the parentheses the names mean the parameters, not the members they initialise. Without
// further calls a unit gets just the four word and pair files.
TesselWriter::TesselWriter(std::string baseName, bool printBom)
    : outputPajek(false),
      outputStatistics(false),
      matrixEnabled(false),
      printBom(printBom),
      baseName(std::move(baseName)),
      matrixFailureLogged(false) {}

// A writer that ends before finish() leaves the matrix file as it was before
// the run: its rows so far are not the whole matrix.
TesselWriter::~TesselWriter() { matrixWriter.reset(); }

// Returns at once when no matrix file is open, for instance when no matrix was asked for.
void TesselWriter::finish() {
  if (!matrixFile.is_open()) return;
  // The matrix writer goes first, while the stream it was given is still open. The check comes
  // after close(), so that an error that shows only on closing is reported too.
  matrixWriter.reset();
  matrixFile.close();
  checkMatrix();
}

void TesselWriter::setOutputs(bool outputPajek, bool outputStatistics) {
  this->outputPajek = outputPajek;
  this->outputStatistics = outputStatistics;
}

void TesselWriter::setMinimums(int minWordFreq, double minPairFreq) {
  minimums = FrequencyMinimums{minWordFreq, minPairFreq};
}

// Disabling is allowed at any time and stops further rows, as writeMatrixRow tests the flag; a
// file already open stays so until finish(). A refused call throws before it changes anything.
void TesselWriter::enableMatrix(bool enable, const std::vector<std::string>& words) {
  if (enable && matrixFile.is_open()) {
    throw std::domain_error("Matrix output may not be reenabled.");
  }
  matrixEnabled = enable;
  matrixWords = words;
}

// When opening fails, matrixWriter stays null: this unit gets no row, and write() comes here again
// for the next one.
void TesselWriter::openMatrix() {
  const std::string fileName = matrixFileName(baseName);
  matrixFile.clear();
  matrixFile.open(fileName, std::ios::out | std::ios::trunc);
  if (!matrixFile.good()) {
    if (matrixFile.is_open()) {
      matrixFile.close();
    }
    // Fetched before clear() resets the stream's state, as the log line below needs it.
    const int reason = matrixFile.error();
    matrixFile.clear();
    // The next unit tries again.
    CORVANE_LOG(LOG_ERROR, platform::withReason("Failed to open file for writing matrix : " + fileName, reason));
    return;
  }
  if (printBom) {
    writeBOM(matrixFile);
  }
  // Built after the byte-order mark is written, so that nothing the matrix writer puts into the
  // stream can come before the mark.
  matrixWriter.reset(new MatrixWriter(matrixFile, matrixWords));
  checkMatrix();
}

// A matrix that stopped being written is reported once, like any other file.
void TesselWriter::checkMatrix() {
  if (!matrixFailureLogged && matrixFile.fail()) {
    matrixFailureLogged = true;
    CORVANE_LOG(LOG_ERROR,
                platform::withReason(kMatrixFailure, matrixFile.error()) + fileNamePart(matrixFileName(baseName)));
  }
}

void TesselWriter::write(const WordGraph& graph, const std::string& suffix) {
  GraphPairs source(graph);
  write(source, suffix);
}

void TesselWriter::write(const WordNetwork& network, const std::string& suffix) {
  NetworkPairs source(network);
  write(source, suffix);
}

void TesselWriter::write(PairSource& source, const std::string& suffix) {
  if (matrixEnabled && !matrixWriter) {
    openMatrix();
  }

  const std::string outputName = unitName(baseName, suffix);
  // The whole text has no suffix for its file names, but its matrix row still needs a name.
  const std::string rowName = suffix.empty() ? "ALL" : suffix;

  const std::vector<OutputType> types = unitTypes(outputPajek, outputStatistics);
  UnitFiles files(outputName, types, printBom);
  files.fill(source, minimums);
  // The matrix row goes after the Pajek file, before the statistics.
  for (OutputType type : types) {
    if (type == STW) writeMatrixRow(source, rowName);
    files.complete(type);
  }
  // Without statistics STW is not among the types, so the loop wrote no row and it is written
  // here. Either way write() asks for one row per unit.
  if (!outputStatistics) writeMatrixRow(source, rowName);
}

// Hands over all words of the source, including those below the minimums, which apply only to the
// unit's own files.
void TesselWriter::writeMatrixRow(PairSource& source, const std::string& rowName) {
  if (!matrixEnabled || !matrixWriter) return;
  matrixWriter->writeRow(source.words(), rowName);
  checkMatrix();
}

std::string TesselWriter::unitName(const std::string& baseName, const std::string& suffix) {
  return suffix.empty() ? baseName : baseName + "_" + suffix;
}

// The one place that sets which files a unit has and their order; write() and unitFileNames both
// use it, so the names announced match the files written.
std::vector<OutputType> TesselWriter::unitTypes(bool outputPajek, bool outputStatistics) {
  std::vector<OutputType> types = {WTG, WRD, PTG, PR};
  if (outputPajek) types.push_back(PAJEK);
  if (outputStatistics) types.insert(types.end(), {STW, STP});
  return types;
}

// For "text_3" with Pajek output and no statistics this gives text_3.wtg, text_3.wrd, text_3.ptg,
// text_3.pr and text_3.net.
std::vector<std::string> TesselWriter::unitFileNames(const std::string& unitName, bool outputPajek,
                                                 bool outputStatistics) {
  std::vector<std::string> files;
  for (OutputType type : unitTypes(outputPajek, outputStatistics)) {
    files.push_back(unitName + UnitFiles::endingOf(type));
  }
  return files;
}

std::string TesselWriter::matrixFileName(const std::string& baseName) { return baseName + ".wrd.csv"; }

// Copies the kept words first and notes their new numbers, then copies the pairs through that
// table. If the minimums drop word 1 of three, words 0 and 2 become 0 and 1, and a pair from 0 to
// 2 becomes one from 0 to 1.
WordGraph TesselWriter::filterGraph(const WordGraph& graph) const {
  const WordVertexId dropped = std::numeric_limits<WordVertexId>::max();

  WordGraph written;
  std::vector<WordVertexId> newNumber(boost::num_vertices(graph), dropped);
  WordGraph::vertex_iterator vertex, vertexEnd;
  for (boost::tie(vertex, vertexEnd) = boost::vertices(graph); vertex != vertexEnd; ++vertex) {
    if (minimums.keepsWord(graph[*vertex].frequency)) {
      newNumber[*vertex] = boost::add_vertex(graph[*vertex], written);
    }
  }
  corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
    WordVertexId source = newNumber[boost::source(edge, graph)];
    WordVertexId target = newNumber[boost::target(edge, graph)];
    // A pair with a dropped end must be refused here, because its end holds the marker value and
    // not a vertex of the new graph.
    if (minimums.keepsPair(source != dropped, target != dropped, graph[edge].frequency)) {
      boost::add_edge(source, target, graph[edge], written);
    }
  });
  return written;
}

// Passes no minimums, so every word and pair is written, unlike in write(). The types not asked
// for have no file, and fill() skips them.
bool TesselWriter::writeFile(const WordGraph& graph, const std::string& outputName, OutputType type) {
  GraphPairs source(graph);
  UnitFiles files(outputName, {type}, printBom);
  files.fill(source, std::nullopt);
  return files.complete(type);
}
