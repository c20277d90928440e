#include "converters/tables/NetworkTables.h"

#include <string>

#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// The header line of the input says nothing the tables need.
void skipHeaderLine(std::istream& in) {
  std::string header;
  readTextLine(in, header);
}

void writeVertexSection(std::istream& in, std::ostream* nodes) {
  if (nodes != nullptr) *nodes << "ID1,idlabel\nBEGIN DATA,\n";
  std::string number;
  std::string label;
  while (in.good()) {
    readWord(in, number);
    // "*Arcs" ends the vertices; the token after it opens the link pass.
    if (!number.empty() && number[0] == '*') break;
    readWord(in, label);
    removePunctRef(number);
    removePunctRef(label);
    if (nodes != nullptr && !label.empty()) *nodes << number << ',' << label << '\n';
  }
}

void writeArcSection(std::istream& in, std::ostream* links) {
  if (links != nullptr) *links << "ID1,ID2,FREQ\nBEGIN DATA,,\n";
  std::string source;
  std::string target;
  std::string weight;
  while (in.good()) {
    readWord(in, source);
    readWord(in, target);
    readWord(in, weight);
    removePunctRef(source);
    removePunctRef(target);
    if (links != nullptr && !target.empty() && !weight.empty()) {
      *links << source << ',' << target << ',' << weight << '\n';
    }
  }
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

void writePajekTables(std::istream& in, std::ostream* nodes, std::ostream* links) {
  skipHeaderLine(in);
  writeVertexSection(in, nodes);
  writeArcSection(in, links);
}
