// The network converters' readers: the pair-file reader and the table passes
// over word-tag, pair and Pajek files. Beyond crashes it checks: a pair file
// read without error has one edge per distinct pair with a weight from 0 up;
// a three-column table holds one record per three tokens after the header.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "converters/engine/PairGraph.h"
#include "converters/engine/PrReader.h"
#include "converters/tables/NetworkTables.h"
#include "exceptions/IoErrors.h"
#include "streamfilters/InputFormatException.h"

namespace {

std::size_t lineCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

std::size_t tokensAfterFirstLine(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::size_t count = 0;
  std::string token;
  while (in >> token) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned which = input.below(4);
  const std::string text = input.rest();
  std::istringstream in(text);
  std::ostringstream out;
  switch (which) {
    case 0: {
      PairGraph graph;
      try {
        readPr(in, graph, boost::get(&PairVertex::name, graph), boost::get(&PairEdge::weight, graph));
      } catch (const InputFormatException& e) {
        FUZZ_CHECK(e.getErrorCount() > 0, fuzz::show(text));
        break;
      }
      std::set<std::pair<std::size_t, std::size_t>> pairs;
      boost::graph_traits<PairGraph>::edge_iterator edge, edgeEnd;
      for (boost::tie(edge, edgeEnd) = boost::edges(graph); edge != edgeEnd; ++edge) {
        FUZZ_CHECK(graph[*edge].weight >= 0, fuzz::show(text));
        FUZZ_CHECK(pairs.insert({boost::source(*edge, graph), boost::target(*edge, graph)}).second,
                   "pair twice: " + fuzz::show(text));
      }
      std::set<std::string> names;
      for (std::size_t v = 0; v < boost::num_vertices(graph); ++v) {
        FUZZ_CHECK(names.insert(graph[v].name).second, "word twice: " + fuzz::show(graph[v].name));
      }
      break;
    }
    case 1:
      writeThreeColumnTable(in, out);
      FUZZ_CHECK(lineCount(out.str()) == 2 + tokensAfterFirstLine(text) / 3,
                 "input: " + fuzz::show(text) + "\ntable: " + fuzz::show(out.str()));
      break;
    case 2:
      writeWordTagTable(in, out);
      break;
    default: {
      std::ostringstream links;
      try {
        writePajekTables(in, &out, &links);
      } catch (const parsing_error&) {
        // A section the reader refuses, which its callers report.
      }
      break;
    }
  }
  return 0;
}
