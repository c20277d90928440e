// The word cycle that the word-level filters share: copy the whitespace run
// at the read position to the output, read the word after it, let the filter
// treat the word. Input and output move in blocks, not byte by byte.
#ifndef CORVANE_TESSEL_ENGINE_WORDCYCLE_H
#define CORVANE_TESSEL_ENGINE_WORDCYCLE_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/ByteClass.h"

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
  // The same, with the word left in place as [begin, end): valid up to the
  // next turn.
  bool next(const char*& begin, const char*& end) {
    if (!over) {
      // Most words lie inside the block read: whitespace, then the word and
      // the whitespace byte that ends it.
      const char* p = source.begin();
      const char* stop = source.end();
      const char* word = p;
      while (word < stop && corvane::isSpaceByte(*word)) ++word;
      const char* wordEnd = word;
      while (wordEnd < stop && !corvane::isSpaceByte(*wordEnd)) ++wordEnd;
      if (wordEnd < stop) {
        if (word > p) sink.write(p, static_cast<std::size_t>(word - p));
        begin = word;
        end = wordEnd;
        source.consume(wordEnd);
        return true;
      }
    }
    return nextAcrossBlocks(begin, end);
  }

  // Bulk access for filters that treat a whole run of words in one pass:
  // the bytes read and not yet treated, in place (none once the cycle is
  // over), and how far the filter treated them.
  void unread(const char*& begin, const char*& end) const {
    begin = over ? source.end() : source.begin();
    end = source.end();
  }
  void consume(const char* upTo) { source.consume(upTo); }

  void write(const std::string& text) { sink.write(text); }
  void write(const char* text, std::size_t size) { sink.write(text, size); }
  void write(char c) { sink.put(c); }
  // Room for size bytes (at most corvane::ByteSink::kMaxRoom) written
  // straight into the output; commit tells where the written bytes end.
  char* room(std::size_t size) { return sink.room(size); }
  void commit(char* end) { sink.commit(end); }

  // Writes what is still held back and leaves the input at its end.
  void finish();

 private:
  // The turn of the cycle in general: runs that go on in the next block.
  bool nextAcrossBlocks(const char*& begin, const char*& end);

  std::istream& in;
  corvane::ByteSource source;
  corvane::ByteSink sink;
  bool over;
};

#endif
