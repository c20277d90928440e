#include "streamfilters/SpaceFilter.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "streamfilters/UnitScan.h"
#include "utils/SentenceMark.h"
#include "utils/Utf8Unit.h"

namespace {

// What a byte is to the copy loop: text, a blank, or a byte that may start
// a line end or a mark, which the loop leaves to the unit-wise path (text
// is 0).
const unsigned char kBlank = 1;
const unsigned char kStop = 2;
const std::array<unsigned char, 256> kKind = [] {
  std::array<unsigned char, 256> table{};
  table[' '] = kBlank;
  table['\t'] = kBlank;
  table['\n'] = kStop;
  table[static_cast<unsigned char>(SENTENCE_MARK[0])] = kStop;
  return table;
}();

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
  corvane::forEachUnitBlock(source, [&](const unsigned char* p, const unsigned char* limit, const unsigned char* end) {
    while (p < limit) {
      if (!newlineDone && !blankLineDone && !afterMarker) {
        // Between line ends and marks, text goes out as it is and a run of
        // blanks as one space. Bytes go straight into the output buffer,
        // without a branch per word; a blank counts only when no
        // continuation byte follows it (else it starts a unit of text).
        for (;;) {
          char* target = sink.room(corvane::ByteSink::kMaxRoom);
          char* const targetEnd = target + corvane::ByteSink::kMaxRoom;
          unsigned afterBlank = spaceDone ? 1u : 0u;
          while (p + 1 < limit && target < targetEnd) {
            const unsigned c = *p;
            const unsigned char kind = kKind[c];
            if (kind == kStop) break;
            // Arithmetic, not branches: word ends would mispredict.
            const unsigned blank = static_cast<unsigned>(kind == kBlank) & static_cast<unsigned>(p[1] - 0x80u >= 0x40u);
            const unsigned mask = 0u - blank;
            *target = static_cast<char>((c & ~mask) | (0x20u & mask));
            target += 1u - (blank & afterBlank);
            afterBlank = blank;
            ++p;
          }
          spaceDone = afterBlank != 0;
          sink.commit(target);
          if (target < targetEnd) break;
        }
        if (p >= limit) break;
      }

      const unsigned char lead = *p;
      const unsigned char* unitEnd = corvane::utf8UnitEnd(p, end);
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
    return p;
  });
  source.finish(std::ios::eofbit);
  sink.flush();
}
