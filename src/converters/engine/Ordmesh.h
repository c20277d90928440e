// Cuts the neighbourhood of focal words out of a pair network: the focal words,
// every word within a number of steps of them (links followed in either
// direction) and every link among those words, written as a Pajek network.
#ifndef CORVANE_CONVERTERS_ENGINE_ORDMESH_H
#define CORVANE_CONVERTERS_ENGINE_ORDMESH_H

#include <set>
#include <string>

#include <boost/dynamic_bitset.hpp>

#include "converters/engine/PairGraph.h"
#include "platform/WritePlan.h"

class Ordmesh {
 public:
  // std::invalid_argument "Step count must be non-negative." or "Focal words
  // list must be non-empty." when the settings cannot describe an extract.
  Ordmesh(int stepCount, std::set<std::string> focalWords);

  // Reads the pair file, extracts, writes the Pajek file (with a byte-order
  // mark when the input has one). False after a logged error; never throws.
  // The output is opened only once the input has been read, and never when
  // it would overwrite the input or a file of `runFiles` (what the caller's
  // run reads, keeps open or has written besides this input).
  bool run(std::string inputPath, std::string outputPath,
           const platform::WritePlan& runFiles = platform::WritePlan());

  // Every vertex named by a focal word, in vertex order.
  std::set<PairVertexId> findFocalVertices(const PairGraph& network) const;

  // Marks in `selected` the focal vertices and every vertex at most
  // `steps` links from one of them, links followed in both directions.
  void grow(const PairGraph& network, const std::set<PairVertexId>& focalVertices, int steps,
            boost::dynamic_bitset<>& selected) const;

  // Fills the empty `extract` with the neighbourhood's vertices in network
  // order and every edge among them, by source and then target.
  void extract(const PairGraph& network, PairGraph& extract) const;

 private:
  bool readNetwork(std::istream& in, const std::string& inputPath, PairGraph& network) const;
  bool writeExtract(const PairGraph& extract, const std::string& outputPath, bool withBom) const;

  int stepCount;
  std::set<std::string> focalWords;
};

#endif
