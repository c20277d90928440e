#include "streamfilters/ChineseFilter.h"

#include <string>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/ByteClass.h"
#include "utils/StringFunc.h"

namespace {

const std::string kIdeographicFullStop = "\xE3\x80\x82";

}  // namespace

void ChineseFilter::filter(std::istream& in, std::ostream& out) {
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);

  // ASCII before the first other byte is copied without a space in front.
  int next;
  while ((next = source.peek()) >= 0 && next < 0x80) sink.put(static_cast<char>(source.get()));

  std::string unit;
  while ((next = source.peek()) >= 0) {
    if (next >= 0x80) {
      // Any byte from 0x80 up starts a unit, well-formed or not.
      unit.assign(1, static_cast<char>(source.get()));
      while (corvane::isContinuationByte(static_cast<char>(source.peek()))) unit.push_back(static_cast<char>(source.get()));
      if (unit == kIdeographicFullStop) {
        sink.write(". ", 2);
      } else if (isPunct(unit)) {
        // Only the full-width comma is a punctuation unit from 0x80 up.
      } else {
        sink.put(' ');
        sink.write(unit);
      }
    } else {
      // An ASCII run after a unit gets one space in front; a full stop at
      // its very start stays attached to the unit before it.
      if (next == '.') sink.put(static_cast<char>(source.get()));
      sink.put(' ');
      while ((next = source.peek()) >= 0 && next < 0x80) sink.put(static_cast<char>(source.get()));
    }
  }
  source.finish(std::ios::eofbit);
  sink.flush();
}
