/*
 * Turns token records and Pajek networks into comma-separated tables, streaming each record
 * straight from input to output. The two token passes skip a header line and then read three words
 * at a time, while the Pajek pass leaves line handling to PajekReader and drains the vertices
 * before it asks for arcs.
 */
#include "converters/tables/NetworkTables.h"

#include <string>

#include "utils/ByteClass.h"
#include "utils/PajekReader.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// The header line of the input says nothing the tables need.
void skipHeaderLine(std::istream& in) {
  std::string header;
  readTextLine(in, header);
}

}  // namespace

void writeWordTagTable(std::istream& in, std::ostream& table) {
  skipHeaderLine(in);
  table << "ID1,idlabel,Idx,Frequency\nBEGIN DATA,\n";
  std::string word;
  std::string id;
  std::string frequency;
  while (in.good()) {
    readWord(in, word);
    readWord(in, id);
    readWord(in, frequency);
    // The id fills both ID1 and Idx, so "dog 7 12" becomes "7,dog,7,12".
    if (!frequency.empty()) table << id << ',' << word << ',' << id << ',' << frequency << '\n';
  }
}

void writeThreeColumnTable(std::istream& in, std::ostream& table) {
  skipHeaderLine(in);
  table << "ID1,ID2,FREQ\nBEGIN DATA,,\n";
  std::string first;
  std::string second;
  std::string third;
  while (in.good()) {
    readWord(in, first);
    readWord(in, second);
    readWord(in, third);
    if (!third.empty()) table << first << ',' << second << ',' << third << '\n';
  }
}

corvane::VertexNumber pajekTableVertex(const std::string& number) {
  for (const char c : number) {
    if (corvane::isPunctByte(c)) return corvane::VertexNumber::refused("holds punctuation, which the tables drop");
  }
  return corvane::VertexNumber::digitsByValue(number);
}

void writePajekTables(std::istream& in, std::ostream* nodes, std::ostream* links) {
  // Passing pajekTableVertex lets the reader refuse numbers by this table's own rule.
  corvane::PajekReader network(in, &pajekTableVertex);
  if (nodes != nullptr) *nodes << "ID1,idlabel\nBEGIN DATA,\n";
  std::string number;
  std::string label;
  // The reader refuses a vertex number with punctuation: it stands as written.
  while (network.nextVertex(number, label)) {
    // Stripping also removes commas, so "a,b" in quotes becomes ab and cannot split the column; a
    // label of punctuation alone ends up empty and gets no record.
    removePunctRef(label);
    if (nodes != nullptr && !label.empty()) *nodes << number << ',' << label << '\n';
  }

  if (links != nullptr) *links << "ID1,ID2,FREQ\nBEGIN DATA,,\n";
  std::string source;
  std::string target;
  std::string weight;
  while (network.nextArc(source, target, weight)) {
    // The weight is left alone, since its decimal point is punctuation too: 0.5 would turn into
    // 05.
    removePunctRef(source);
    removePunctRef(target);
    // An arc of an unweighted network keeps its place with an empty weight.
    if (links != nullptr && !target.empty()) *links << source << ',' << target << ',' << weight << '\n';
  }
}
