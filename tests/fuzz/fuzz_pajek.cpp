// The Pajek readers: the line-bound record reader, the table passes of
// OrdmeshExport and the converters, and the z-test programs' network reader.
// Beyond crashes it checks that no line reaches into another: cut the text
// at any line end, and the records of the whole are the records of the first
// part followed by those of the second, the second read in the section the
// first part ended in. The same holds for both tables. Every frequency the
// z-test reader keeps is a number from 0 up.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PajekRecords.h"
#include "converters/tables/NetworkTables.h"
#include "devscore/engine/ListReaders.h"

namespace {

using corvane_test::PajekRecords;
using corvane_test::readPajekRecords;

struct Tables {
  std::string nodes;
  std::string links;
};

Tables tables(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream nodes;
  std::ostringstream links;
  writePajekTables(in, &nodes, &links);
  return {nodes.str(), links.str()};
}

// The records of a table without its two header lines.
std::string body(const std::string& table) {
  std::size_t start = 0;
  for (int line = 0; line < 2 && start != std::string::npos; ++line) {
    start = table.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  return start == std::string::npos ? std::string() : table.substr(start);
}

// Whether a line of `part` opens a section: its first field starts with '*'.
bool hasSectionLine(const std::string& part) {
  std::istringstream lines(part);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t first = line.find_first_not_of("\t\n\v\f\r ");
    if (first != std::string::npos && line[first] == '*') return true;
  }
  return false;
}

template <class T>
std::vector<T> joined(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned cutChoice = input.byte();
  const std::string text = input.rest();

  FrequencyLists stats(2);
  std::istringstream in(text);
  readPajekNetwork(in, stats, 0);
  for (const std::string& key : stats.getKeys()) {
    FUZZ_CHECK(stats.getFrequency(key, 0) >= 0, fuzz::show(key));
  }

  // Cut after one of the line ends that follow the header line.
  const std::size_t headerEnd = text.find('\n');
  if (headerEnd == std::string::npos) return 0;
  std::vector<std::size_t> cuts;
  for (std::size_t pos = headerEnd + 1; pos < text.size(); ++pos) {
    if (text[pos - 1] == '\n') cuts.push_back(pos);
  }
  cuts.push_back(text.size());
  const std::size_t cut = cuts[cutChoice % cuts.size()];
  const std::string header = text.substr(0, headerEnd + 1);
  const std::string firstPart = text.substr(headerEnd + 1, cut - headerEnd - 1);
  const std::string secondPart = text.substr(cut);
  const std::string secondStart = hasSectionLine(firstPart) ? header + "*\n" : header;

  const PajekRecords whole = readPajekRecords(text);
  const PajekRecords first = readPajekRecords(header + firstPart);
  const PajekRecords second = readPajekRecords(secondStart + secondPart);
  FUZZ_CHECK(whole.vertices == joined(first.vertices, second.vertices), "vertices: " + fuzz::show(text));
  FUZZ_CHECK(whole.arcs == joined(first.arcs, second.arcs), "arcs: " + fuzz::show(text));

  const Tables wholeTables = tables(text);
  const Tables firstTables = tables(header + firstPart);
  const Tables secondTables = tables(secondStart + secondPart);
  FUZZ_CHECK(wholeTables.nodes == firstTables.nodes + body(secondTables.nodes), "nodes: " + fuzz::show(text));
  FUZZ_CHECK(wholeTables.links == firstTables.links + body(secondTables.links), "links: " + fuzz::show(text));
  return 0;
}
