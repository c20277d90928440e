// Reads a Pajek network one line at a time, a line ended by CR LF, LF or CR
// alike (the one way any program splits a network into lines): the vertex
// records up to the
// "*Arcs" or "*Edges" line, then the arc records. Each record is the first
// fields of one line, so a line with a field missing, one field too many or a
// field that does not read spoils only itself: files of other tools (arcs
// without weights, labels with blanks, vertex counts that do not match)
// cannot shift the records after them. A section of another kind ("*Matrix",
// "*Arcslist", a second network) is refused rather than read as arcs. Shared
// by every program that takes a network apart into tables or frequency lists.
#ifndef CORVANE_UTILS_PAJEKREADER_H
#define CORVANE_UTILS_PAJEKREADER_H

#include <cstddef>
#include <istream>
#include <string>

namespace corvane {

class PajekReader {
 public:
  // The stream stands at the network's first line (a UTF-8 byte-order mark
  // before it is skipped), the "*Vertices" line, which is read and dropped: the count it announces
  // is never trusted. A "*Network" line before it (any case, as every
  // keyword here) is dropped with it. Any other first line throws
  // parsing_error naming it and its line; a text without the "*Vertices"
  // line (empty, or "*Network" alone) throws parsing_error: it holds no
  // network, not an empty one.
  explicit PajekReader(std::istream& in);

  PajekReader(const PajekReader&) = delete;
  PajekReader& operator=(const PajekReader&) = delete;

  // The number and label fields of the next vertex line (the label empty when
  // the line has one field only). False once the "*Arcs" or "*Edges" line
  // (whatever the count said) has ended the vertex section, and at the end of
  // the text. Lines without fields are skipped.
  bool nextVertex(std::string& number, std::string& label);

  // The source, target and weight fields of the next arc line, those the line
  // lacks empty. Vertex lines not yet read are passed over first. Further
  // "*Arcs" and "*Edges" lines hold no arc and are skipped, as are lines
  // without fields. False at the end of the text.
  bool nextArc(std::string& source, std::string& target, std::string& weight);

  // Both throw parsing_error, naming the section and its line, at a line
  // whose first field starts with '*' and is none of the keywords above: its
  // lines are not vertices and not arcs of the kind read here.

 private:
  // Reads the next line into `line`, its end (CR LF, LF or CR) dropped, and
  // counts it. False at the end of the text.
  bool readLine();
  // Splits the next line that holds a field into up to `count` fields (the
  // rest of `fields` emptied). False at the end of the text.
  bool nextLine(std::string* const* fields, std::size_t count);
  // Whether the first field opens a section; throws for one not read here.
  bool isSectionLine(const std::string& firstField) const;

  std::istream& in;
  std::string line;
  std::size_t lineNumber;
  bool inArcs;
};

}  // namespace corvane

#endif
