// The Pajek readers: the line-bound record reader, the table passes of
// OrdmeshExport and the converters, and the z-test programs' network reader.
// Beyond crashes it checks that no line reaches into another: cut the text
// at any line end (CR LF, LF or a CR alone), and the records of the whole are the records of the first
// part followed by those of the second, the second read in the section the
// first part ended in. The same holds for both tables. A section the readers
// refuse is refused by all three, in the part that holds it, with the line it
// has in the whole; so is a network whose first section is not its
// vertices, and a vertex number given twice within one part. One given in
// the first part and again in the second is refused in the whole only, its
// records those of the parts up to the second line. This holds for each
// reader's vertex numbering: the line reader's plain one, the tables' and
// the z-test reader's. Every message is printable ASCII, every frequency the
// z-test reader keeps is a number from 0 up, and a node table names each
// vertex once, by an id without punctuation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PajekRecords.h"
#include "converters/tables/NetworkTables.h"
#include "devscore/engine/ListReaders.h"
#include "exceptions/IoErrors.h"
#include "utils/ByteClass.h"

namespace {

using corvane_test::PajekRecords;
using corvane_test::readPajekRecords;

struct Tables {
  std::string nodes;
  std::string links;
  std::string refused;
};

Tables tables(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream nodes;
  std::ostringstream links;
  std::string refused;
  try {
    writePajekTables(in, &nodes, &links);
  } catch (const parsing_error& error) {
    refused = error.what();
  }
  return {nodes.str(), links.str(), refused};
}

const char kWhitespace[] = "\t\n\v\f\r ";

// The first field of a line, ASCII letters lower-cased.
std::string lowerFirstField(const std::string& line) {
  const std::size_t start = line.find_first_not_of(kWhitespace);
  if (start == std::string::npos) return std::string();
  std::string field = line.substr(start, line.find_first_of(kWhitespace, start) - start);
  for (char& c : field) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return field;
}

// The refusal message with every line it names `added` lines later and
// `removed` lines earlier; empty stays empty.
std::string shiftLine(const std::string& refused, std::size_t added, std::size_t removed) {
  const std::string before = " in line ";
  std::string shifted;
  std::size_t from = 0;
  for (std::size_t at = refused.find(before); at != std::string::npos; at = refused.find(before, from)) {
    const std::size_t digits = at + before.size();
    std::size_t end = digits;
    while (end < refused.size() && refused[end] >= '0' && refused[end] <= '9') ++end;
    shifted += refused.substr(from, digits - from);
    if (end == digits) {
      from = digits;
      continue;
    }
    shifted += std::to_string(std::stoul(refused.substr(digits, end - digits)) + added - removed);
    from = end;
  }
  return shifted + refused.substr(from);
}

// The two lines of a refused vertex number given twice; false for any other
// refusal. The number is shown without blanks, so the lines are the last
// two numbers of the message.
bool twiceGivenLines(const std::string& refused, std::size_t& first, std::size_t& second) {
  const std::string tail = " and in line ";
  const std::string head = ", in line ";
  if (refused.compare(0, 7, "Vertex ") != 0) return false;
  const std::size_t secondAt = refused.rfind(tail);
  const std::size_t firstAt = refused.rfind(head, secondAt);
  if (secondAt == std::string::npos || firstAt == std::string::npos) return false;
  first = std::stoul(refused.substr(firstAt + head.size(), secondAt - firstAt - head.size()));
  second = std::stoul(refused.substr(secondAt + tail.size()));
  return true;
}

// Whether a refusal names the text's encoding: the first bytes decide it,
// and the cut parts start with the header rewritten.
bool refusesEncoding(const std::string& refused) { return refused.compare(0, 15, "The file is in ") == 0; }

template <class T>
bool startsWith(const std::vector<T>& whole, const std::vector<T>& start) {
  return start.size() <= whole.size() && std::equal(start.begin(), start.end(), whole.begin());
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

// Where the line that starts at `pos` ends, its line end included: a line
// ends at CR LF, LF or a CR alone, as the readers end it; npos when the text
// ends first.
std::size_t afterLineEnd(const std::string& text, std::size_t pos) {
  const std::size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string::npos) return end;
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
  return end + 1;
}

// The positions just after every line end of `text`.
std::vector<std::size_t> lineStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = afterLineEnd(text, 0); pos != std::string::npos; pos = afterLineEnd(text, pos)) {
    starts.push_back(pos);
  }
  return starts;
}

// `lines`, each of its line ends written as LF.
std::string withLfEnds(const std::string& lines) {
  std::string result;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t next = afterLineEnd(lines, start);
    const std::size_t end = next == std::string::npos ? lines.size() : next;
    result += lines.substr(start, lines.find_first_of("\r\n", start) - start);
    if (next != std::string::npos) result += '\n';
    start = end;
  }
  return result;
}

// Whether a line of `part` opens a section: its first field starts with '*'.
bool hasSectionLine(const std::string& part) {
  std::size_t start = 0;
  while (start < part.size()) {
    const std::size_t next = afterLineEnd(part, start);
    const std::size_t end = next == std::string::npos ? part.size() : next;
    if (lowerFirstField(part.substr(start, end - start)).compare(0, 1, "*") == 0) return true;
    start = end;
  }
  return false;
}

template <class T>
std::vector<T> joined(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The records and refusals of `text` read with `numbering`, and, when
// `withTables`, the tables' passes, which read with theirs: the records of
// the whole are those of the text cut at the line `cutChoice` picks.
void checkParts(const std::string& text, unsigned cutChoice, corvane::VertexNumbering numbering, bool withTables) {
  const PajekRecords whole = readPajekRecords(text, true, '\t', numbering);
  const Tables wholeTables = withTables ? tables(text) : Tables();
  if (withTables) FUZZ_CHECK(wholeTables.refused == whole.refused, "refusal of the tables: " + fuzz::show(text));
  for (const char byte : whole.refused) {
    FUZZ_CHECK(byte >= 0x20 && byte < 0x7F, "a message byte out of printable ASCII: " + fuzz::show(text));
  }
  if (refusesEncoding(whole.refused)) return;

  // The header: the first line, and the one after it when the first is a
  // "*Network" line. Cut after one of the line ends that follow it.
  // A byte-order mark before it is no part of its first keyword.
  std::size_t headerEnd = afterLineEnd(text, 0);
  const std::size_t keywordStart = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (headerEnd != std::string::npos && headerEnd > keywordStart &&
      lowerFirstField(text.substr(keywordStart, headerEnd - keywordStart)) == "*network") {
    headerEnd = afterLineEnd(text, headerEnd);
  }
  if (headerEnd == std::string::npos) return;
  std::vector<std::size_t> cuts;
  for (std::size_t pos : lineStarts(text)) {
    if (pos > headerEnd && pos < text.size()) cuts.push_back(pos);
  }
  cuts.push_back(text.size());
  const std::size_t cut = cuts[cutChoice % cuts.size()];
  // The parts are read after the header, whose lines end in LF there: a CR
  // alone would join the LF after it into one line end.
  const std::string header = withLfEnds(text.substr(0, headerEnd));
  const std::string firstPart = text.substr(headerEnd, cut - headerEnd);
  const std::string secondPart = text.substr(cut);
  const PajekRecords first = readPajekRecords(header + firstPart, true, '\t', numbering);
  const Tables firstTables = withTables ? tables(header + firstPart) : Tables();
  // A header shorter than the encoding's probe, its line ends rewritten, can
  // start the parts with other bytes than the whole.
  if (refusesEncoding(first.refused)) return;

  // The first part is the start of the whole: a refusal there is the whole's.
  if (!first.refused.empty()) {
    FUZZ_CHECK(whole.refused == first.refused, "refused in the first part: " + fuzz::show(text));
    FUZZ_CHECK(whole.vertices == first.vertices && whole.arcs == first.arcs,
               "records up to a refusal: " + fuzz::show(text));
    if (withTables) {
      FUZZ_CHECK(firstTables.refused == first.refused, "tables refused in the first part: " + fuzz::show(text));
    }
    return;
  }

  // Not refused, a section line of the first part opened the arcs.
  const bool inArcs = hasSectionLine(firstPart);
  const std::string secondStart = inArcs ? header + "*Arcs\n" : header;
  const PajekRecords second = readPajekRecords(secondStart + secondPart, true, '\t', numbering);
  const Tables secondTables = withTables ? tables(secondStart + secondPart) : Tables();
  if (refusesEncoding(second.refused)) return;
  const std::size_t firstPartLines = lineStarts(firstPart).size();
  // A vertex number of the first part given again in the second: the whole
  // holds the records of the parts up to the line that gives it again.
  std::size_t givenFirst = 0;
  std::size_t givenAgain = 0;
  const std::size_t cutLine = lineStarts(header).size() + firstPartLines;
  if (twiceGivenLines(whole.refused, givenFirst, givenAgain) && givenFirst <= cutLine && givenAgain > cutLine) {
    FUZZ_CHECK(!inArcs && whole.arcs.empty(), "a vertex given twice after the arcs began: " + fuzz::show(text));
    FUZZ_CHECK(startsWith(joined(first.vertices, second.vertices), whole.vertices),
               "vertices up to one given twice: " + fuzz::show(text));
    FUZZ_CHECK(whole.vertices.size() >= first.vertices.size(), "vertices of the first part: " + fuzz::show(text));
    return;
  }
  // The second part's own lines come after its header and the "*Arcs" line
  // put before them; in the whole, after the header and the first part.
  const std::string secondRefused = shiftLine(second.refused, firstPartLines, inArcs ? 1 : 0);
  FUZZ_CHECK(whole.refused == secondRefused, "refused in the second part: " + fuzz::show(text));
  if (withTables) {
    FUZZ_CHECK(secondTables.refused == second.refused, "tables refused in the second part: " + fuzz::show(text));
  }

  FUZZ_CHECK(whole.vertices == joined(first.vertices, second.vertices), "vertices: " + fuzz::show(text));
  FUZZ_CHECK(whole.arcs == joined(first.arcs, second.arcs), "arcs: " + fuzz::show(text));
  if (!whole.refused.empty() || !withTables) return;
  FUZZ_CHECK(wholeTables.nodes == firstTables.nodes + body(secondTables.nodes), "nodes: " + fuzz::show(text));
  FUZZ_CHECK(wholeTables.links == firstTables.links + body(secondTables.links), "links: " + fuzz::show(text));
}

// A node table names each vertex once, by an id without punctuation: no two
// records share one, and none is another's digits with leading zeros.
void checkNodeIds(const std::string& text) {
  const Tables whole = tables(text);
  if (!whole.refused.empty()) return;
  std::vector<std::string> keys;
  const std::string records = body(whole.nodes);
  for (std::size_t start = 0; start < records.size();) {
    const std::size_t end = records.find('\n', start);
    std::string id = records.substr(start, records.find(',', start) - start);
    for (const char c : id) FUZZ_CHECK(!corvane::isPunctByte(c), "punctuation in a node id: " + fuzz::show(text));
    if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos) {
      id.erase(0, std::min(id.find_first_not_of('0'), id.size() - 1));
    }
    keys.push_back(id);
    start = end == std::string::npos ? records.size() : end + 1;
  }
  std::sort(keys.begin(), keys.end());
  FUZZ_CHECK(std::adjacent_find(keys.begin(), keys.end()) == keys.end(), "two nodes of one id: " + fuzz::show(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned cutChoice = input.byte();
  const std::string text = input.rest();

  FrequencyLists stats(2);
  std::istringstream in(text);
  bool listRefused = false;
  try {
    readPajekNetwork(in, stats, 0);
  } catch (const parsing_error&) {
    listRefused = true;
  }
  for (const std::string& key : stats.getKeys()) {
    FUZZ_CHECK(stats.getFrequency(key, 0) >= 0, fuzz::show(key));
  }
  const PajekRecords listRecords = readPajekRecords(text, true, '\t', &pajekListVertex);
  FUZZ_CHECK(listRefused == !listRecords.refused.empty(), "refusal of the z-test reader: " + fuzz::show(text));

  checkParts(text, cutChoice, &corvane::VertexNumber::digitsByValue, false);
  checkParts(text, cutChoice, &pajekTableVertex, true);
  checkParts(text, cutChoice, &pajekListVertex, false);
  checkNodeIds(text);
  return 0;
}
