#include "streamfilters/UnicodeFilter.h"

#include <array>
#include <cstddef>
#include <utility>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "streamfilters/UnitScan.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"
#include "utils/Utf8Unit.h"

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

// Bytes that stand for themselves when no continuation byte follows: ASCII
// but the carriage return, which starts a line end.
const std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '\r';
  return table;
}();

}  // namespace

UnicodeFilter::UnicodeFilter(std::string replacement) : errorCount(0), replacement(std::move(replacement)) {}

void UnicodeFilter::filter(std::istream& in, std::ostream& out) {
  if (!in.good()) return;
  readBOM(in);

  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  corvane::scanUnits(source, sink, kPlain,
                     [&](const unsigned char* p, const unsigned char* unitEnd, const unsigned char* end) {
    const std::size_t size = static_cast<std::size_t>(unitEnd - p);
    if (size == 1 && *p < 0x80) {
      // Only a carriage return comes here: a line end, with its LF.
      sink.put('\n');
      return unitEnd < end && *unitEnd == '\n' ? unitEnd + 1 : unitEnd;
    }
    unsigned int cp = 0;
    if (!corvane::decodeUtf8Unit(p, size, cp)) {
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
      sink.write(reinterpret_cast<const char*>(p), size);
    }
    return unitEnd;
  });
  source.finish(std::ios::eofbit);
  sink.flush();
}

int UnicodeFilter::getErrorCount() const { return errorCount; }

void UnicodeFilter::resetErrorCount() { errorCount = 0; }
