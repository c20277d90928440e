// The section matrix (.wrd.csv): a header naming the column words, then one
// row per output unit with the unit's count of every column word. Counts come
// from the unfiltered graph, so rare words still show their full count. A
// field that holds a comma, a double quote, CR or LF is quoted as in CSV.
#ifndef CORVANE_TESSEL_ENGINE_MATRIXWRITER_H
#define CORVANE_TESSEL_ENGINE_MATRIXWRITER_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "tessel/engine/WordGraph.h"

class MatrixWriter {
 public:
  // Keeps the stream by address (it must outlive the writer) and writes the
  // header line "Section" followed by every column word.
  MatrixWriter(std::ostream& stream, std::vector<std::string> columns);

  MatrixWriter(const MatrixWriter&) = delete;
  MatrixWriter& operator=(const MatrixWriter&) = delete;

  // One row: its name, then for every column word the frequency of the first
  // word (by vertex number) that is exactly that word, or 0.
  void writeRow(const std::vector<WordVertex>& words, const std::string& rowName);

 private:
  void startRow();
  void noteWord(const std::string& word, std::int64_t frequency);
  void finishRow(const std::string& rowName);

  std::ostream* stream;
  std::vector<std::string> columns;
  // One slot per distinct column word, so a row costs one lookup per vertex
  // instead of a scan of all vertices per column.
  std::unordered_map<std::string, std::size_t> slotOfWord;
  std::vector<std::size_t> slotOfColumn;
  std::vector<std::int64_t> slotCount;
  std::vector<bool> slotFound;
};

#endif
