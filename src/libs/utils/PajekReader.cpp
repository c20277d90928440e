#include "utils/PajekReader.h"

#include <cstddef>
#include <initializer_list>
#include <streambuf>
#include <string>
#include <utility>

#include "exceptions/IoErrors.h"
#include "utils/ByteClass.h"
#include "utils/LineEnds.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace corvane {

namespace {

using traits = std::char_traits<char>;

// How many bytes getEncoding looks at to name an encoding.
const std::size_t kEncodingProbe = 8;

// A field of the input as a message shows it: printable ASCII as it is, a
// backslash doubled, any other byte (controls, NUL, bytes from 80 up) as
// \xHH, and no more than kShownBytes bytes of it, so that a message can
// neither carry stray bytes to a console or log nor grow with a line.
const std::size_t kShownBytes = 40;
std::string shown(const std::string& field) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  const std::size_t size = field.size() < kShownBytes ? field.size() : kShownBytes;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<unsigned char>(field[i]);
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte > 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0x0F];
    }
  }
  if (size < field.size()) text += "...";
  return text;
}

// The family of an encoding in which no line of a network reads ("UTF-16"
// for "UTF-16LE", ...), empty for the others.
std::string unreadableFamily(const std::string& encoding) {
  for (const char* family : {"UTF-16", "UTF-32"}) {
    if (encoding.compare(0, 6, family) == 0) return family;
  }
  return std::string();
}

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
  const std::string section = firstField.empty() ? std::string() : shown(firstField) + " ";
  BOOST_THROW_EXCEPTION(parsing_error("Unsupported Pajek section " + section + "in line " + std::to_string(lineNumber) +
                                      " (" + readHere + ")"));
}

}  // namespace

VertexNumber VertexNumber::digitsByValue(const std::string& number) {
  for (const char c : number) {
    if (!isDigitByte(c)) return key(number);
  }
  std::size_t significant = 0;
  while (significant + 1 < number.size() && number[significant] == '0') ++significant;
  return key(number.substr(significant));
}

PajekReader::PajekReader(std::istream& in, VertexNumbering numbering)
    : in(in), numbering(numbering), startUsed(0), lineNumber(0), inArcs(false) {
  readStart();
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
  noteVertex(number);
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

void PajekReader::readStart() {
  std::streambuf& bytes = *in.rdbuf();
  while (start.size() < kEncodingProbe) {
    const traits::int_type c = bytes.sbumpc();
    if (traits::eq_int_type(c, traits::eof())) break;
    start.push_back(traits::to_char_type(c));
  }
  // A network saved as UTF-16 or UTF-32 has a zero byte beside each letter:
  // its keywords would not read, and its fields would reach the messages
  // as stray bytes.
  std::size_t markLength = 0;
  const std::string family = unreadableFamily(encodingOfStart(start, markLength));
  if (!family.empty()) {
    BOOST_THROW_EXCEPTION(parsing_error("The file is in " + family + "; save it as UTF-8"));
  }
  // A reader of the file's bytes as they are (OrdmeshExport) meets the mark
  // of a network Tessel or Ordmesh wrote before its first keyword.
  if (start.compare(0, 3, "\xEF\xBB\xBF") == 0) startUsed = 3;
}

std::char_traits<char>::int_type PajekReader::takeByte() {
  if (startUsed < start.size()) return traits::to_int_type(start[startUsed++]);
  return in.rdbuf()->sbumpc();
}

std::char_traits<char>::int_type PajekReader::peekByte() {
  if (startUsed < start.size()) return traits::to_int_type(start[startUsed]);
  return in.rdbuf()->sgetc();
}

bool PajekReader::readLine() {
  line.clear();
  traits::int_type c = takeByte();
  if (traits::eq_int_type(c, traits::eof())) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  while (!traits::eq_int_type(c, traits::eof())) {
    const char byte = traits::to_char_type(c);
    if (endsLine(byte)) {
      const traits::int_type next = peekByte();
      if (!traits::eq_int_type(next, traits::eof()) && joinsLineEnd(byte, traits::to_char_type(next))) takeByte();
      break;
    }
    line.push_back(byte);
    c = takeByte();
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

void PajekReader::noteVertex(const std::string& number) {
  VertexNumber named = numbering(number);
  if (named.kind == VertexNumber::Kind::NoVertex) return;
  if (named.kind == VertexNumber::Kind::Refused) {
    BOOST_THROW_EXCEPTION(parsing_error("Vertex number " + shown(number) + " in line " + std::to_string(lineNumber) +
                                        " " + named.text));
  }
  const auto noted = vertexLines.emplace(std::move(named.text), lineNumber);
  if (noted.second) return;
  BOOST_THROW_EXCEPTION(parsing_error("Vertex " + shown(number) + " appears twice, in line " +
                                      std::to_string(noted.first->second) + " and in line " +
                                      std::to_string(lineNumber)));
}

}  // namespace corvane
