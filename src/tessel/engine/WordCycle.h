// The word cycle that the word-level filters share: copy the whitespace run
// at the read position to the output, read the word after it, let the filter
// treat the word. Input and output move in blocks, not byte by byte.
#ifndef CORVANE_TESSEL_ENGINE_WORDCYCLE_H
#define CORVANE_TESSEL_ENGINE_WORDCYCLE_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

class WordCycle {
 public:
  // Nothing is read from an input that is not good: the cycle is then over
  // before it starts.
  WordCycle(std::istream& in, std::ostream& out);

  // Skips a UTF-8 byte-order mark at the read position. An input without
  // any data ends the cycle, as the look-ahead for the mark meets its end.
  void skipByteOrderMark();

  // One turn of the cycle: copies the whitespace run to the output and reads
  // the word after it, which is empty at the end of the input. False once
  // the input has ended, with nothing read.
  bool next(std::string& word);

  void write(const std::string& text) { output.append(text); flushIfFull(); }
  void write(char c) { output.push_back(c); flushIfFull(); }

  // Writes what is still held back and leaves the input at its end.
  void finish();

 private:
  // Appends the next block of input, first dropping the bytes before
  // keepFrom, which then becomes 0 (positions shift with it). False at the
  // end of the input.
  bool fill(std::size_t& keepFrom);
  void flushIfFull();

  std::istream& in;
  std::ostream& out;
  std::string buffer;
  std::size_t position;
  bool inputEnded;
  bool over;
  std::string output;
};

#endif
