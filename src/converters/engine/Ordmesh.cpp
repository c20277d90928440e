/*
 * Cuts the surroundings of the focal words out of a pair network and writes them as a Pajek file.
 * The run method checks the output path, reads the pairs, calls extract and passes the result to
 * writeExtract. In extract, grow marks the vertices within stepCount links of a focal word, and
 * the marked part is then copied to a new graph. The output is opened only after the input was
 * read and cut, so a failed read leaves an existing file untouched.
 */
#include "converters/engine/Ordmesh.h"

#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "converters/engine/OutputPaths.h"
#include "converters/engine/PrReader.h"
#include "exceptions/Assert.h"
#include "log/Log.h"
#include "platform/FileIdentity.h"
#include "platform/FailureReason.h"
#include "platform/RunFiles.h"
#include "platform/TextOutputFile.h"
#include "streamfilters/InputFormatException.h"
#include "text/EngineErrors.h"
#include "utils/PajekWriter.h"
#include "utils/StreamFunc.h"

Ordmesh::Ordmesh(int stepCount, std::set<std::string> focalWords)
    : stepCount(stepCount), focalWords(std::move(focalWords)) {
  // The parameters hide the members of the same name, and the focalWords parameter has been moved
  // from, so both checks must go through this. Zero steps are allowed and keep just the focal
  // words and the links among them.
  if (this->stepCount < 0) throw std::invalid_argument("Step count must be non-negative.");
  if (this->focalWords.empty()) throw std::invalid_argument("Focal words list must be non-empty.");
}

bool Ordmesh::run(std::string inputPath, std::string outputPath, const platform::WritePlan& runFiles) {
  CORVANE_ASSERT(focalWords.size() > 0);
  CORVANE_ASSERT(stepCount >= 0);
  try {
    CORVANE_LOG(LOG_CONFIG, "Input PR file: " << inputPath);
    std::string words;
    for (const std::string& word : focalWords) {
      if (!words.empty()) words += ", ";
      words += word;
    }
    CORVANE_LOG(LOG_CONFIG, "Focal words: " << words);
    CORVANE_LOG(LOG_CONFIG, "Step count: " << stepCount);
    CORVANE_LOG(LOG_CONFIG, "Output Pajek file: " << outputPath);

    // Judged before the input is opened: a refused run must not take the
    // data of a pipe, which can be read only once.
    platform::WritePlan plan = runFiles;
    plan.addInput(inputPath);
    platform::RunFiles::name(plan.runFiles({outputPath}));
    if (refusesClash(plan.clashOf(outputPath))) return false;

    std::ifstream in;
    // On some platforms a stream opens a folder and fails only at the first read. Skipping the
    // open leaves the stream closed, so a folder gets the same message as a file that cannot be
    // opened.
    if (!platform::isFolder(inputPath)) openToRead(in, inputPath, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
      CORVANE_LOG(LOG_ERROR, "Cannot open file '" << inputPath << "' to read.");
      // The output is only judged, not created: nothing is written before
      // the input was read, yet one run still names both problems.
      int reason = 0;
      if (!couldCreateFile(outputPath, reason)) {
        CORVANE_LOG(LOG_ERROR, platform::withReason("Cannot open file '" + outputPath + "' to write.", reason));
      }
      return false;
    }

    // A read that fails is not the end of the pairs.
    throwWhenBad(in);
    // Remembered so that the extract starts with a byte-order mark when the pair file did.
    const bool withBom = readBOM(in);
    PairGraph network;
    if (!readNetwork(in, inputPath, network)) return false;
    PairGraph neighbourhood;
    extract(network, neighbourhood);
    return writeExtract(neighbourhood, outputPath, withBom);
  } catch (...) {
    // Logging can itself throw, for instance when memory has run out; the inner handler keeps the
    // result at false even then.
    try {
      CORVANE_LOG(LOG_ERROR, "Failed to process " << inputPath);
      // A read that failed and memory that ran out say so.
      if (!logExpectedError(inputPath)) CORVANE_LOG(LOG_ERROR, "Unknown error occurred.");
    } catch (...) {
    }
    return false;
  }
}

// Malformed lines are logged here and give false. Other errors go on through rethrowReadFailure to
// the handler in run.
bool Ordmesh::readNetwork(std::istream& in, const std::string& inputPath, PairGraph& network) const {
  try {
    readPr(in, network);
    return true;
  } catch (const InputFormatException& errors) {
    CORVANE_LOG(LOG_ERROR, "Failed to process " << inputPath);
    // A text given as the pair file fails on nearly every line.
    logLineErrors(errors, '"');
    return false;
  } catch (...) {
    rethrowReadFailure(inputPath, "pair file");
  }
}

bool Ordmesh::writeExtract(const PairGraph& neighbourhood, const std::string& outputPath, bool withBom) const {
  platform::TextOutputFile out(outputPath);
  if (!out.good()) {
    CORVANE_LOG(LOG_ERROR, platform::withReason("Cannot open file '" + outputPath + "' to write.", out.error()));
    return false;
  }
  if (withBom) writeBOM(out);
  writePajek(neighbourhood, out, get(&PairVertex::name, neighbourhood), get(&PairEdge::weight, neighbourhood));
  out.close();
  // Tested again after closing, since buffered text may fail to reach the disk only then.
  if (!out.good()) {
    CORVANE_LOG(LOG_ERROR, platform::withReason("Cannot write file '" + outputPath + "'.", out.error()));
    return false;
  }
  return true;
}

// Names are compared exactly, case included. A focal word without a vertex adds nothing, which
// extract notices by the smaller count.
std::set<PairVertexId> Ordmesh::findFocalVertices(const PairGraph& network) const {
  std::set<PairVertexId> found;
  boost::graph_traits<PairGraph>::vertex_iterator vertex, vertexEnd;
  for (boost::tie(vertex, vertexEnd) = vertices(network); vertex != vertexEnd; ++vertex) {
    if (focalWords.count(network[*vertex].name) != 0) found.insert(*vertex);
  }
  return found;
}

// Spreads outwards ring by ring and follows links in both directions. With links a to b, c to b
// and c to d, focal word a and 2 steps, the first step reaches b, the second reaches c against the
// link's direction, and d stays out.
void Ordmesh::grow(const PairGraph& network, const std::set<PairVertexId>& focalVertices, int steps,
                   boost::dynamic_bitset<>& selected) const {
  const std::size_t vertexCount = num_vertices(network);
  // Emptied first, because resize alone would keep bits that were already set.
  selected.clear();
  selected.resize(vertexCount, false);
  // The rings are kept as lists rather than bit sets: the members of a ring
  // are visited once each, so a long chain of words costs its length, not its
  // length times the network's size.
  std::vector<PairVertexId> front;
  for (PairVertexId centralNode : focalVertices) {
    CORVANE_ASSERT(centralNode < vertexCount);
    if (!selected.test(centralNode)) front.push_back(centralNode);
    selected.set(centralNode);
  }
  std::vector<PairVertexId> next;
  auto reach = [&](PairVertexId neighbour) {
    // A vertex is marked when first reached, so it joins one ring only and cycles cannot bring it
    // back.
    if (selected.test(neighbour)) return;
    selected.set(neighbour);
    next.push_back(neighbour);
  };
  // An empty ring reaches nothing further, whatever steps are left.
  for (int step = 0; step < steps && !front.empty(); ++step) {
    // After the swap below, this list still holds the ring just visited.
    next.clear();
    for (PairVertexId vertex : front) {
      boost::graph_traits<PairGraph>::out_edge_iterator out, outEnd;
      for (boost::tie(out, outEnd) = out_edges(vertex, network); out != outEnd; ++out) {
        reach(target(*out, network));
      }
      boost::graph_traits<PairGraph>::in_edge_iterator in, inEnd;
      for (boost::tie(in, inEnd) = in_edges(vertex, network); in != inEnd; ++in) {
        reach(source(*in, network));
      }
    }
    front.swap(next);
  }
}

void Ordmesh::extract(const PairGraph& network, PairGraph& neighbourhood) const {
  const std::set<PairVertexId> focalVertices = findFocalVertices(network);
  // Not an error: the words that were found still give an extract, and if none was found the
  // extract is empty.
  if (focalVertices.size() < focalWords.size()) {
    CORVANE_LOG(LOG_WARNING, "Some focal words do not appear in the network");
  }
  boost::dynamic_bitset<> selected;
  grow(network, focalVertices, stepCount, selected);

  const std::size_t vertexCount = num_vertices(network);
  // Entries of unselected vertices stay 0, which is also a real number, so selected must be tested
  // before an entry is used.
  std::vector<PairVertexId> newNumber(vertexCount);
  for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
    if (!selected.test(vertex)) continue;
    newNumber[vertex] = add_vertex(PairVertex{network[vertex].name}, neighbourhood);
  }
  // A second pass, because a link may lead to a higher vertex whose new number must already exist.
  // Going through the out-links alone meets a link once, at its source.
  for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
    if (!selected.test(vertex)) continue;
    boost::graph_traits<PairGraph>::out_edge_iterator edge, edgeEnd;
    for (boost::tie(edge, edgeEnd) = out_edges(vertex, network); edge != edgeEnd; ++edge) {
      const PairVertexId other = target(*edge, network);
      // A link that leaves the neighbourhood is dropped, even though its source is kept.
      if (!selected.test(other)) continue;
      const bool added =
          add_edge(newNumber[vertex], newNumber[other], PairEdge{network[*edge].weight}, neighbourhood).second;
      CORVANE_ASSERT(added);
    }
  }
}
