#include "streamfilters/SpaceFilter.h"

#include <string>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/SentenceMark.h"

namespace {

bool isContinuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }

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

  std::string unit;
  int lead;
  // A unit is a first byte and every byte 80-BF directly after it.
  while ((lead = source.get()) >= 0) {
    if (!isContinuation(source.peek())) {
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

    unit.assign(1, static_cast<char>(lead));
    while (isContinuation(source.peek())) unit.push_back(static_cast<char>(source.get()));
    if (unit == SENTENCE_MARK) {
      // A mark with no text since the last one (or since the start) is dropped.
      if (afterMarker) continue;
      if (!spaceDone) sink.put(' ');
      sink.write(unit);
      spaceDone = newlineDone = blankLineDone = false;
      afterMarker = true;
      continue;
    }
    if (afterMarker && !spaceDone) sink.put(' ');
    sink.write(unit);
    spaceDone = newlineDone = blankLineDone = afterMarker = false;
  }
  source.finish(std::ios::eofbit);
  sink.flush();
}
