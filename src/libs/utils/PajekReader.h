// Reads a Pajek network one line at a time, a line ended by CR LF, LF or CR
// alike (LineEnds.h, the one way any program splits a network into lines):
// the vertex records up to the "*Arcs" or "*Edges" line, then the arc
// records. Each record is the first fields of one line, so a line with a field
// missing, one field too many or a field that does not read spoils only
// itself: files of other tools (arcs without weights, labels with blanks,
// vertex counts that do not match) cannot shift the records after them. A
// section of another kind ("*Matrix", "*Arcslist", a second network), a vertex
// number given twice, one its reader cannot take as written, and a text in
// UTF-16 or UTF-32 are refused rather than read. Shared by every program that
// takes a network apart into tables or frequency lists; each says, by its
// VertexNumbering, which vertex a number names for it.
#ifndef CORVANE_UTILS_PAJEKREADER_H
#define CORVANE_UTILS_PAJEKREADER_H

#include <cstddef>
#include <istream>
#include <string>
#include <unordered_map>
#include <utility>

namespace corvane {

// What a reader makes of the number field of a vertex line: the key of the
// vertex it names (two lines of one key are one vertex, given twice), no
// vertex (a line the reader passes over), or a refusal, a number the reader
// cannot take as written, with the reason that completes "Vertex number 1.5
// in line 3 ...".
struct VertexNumber {
  enum class Kind { Key, NoVertex, Refused };
  Kind kind;
  // The key, or the reason of a refusal.
  std::string text;

  static VertexNumber key(std::string key) { return VertexNumber{Kind::Key, std::move(key)}; }
  static VertexNumber noVertex() { return VertexNumber{Kind::NoVertex, std::string()}; }
  static VertexNumber refused(std::string reason) { return VertexNumber{Kind::Refused, std::move(reason)}; }

  // A number of digits alone by its value (leading zeros dropped, so 1 and
  // 01 are one vertex), any other as it is written; none is refused.
  static VertexNumber digitsByValue(const std::string& number);
};

// A reader's rule: the vertex a number field names for it, in the key the
// reader uses to name the vertex.
using VertexNumbering = VertexNumber (*)(const std::string& number);

class PajekReader {
 public:
  // The stream stands at the network's first line (a UTF-8 byte-order mark
  // before it is skipped), the "*Vertices" line, which is read and dropped:
  // the count it announces is never trusted. A "*Network" line before it (any
  // case, as every keyword here) is dropped with it. Any other first line
  // throws parsing_error naming it and its line; a text without the
  // "*Vertices" line (empty, or "*Network" alone) throws parsing_error: it
  // holds no network, not an empty one. So does a text whose first bytes
  // (its byte-order mark, or the zero bytes of its first eight) show UTF-16 or
  // UTF-32, whose lines would read as lines of stray bytes: "The file is in
  // UTF-16; save it as UTF-8". A reader that converts its input to UTF-8
  // first never meets one. `numbering` gives the key of each vertex line's
  // number (below).
  PajekReader(std::istream& in, VertexNumbering numbering);

  PajekReader(const PajekReader&) = delete;
  PajekReader& operator=(const PajekReader&) = delete;

  // The number and label fields of the next vertex line (the label empty when
  // the line has one field only). False once the "*Arcs" or "*Edges" line
  // (whatever the count said) has ended the vertex section, and at the end of
  // the text. Lines without fields are skipped. A number whose key an
  // earlier vertex line gave already throws parsing_error "Vertex 1 appears
  // twice, in line 2 and in line 3" (the number as this line writes it): a
  // vertex is one row of a table and one label of a link, never two, however
  // its number is spelled. A number the numbering refuses throws
  // parsing_error "Vertex number 1.0 in line 3 " and the numbering's reason;
  // one that names no vertex for the reader is passed on unchecked.
  bool nextVertex(std::string& number, std::string& label);

  // The source, target and weight fields of the next arc line, those the line
  // lacks empty. Vertex lines not yet read are passed over first. Further
  // "*Arcs" and "*Edges" lines hold no arc and are skipped, as are lines
  // without fields. False at the end of the text.
  bool nextArc(std::string& source, std::string& target, std::string& weight);

  // Both throw parsing_error, naming the section and its line, at a line
  // whose first field starts with '*' and is none of the keywords above: its
  // lines are not vertices and not arcs of the kind read here. A message
  // shows a field of the input only in printable ASCII (any other byte as
  // \xHH, a long field cut short), never its raw bytes.

 private:
  // Reads the first bytes, refuses UTF-16 and UTF-32, and keeps the rest of
  // them, a UTF-8 byte-order mark dropped, to be read first.
  void readStart();
  // The next byte of the text (the kept first bytes, then the stream's), and
  // a look at it without taking it; EOF at the end.
  std::char_traits<char>::int_type takeByte();
  std::char_traits<char>::int_type peekByte();
  // Reads the next line into `line`, its end (CR LF, LF or CR) dropped, and
  // counts it. False at the end of the text.
  bool readLine();
  // Splits the next line that holds a field into up to `count` fields (the
  // rest of `fields` emptied). False at the end of the text.
  bool nextLine(std::string* const* fields, std::size_t count);
  // Whether the first field opens a section; throws for one not read here.
  bool isSectionLine(const std::string& firstField) const;
  // Notes the vertex key of the current line's number; throws when it was
  // read before, or when the numbering refuses the number.
  void noteVertex(const std::string& number);

  std::istream& in;
  VertexNumbering numbering;
  std::string start;
  std::size_t startUsed;
  std::string line;
  std::size_t lineNumber;
  bool inArcs;
  // The line of every vertex read, by its key.
  std::unordered_map<std::string, std::size_t> vertexLines;
};

}  // namespace corvane

#endif
