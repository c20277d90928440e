#include "tessel/engine/MatrixWriter.h"

#include <utility>

#include "tessel/engine/FieldFormat.h"
#include "utils/LineBlocks.h"

namespace {

// A field holding a comma, a double quote, CR or LF is written as CSV readers
// expect it: in double quotes, each quote inside doubled. Every other field
// stays exactly as it is, so plain words keep their familiar form.
void appendField(std::string& line, const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

void MatrixWriter::writeRow(const std::vector<WordVertex>& words, const std::string& rowName) {
  startRow();
  for (const WordVertex& word : words) noteWord(word.word, word.frequency);
  finishRow(rowName);
}

MatrixWriter::MatrixWriter(std::ostream& stream, std::vector<std::string> columns)
    : stream(&stream), columns(std::move(columns)) {
  slotOfColumn.reserve(this->columns.size());
  for (const std::string& word : this->columns) {
    auto slot = slotOfWord.emplace(word, slotOfWord.size()).first;
    slotOfColumn.push_back(slot->second);
  }
  slotCount.assign(slotOfWord.size(), 0);
  slotFound.assign(slotOfWord.size(), false);

  std::string header = "Section";
  for (const std::string& word : this->columns) {
    header += ',';
    appendField(header, word);
  }
  header += '\n';
  corvane::flushLines(*this->stream, header);
}

void MatrixWriter::startRow() {
  slotCount.assign(slotCount.size(), 0);
  slotFound.assign(slotFound.size(), false);
}

void MatrixWriter::noteWord(const std::string& word, std::int64_t frequency) {
  auto slot = slotOfWord.find(word);
  if (slot != slotOfWord.end() && !slotFound[slot->second]) {
    slotFound[slot->second] = true;
    slotCount[slot->second] = frequency;
  }
}

void MatrixWriter::finishRow(const std::string& rowName) {
  std::string row;
  appendField(row, rowName);
  for (std::size_t slot : slotOfColumn) {
    row += ',';
    corvane::field::appendInteger(row, slotCount[slot]);
  }
  row += '\n';
  corvane::flushLines(*stream, row);
  stream->flush();
}
