#include "utils/PajekReader.h"

#include <streambuf>
#include <string>

#include "exceptions/IoErrors.h"
#include "utils/ByteClass.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace corvane {

namespace {

// The first field of a line, empty for a line of blanks.
std::string firstFieldOf(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && isSpaceByte(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !isSpaceByte(line[end])) ++end;
  return line.substr(start, end - start);
}

// Arcs and edges have lines of one shape (source, target, weight); an edge is
// read in the direction its line gives.
bool opensArcs(const std::string& keyword) { return keyword == "*arcs" || keyword == "*edges"; }

[[noreturn]] void refuseNoNetwork() {
  BOOST_THROW_EXCEPTION(parsing_error("No Pajek network: the file has no *Vertices line"));
}

[[noreturn]] void refuseSection(const std::string& firstField, std::size_t lineNumber, const char* readHere) {
  const std::string section = firstField.empty() ? std::string() : firstField + " ";
  BOOST_THROW_EXCEPTION(parsing_error("Unsupported Pajek section " + section + "in line " + std::to_string(lineNumber) +
                                      " (" + readHere + ")"));
}

}  // namespace

PajekReader::PajekReader(std::istream& in) : in(in), lineNumber(0), inArcs(false) {
  // A reader of the file's bytes as they are (OrdmeshExport) meets the mark
  // of a network Tessel or Ordmesh wrote before its first keyword.
  readBOM(in);
  // Without a "*Vertices" line the file holds no network, not an empty one.
  if (!readLine()) refuseNoNetwork();
  std::string keyword = toLowerCaseCpy(firstFieldOf(line));
  if (keyword == "*network") {
    if (!readLine()) refuseNoNetwork();
    keyword = toLowerCaseCpy(firstFieldOf(line));
  }
  // Whatever else comes first ("*Matrix", an arc, a blank line) would be
  // dropped as the vertices line, and its rows read as vertices.
  if (keyword != "*vertices") refuseSection(firstFieldOf(line), lineNumber, "a network starts with *Vertices");
}

bool PajekReader::nextVertex(std::string& number, std::string& label) {
  if (inArcs) return false;
  std::string* const fields[] = {&number, &label};
  if (!nextLine(fields, 2)) {
    inArcs = true;  // nothing is left for the arcs either
    return false;
  }
  if (isSectionLine(number)) {
    inArcs = true;
    return false;
  }
  return true;
}

bool PajekReader::nextArc(std::string& source, std::string& target, std::string& weight) {
  // A caller that wants only the arcs still reads past the vertices.
  while (nextVertex(source, target)) {
  }
  std::string* const fields[] = {&source, &target, &weight};
  while (nextLine(fields, 3)) {
    if (!isSectionLine(source)) return true;
  }
  return false;
}

bool PajekReader::readLine() {
  line.clear();
  std::streambuf& bytes = *in.rdbuf();
  using traits = std::char_traits<char>;
  traits::int_type c = bytes.sbumpc();
  if (traits::eq_int_type(c, traits::eof())) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  while (!traits::eq_int_type(c, traits::eof())) {
    if (c == '\n') break;
    if (c == '\r') {
      if (bytes.sgetc() == '\n') bytes.sbumpc();
      break;
    }
    line.push_back(traits::to_char_type(c));
    c = bytes.sbumpc();
  }
  ++lineNumber;
  return true;
}

bool PajekReader::nextLine(std::string* const* fields, std::size_t count) {
  while (readLine()) {
    std::size_t found = 0;
    std::size_t pos = 0;
    const std::size_t end = line.size();
    while (found < count) {
      while (pos < end && isSpaceByte(line[pos])) ++pos;
      if (pos == end) break;
      const std::size_t start = pos;
      while (pos < end && !isSpaceByte(line[pos])) ++pos;
      fields[found++]->assign(line, start, pos - start);
    }
    if (found == 0) continue;
    for (std::size_t i = found; i < count; ++i) fields[i]->clear();
    return true;
  }
  for (std::size_t i = 0; i < count; ++i) fields[i]->clear();
  return false;
}

bool PajekReader::isSectionLine(const std::string& firstField) const {
  if (firstField.empty() || firstField[0] != '*') return false;
  if (opensArcs(toLowerCaseCpy(firstField))) return true;
  // "*Arcslist" and "*Edgeslist" lines name a source and all its targets,
  // "*Matrix" rows hold a weight per target: read as arcs, either would give
  // links that are not in the network.
  refuseSection(firstField, lineNumber, "only *Vertices, *Arcs and *Edges are read");
}

}  // namespace corvane
