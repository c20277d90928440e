#include "streamfilters/SentenceFilter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "exceptions/Assert.h"
#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/ByteClass.h"

namespace {

// Bytes the filter looks at: punctuation, which may end a sentence, and LF.
const std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = corvane::isPunctByte(static_cast<char>(c));
  table['\n'] = true;
  return table;
}();

bool isEndMark(int byte) { return byte == '.' || byte == '?' || byte == '!'; }

// What a sentence end depends on of the bytes before the current one: the
// two bytes directly before it and the end marks in the run of punctuation
// that ends right before it. Kept while reading instead of stepping back
// through the stream, which fails once the stream has met its end.
struct History {
  long long position = 0;  // of the next byte, from the beginning of the stream
  int before1 = -1;        // the byte at position - 1, -1 before the stream's start
  int before2 = -1;        // the byte at position - 2
  int runEndMarks = 0;     // end marks in the punctuation run ending at position - 1

  // End marks in the punctuation run that ends with byte c, c included.
  int runWith(int c) const {
    if (!corvane::isPunctByte(static_cast<char>(c))) return 0;
    return runEndMarks + (isEndMark(c) ? 1 : 0);
  }

  void advance(int c) {
    runEndMarks = runWith(c);
    before2 = before1;
    before1 = c;
    ++position;
  }
};

// The filter's verdict depends on every byte back to the stream's start;
// an input that does not stand there is read from its start first.
void catchUp(std::istream& in, History& history) {
  std::streamoff start = static_cast<std::streamoff>(in.tellg());
  if (start <= 0) return;
  in.seekg(0);
  char block[4096];
  std::streamoff left = start;
  while (in.good() && left > 0) {
    in.read(block, static_cast<std::streamsize>(std::min<std::streamoff>(left, sizeof block)));
    std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i) history.advance(static_cast<unsigned char>(block[i]));
    left -= got;
  }
  if (left != 0) {
    // Not seekable after all: judge from the read position on.
    in.clear();
    in.seekg(start);
    history = History();
  }
  history.position = start;
}

}  // namespace

SentenceFilter::SentenceFilter(std::string separator) : separator(std::move(separator)) {}

void SentenceFilter::filter(std::istream& in, std::ostream& out) {
  CORVANE_ASSERT(in.good());
  CORVANE_ASSERT(out.good());

  History history;
  catchUp(in, history);
  const std::string breakText = " " + separator;
  {
    corvane::ByteSource source(in);
    corvane::ByteSink sink(out);
    // Within a run of LFs that follows a blank line's break text.
    bool inBlankRun = false;
    // Each pass treats the bytes read so far but the last, which waits for
    // the next block: what it becomes depends on the byte after it.
    while (source.readMore() || source.begin() != source.end()) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(source.begin());
      const unsigned char* end = reinterpret_cast<const unsigned char*>(source.end());
      const unsigned char* limit = source.ended() ? end : end - 1;
      while (p < limit) {
        // Bytes that are neither punctuation nor LF are copied as they are;
        // of them the history needs only the last two.
        const unsigned char* run = p;
        while (run < limit && !kSpecial[*run]) ++run;
        if (run > p) {
          sink.write(reinterpret_cast<const char*>(p), static_cast<std::size_t>(run - p));
          inBlankRun = false;
          history.before2 = run - p >= 2 ? run[-2] : history.before1;
          history.before1 = run[-1];
          history.runEndMarks = 0;
          history.position += run - p;
          p = run;
          if (p >= limit) break;
        }

        const int c = *p++;
        const int next = p < end ? *p : -1;
        if (c == '\n') {
          if (inBlankRun) {
            // Every LF of the run after a blank line's break goes out.
          } else if (next == '\n') {
            // A blank line: the break text, then every LF of the run.
            sink.write(breakText);
            inBlankRun = true;
          }
          sink.put('\n');
          history.advance(c);
          continue;
        }
        inBlankRun = false;
        sink.put(static_cast<char>(c));
        if (next < 0 || corvane::isSpaceByte(static_cast<char>(next))) {
          if (c == '?' || c == '!') {
            sink.write(breakText);
          } else if (c == '.') {
            // Two dots before this one make an ellipsis, which ends nothing;
            // fewer than two bytes before it cannot.
            bool ellipsis = history.position >= 2 && history.before1 == '.' && history.before2 == '.';
            if (!ellipsis) sink.write(breakText);
          } else {
            // A closing bracket or quotation mark carries the sentence ends
            // of its punctuation run, once per end mark.
            for (int i = history.runWith(c); i > 0; --i) sink.write(breakText);
          }
        }
        history.advance(c);
      }
      source.consume(reinterpret_cast<const char*>(p));
      if (source.ended() && p == end) break;
    }
    source.finish(std::ios::eofbit | std::ios::failbit);
    sink.flush();
  }

  CORVANE_ASSERT(out.good());
  CORVANE_ASSERT(in.eof());
  CORVANE_ASSERT(!in.bad());
}
