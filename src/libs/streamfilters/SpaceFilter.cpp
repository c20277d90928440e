#include "streamfilters/SpaceFilter.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/SentenceMark.h"

namespace {

inline bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Bytes that may start a unit other than plain text: blanks, line feeds and
// the first byte of the sentence mark.
const std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> table{};
  table[' '] = true;
  table['\t'] = true;
  table['\n'] = true;
  table[static_cast<unsigned char>(SENTENCE_MARK[0])] = true;
  return table;
}();

// Bytes that start a unit of plain text.
const std::array<bool, 256> kText = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[static_cast<std::size_t>(c)] = !kSpecial[static_cast<std::size_t>(c)] && !isContinuation(static_cast<unsigned char>(c));
  }
  return table;
}();

// Where the complete units of [begin, end) end: at the start of the last
// unit, which may go on in the next block, unless the input has ended.
const char* completeUnits(const char* begin, const char* end, bool ended) {
  if (ended) return end;
  const char* p = end;
  while (p > begin && isContinuation(static_cast<unsigned char>(p[-1]))) --p;
  return p > begin ? p - 1 : begin;
}

}  // namespace

void SpaceFilter::filter(std::istream& in, std::ostream& out) {
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);

  // All true at the start: the start of the text needs no space, counts as a
  // line end and as the place right after a mark.
  bool spaceDone = true;      // a space, or what makes one needless, came last
  bool newlineDone = true;    // a line end came since the last text
  bool blankLineDone = true;  // the one blank line allowed came too
  bool afterMarker = true;    // a mark and no text since

  const char* const mark = SENTENCE_MARK.data();
  const std::size_t markSize = SENTENCE_MARK.size();
  // A unit is a first byte and every byte 80-BF directly after it. Each pass
  // treats the complete units read so far; the last one waits for the next
  // block.
  while (source.readMore() || source.begin() != source.end()) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source.begin());
    const unsigned char* end = reinterpret_cast<const unsigned char*>(source.end());
    const unsigned char* limit = reinterpret_cast<const unsigned char*>(
        completeUnits(source.begin(), source.end(), source.ended()));
    while (p < limit) {
      if (!spaceDone && !newlineDone && !blankLineDone && !afterMarker) {
        // Right after text, more text goes out as it is: copy up to the next
        // byte that may start a blank, a line end or a mark.
        // So does a run of blanks before more text, as one space.
        for (;;) {
          const unsigned char* run = p;
          while (run < limit && !kSpecial[*run]) ++run;
          if (run > p) {
            sink.write(reinterpret_cast<const char*>(p), static_cast<std::size_t>(run - p));
            p = run;
          }
          if (p >= limit || (*p != ' ' && *p != '\t')) break;
          const unsigned char* blanks = p + 1;
          while (blanks < limit && (*blanks == ' ' || *blanks == '\t')) ++blanks;
          if (blanks >= limit || !kText[*blanks]) break;
          sink.put(' ');
          p = blanks;
        }
        if (p >= limit) break;
      }

      const unsigned char lead = *p;
      const unsigned char* unitEnd = p + 1;
      while (unitEnd < end && isContinuation(*unitEnd)) ++unitEnd;
      const std::size_t unitSize = static_cast<std::size_t>(unitEnd - p);
      const char* unit = reinterpret_cast<const char*>(p);
      p = unitEnd;
      if (unitSize == 1) {
        if (lead == ' ' || lead == '\t') {
          if (!spaceDone) sink.put(' ');
          spaceDone = true;
          continue;
        }
        if (lead == '\n') {
          if (!newlineDone) {
            sink.put('\n');
            spaceDone = true;
            newlineDone = true;
          } else {
            if (!blankLineDone) sink.put('\n');
            blankLineDone = true;
          }
          continue;
        }
        // Any other single byte is text, CR included.
        if (afterMarker && !spaceDone) sink.put(' ');
        sink.put(static_cast<char>(lead));
        spaceDone = newlineDone = blankLineDone = afterMarker = false;
        continue;
      }

      if (unitSize == markSize && std::memcmp(unit, mark, markSize) == 0) {
        // A mark with no text since the last one (or since the start) is dropped.
        if (afterMarker) continue;
        if (!spaceDone) sink.put(' ');
        sink.write(unit, unitSize);
        spaceDone = newlineDone = blankLineDone = false;
        afterMarker = true;
        continue;
      }
      if (afterMarker && !spaceDone) sink.put(' ');
      sink.write(unit, unitSize);
      spaceDone = newlineDone = blankLineDone = afterMarker = false;
    }
    source.consume(reinterpret_cast<const char*>(p));
  }
  source.finish(std::ios::eofbit);
  sink.flush();
}
