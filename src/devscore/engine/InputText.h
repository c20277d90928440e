// One input of a comparison held in memory: the whole file read as UTF-8
// (any recognised encoding converted, the byte-order mark dropped), and a
// stream that reads the text back once, in place, giving its memory back as
// it goes.
#ifndef CORVANE_DEVSCORE_ENGINE_INPUTTEXT_H
#define CORVANE_DEVSCORE_ENGINE_INPUTTEXT_H

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

#include "text/StringSource.h"

class InputText {
 public:
  // Throws the errors of reading the file (file_open_error, read_error, ...).
  // The stream throws std::bad_alloc when memory runs out while it is read.
  explicit InputText(const std::string& path);

  InputText(const InputText&) = delete;
  InputText& operator=(const InputText&) = delete;

  // Line ends in the text: a bound on the number of records it holds. Asked
  // before the text is read.
  std::size_t lineCount() const { return lines; }

  // The text from its start, for one reading front to back.
  std::istream& stream() { return in; }

 private:
  std::string text;
  std::size_t lines;
  std::unique_ptr<corvane::SpentStringSource> source;
  std::istream in;
};

#endif
