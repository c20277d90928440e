#include "tessel/engine/TesselWriter.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

#include "exceptions/Assert.h"
#include "log/Log.h"
#include "platform/FailureReason.h"
#include "tessel/engine/FrequencyFilters.h"
#include "tessel/engine/StatisticsFiles.h"
#include "tessel/engine/WordPairFiles.h"
#include "utils/PajekWriter.h"
#include "utils/StreamFunc.h"

namespace {

struct OutputFile {
  const char* ending;
  const char* progress;
  const char* failure;
};

// Indexed by OutputType.
const OutputFile kOutputFiles[] = {
    {".wrd", "Writing word frequency list by word.", "WRD file was not written correctly."},
    {".wtg", "Writing word frequency list by word tag.", "WTG file was not written correctly."},
    {".pr", "Writing word pair frequency list by words.", "PR file was not written correctly."},
    {".ptg", "Writing word pair frequency list by word tag.", "PTG file was not written correctly."},
    {".net", "Writing output in Pajek format.", "Pajek file was not written correctly."},
    {".stw.csv", "Writing word statistics file.", "STW file was not written correctly."},
    {".stp.csv", "Writing pair statistics file.", "STP file was not written correctly."},
};

const char* const kMatrixFailure = "Matrix file was not written correctly.";

// For a WordGraph and a WordNetwork alike: their property maps are found by
// argument-dependent lookup.
template <class Graph>
void writeContent(const Graph& graph, std::ostream& out, OutputType type) {
  auto words = get(&WordVertex::word, graph);
  auto frequencies = get(&WordVertex::frequency, graph);
  auto weights = get(&WordEdge::frequency, graph);
  switch (type) {
    case WRD:
      writeWordsByWord(graph, out, words, frequencies);
      break;
    case WTG:
      writeWordsByTag(graph, out, words, frequencies);
      break;
    case PR:
      writePairsByWords(graph, out, words, weights);
      break;
    case PTG:
      writePairsByTags(graph, out, weights);
      break;
    case PAJEK:
      writePajek(graph, out, words, weights);
      break;
    case STW:
      writeWordStatistics(graph, out, frequencies, words);
      break;
    case STP:
      writePairStatistics(graph, out, frequencies, words, weights);
      break;
  }
}

}  // namespace

TesselWriter::TesselWriter(std::string baseName, bool printBom)
    : outputPajek(false),
      outputStatistics(false),
      matrixEnabled(false),
      minWordFreq(0),
      minPairFreq(0.0),
      printBom(printBom),
      baseName(std::move(baseName)),
      matrixFailureLogged(false) {}

// A writer that ends before finish() leaves the matrix file as it was before
// the run: its rows so far are not the whole matrix.
TesselWriter::~TesselWriter() { matrixWriter.reset(); }

void TesselWriter::finish() {
  if (!matrixFile.is_open()) return;
  matrixWriter.reset();
  matrixFile.close();
  checkMatrix();
}

void TesselWriter::setOutputs(bool outputPajek, bool outputStatistics) {
  this->outputPajek = outputPajek;
  this->outputStatistics = outputStatistics;
}

void TesselWriter::setMinimums(int minWordFreq, double minPairFreq) {
  this->minWordFreq = minWordFreq;
  this->minPairFreq = minPairFreq;
}

void TesselWriter::enableMatrix(bool enable, const std::vector<std::string>& words) {
  if (enable && matrixFile.is_open()) {
    throw std::domain_error("Matrix output may not be reenabled.");
  }
  matrixEnabled = enable;
  matrixWords = words;
}

void TesselWriter::openMatrix() {
  const std::string fileName = matrixFileName(baseName);
  matrixFile.clear();
  matrixFile.open(fileName, std::ios::out | std::ios::trunc);
  if (!matrixFile.good()) {
    if (matrixFile.is_open()) {
      matrixFile.close();
    }
    const int reason = matrixFile.error();
    matrixFile.clear();
    // The next unit tries again.
    CORVANE_LOG(LOG_ERROR, platform::withReason("Failed to open file for writing matrix : " + fileName, reason));
    return;
  }
  if (printBom) {
    writeBOM(matrixFile);
  }
  matrixWriter.reset(new MatrixWriter(matrixFile, matrixWords));
  checkMatrix();
}

// A matrix that stopped being written is reported once, like any other file.
void TesselWriter::checkMatrix() {
  if (!matrixFailureLogged && matrixFile.fail()) {
    matrixFailureLogged = true;
    CORVANE_LOG(LOG_ERROR, platform::withReason(kMatrixFailure, matrixFile.error()));
  }
}

void TesselWriter::write(const WordGraph& graph, const std::string& suffix) { writeUnit(graph, suffix); }

void TesselWriter::write(const WordNetwork& network, const std::string& suffix) { writeUnit(network, suffix); }

template <class Graph>
void TesselWriter::writeUnit(const Graph& graph, const std::string& suffix) {
  if (matrixEnabled && !matrixWriter) {
    openMatrix();
  }

  const std::string outputName = unitName(baseName, suffix);
  const std::string rowName = suffix.empty() ? "ALL" : suffix;

  const Graph written = filterGraph(graph);
  writeFile(written, outputName, WTG);
  writeFile(written, outputName, WRD);
  writeFile(written, outputName, PTG);
  writeFile(written, outputName, PR);
  if (outputPajek) {
    writeFile(written, outputName, PAJEK);
  }
  if (matrixEnabled && matrixWriter) {
    matrixWriter->writeRow(graph, rowName, get(&WordVertex::frequency, graph), get(&WordVertex::word, graph));
    checkMatrix();
  }
  if (outputStatistics) {
    writeFile(written, outputName, STW);
    writeFile(written, outputName, STP);
  }
}

std::string TesselWriter::unitName(const std::string& baseName, const std::string& suffix) {
  return suffix.empty() ? baseName : baseName + "_" + suffix;
}

std::vector<std::string> TesselWriter::unitFileNames(const std::string& unitName, bool outputPajek,
                                                 bool outputStatistics) {
  std::vector<OutputType> types = {WTG, WRD, PTG, PR};
  if (outputPajek) types.push_back(PAJEK);
  if (outputStatistics) types.insert(types.end(), {STW, STP});
  std::vector<std::string> files;
  for (OutputType type : types) files.push_back(unitName + kOutputFiles[type].ending);
  return files;
}

std::string TesselWriter::matrixFileName(const std::string& baseName) { return baseName + ".wrd.csv"; }

WordGraph TesselWriter::filterGraph(const WordGraph& graph) const {
  const VertexFrequencyFilter keepWord(minWordFreq, graph);
  const EdgeFrequencyFilter keepPair(minPairFreq, graph);
  const WordVertexId dropped = std::numeric_limits<WordVertexId>::max();

  WordGraph written;
  std::vector<WordVertexId> newNumber(boost::num_vertices(graph), dropped);
  WordGraph::vertex_iterator vertex, vertexEnd;
  for (boost::tie(vertex, vertexEnd) = boost::vertices(graph); vertex != vertexEnd; ++vertex) {
    if (keepWord(*vertex)) {
      newNumber[*vertex] = boost::add_vertex(graph[*vertex], written);
    }
  }
  corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
    WordVertexId source = newNumber[boost::source(edge, graph)];
    WordVertexId target = newNumber[boost::target(edge, graph)];
    if (source != dropped && target != dropped && keepPair(edge)) {
      boost::add_edge(source, target, graph[edge], written);
    }
  });
  return written;
}

WordNetwork TesselWriter::filterGraph(const WordNetwork& network) const {
  const std::uint32_t dropped = std::numeric_limits<std::uint32_t>::max();
  WordNetwork written;
  std::vector<std::uint32_t> newNumber(network.vertexCount(), dropped);
  for (std::size_t vertex = 0; vertex < network.vertexCount(); ++vertex) {
    if (network.vertices[vertex].frequency >= minWordFreq) {
      newNumber[vertex] = static_cast<std::uint32_t>(written.vertices.size());
      written.vertices.push_back(network.vertices[vertex]);
    }
  }
  written.firstPair.assign(written.vertexCount() + 1, 0);
  for (std::size_t source = 0; source < network.vertexCount(); ++source) {
    if (newNumber[source] == dropped) continue;
    for (std::size_t pair = network.firstPair[source]; pair < network.firstPair[source + 1]; ++pair) {
      const std::uint32_t target = newNumber[network.targets[pair]];
      // A weight that is not a number fails the comparison and is dropped.
      if (target != dropped && network.weights[pair] >= minPairFreq) {
        written.targets.push_back(target);
        written.weights.push_back(network.weights[pair]);
      }
    }
    written.firstPair[newNumber[source] + 1] = written.targets.size();
  }
  return written;
}

bool TesselWriter::writeFile(const WordGraph& graph, const std::string& outputName, OutputType type) {
  return writeFileOf(graph, outputName, type);
}

bool TesselWriter::writeFile(const WordNetwork& network, const std::string& outputName, OutputType type) {
  return writeFileOf(network, outputName, type);
}

template <class Graph>
bool TesselWriter::writeFileOf(const Graph& graph, const std::string& outputName, OutputType type) {
  CORVANE_ASSERT(type >= WRD && type <= STP);
  const OutputFile& output = kOutputFiles[type];
  CORVANE_LOG(LOG_PROGRESS, output.progress);

  bool written = false;
  platform::TextOutputFile file(outputName + output.ending, std::ios::out | std::ios::trunc);
  if (!file.fail()) {
    if (printBom) {
      writeBOM(file);
    }
    writeContent(graph, file, type);
    file.close();
    written = !file.fail();
  }
  if (!written) {
    CORVANE_LOG(LOG_ERROR, platform::withReason(output.failure, file.error()));
  }
  return written;
}
