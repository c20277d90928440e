// Relaymap's network reader on any word-tag and pair-tag text. Beyond crashes
// it checks: a text it refuses is refused with the line of the record it
// could not read; in a network it reads, neighbours are listed ascending;
// every out-link has its in-link with the same weight, which the weight
// lookup gives too; every word is found again at a vertex of that word; the
// most central word of a small network is one of its vertices or none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "exceptions/IoErrors.h"
#include "relaymap/engine/RelaymapGraph.h"

namespace {

bool sameWeight(double a, double b) { return a == b || (a != a && b != b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const int mode = static_cast<int>(input.below(3));
  const std::string wtgText = input.until(0);
  const std::string ptgText = input.rest();
  std::istringstream wtg(wtgText);
  std::istringstream ptg(ptgText);
  std::ostringstream problems;
  std::unique_ptr<const RelaymapGraph> read;
  try {
    read.reset(new RelaymapGraph(wtg, ptg, mode, problems));
  } catch (const read_error& e) {
    FUZZ_CHECK(std::string(e.what()).find(" line ") != std::string::npos, e.what());
    return 0;
  }
  const RelaymapGraph& graph = *read;

  const int count = graph.vertexCount();
  for (int v = 0; v < count; ++v) {
    int previous = -1;
    for (const RelaymapGraph::Edge& edge : graph.outEdges(v)) {
      FUZZ_CHECK(edge.neighbour > previous && edge.neighbour < count, "out-links of " + std::to_string(v));
      previous = edge.neighbour;
      bool mirrored = false;
      for (const RelaymapGraph::Edge& back : graph.inEdges(edge.neighbour)) {
        if (back.neighbour == v) mirrored = sameWeight(back.weight, edge.weight);
      }
      FUZZ_CHECK(mirrored, "no in-link for " + std::to_string(v) + ">" + std::to_string(edge.neighbour));
      FUZZ_CHECK(sameWeight(graph.edgeWeight(v, edge.neighbour), edge.weight), "edge weight lookup");
    }
    previous = -1;
    for (const RelaymapGraph::Edge& edge : graph.inEdges(v)) {
      FUZZ_CHECK(edge.neighbour > previous && edge.neighbour < count, "in-links of " + std::to_string(v));
      previous = edge.neighbour;
    }
    // A word listed twice (under two ids) is found at one of its vertices.
    const int found = graph.indexOf(graph.word(v));
    FUZZ_CHECK(found >= 0 && found < count && graph.word(found) == graph.word(v), "word of " + std::to_string(v));
  }
  if (count > 0 && count <= 40) {
    const int central = graph.mostCentral();
    FUZZ_CHECK(central >= -1 && central < count, std::to_string(central));  // -1: none stands out
  }
  return 0;
}
