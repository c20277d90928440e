#include "streamfilters/UnicodeFilter.h"

#include <utility>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// Space characters of other scripts and typography that later filters and
// the word counter should see as plain spaces. U+2000, U+2001 and U+200C are
// deliberately not among them.
bool isMappedSpace(unsigned int cp) {
  switch (cp) {
    case 0x00A0: case 0x1680: case 0x200D: case 0x202F: case 0x205F: case 0x2060: case 0x3000:
    case 0x2420: case 0x2423:
      return true;
    default:
      return cp >= 0x2002 && cp <= 0x200B;
  }
}

bool isContinuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

UnicodeFilter::UnicodeFilter(std::string replacement) : errorCount(0), replacement(std::move(replacement)) {}

void UnicodeFilter::filter(std::istream& in, std::ostream& out) {
  if (!in.good()) return;
  readBOM(in);

  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  std::string unit;
  int lead;
  // A unit is a first byte and every byte 80-BF directly after it.
  while ((lead = source.get()) >= 0) {
    if (lead < 0x80 && !isContinuation(source.peek())) {
      if (lead == '\r') {
        sink.put('\n');
        if (source.peek() == '\n') source.get();
      } else {
        sink.put(static_cast<char>(lead));
      }
      continue;
    }

    unit.assign(1, static_cast<char>(lead));
    while (isContinuation(source.peek())) unit.push_back(static_cast<char>(source.get()));

    unsigned int cp = 0;
    if (!parseUTF8(unit, cp)) {
      sink.write(replacement);
      ++errorCount;
    } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
      sink.put(static_cast<char>(cp - 0xFEE0));
    } else if (cp >= 0xFFF0 && cp <= 0xFFFF) {
      sink.write(replacement);
    } else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0xAD) {
      // C1 controls and the soft hyphen vanish.
    } else if (isMappedSpace(cp)) {
      sink.put(' ');
    } else {
      sink.write(unit);
    }
  }
  source.finish(std::ios::eofbit);
  sink.flush();
}

int UnicodeFilter::getErrorCount() const { return errorCount; }

void UnicodeFilter::resetErrorCount() { errorCount = 0; }
