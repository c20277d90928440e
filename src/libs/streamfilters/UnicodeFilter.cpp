#include "streamfilters/UnicodeFilter.h"

#include <array>
#include <cstddef>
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

inline bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Bytes that stand for themselves when no continuation byte follows: ASCII
// but the carriage return, which starts a line end.
const std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '\r';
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

// The code point of a unit (a first byte and only continuation bytes after
// it); false when the unit is not well-formed UTF-8.
bool decodeUnit(const unsigned char* unit, std::size_t size, unsigned int& cp) {
  const unsigned char lead = unit[0];
  std::size_t expected;
  unsigned int result;
  if (lead < 0x80) {
    expected = 1;
    result = lead;
  } else if (lead < 0xC0) {
    return false;
  } else if (lead < 0xE0) {
    expected = 2;
    result = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    expected = 3;
    result = lead & 0x0Fu;
  } else if (lead < 0xF8) {
    expected = 4;
    result = lead & 0x07u;
  } else {
    return false;
  }
  if (size != expected) return false;
  for (std::size_t i = 1; i < size; ++i) result = result * 64 + (unit[i] - 0x80u);
  // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
  switch (size) {
    case 2:
      if (result < 0x80) return false;
      break;
    case 3:
      if (result < 0x800 || (result >= 0xD800 && result <= 0xDFFF)) return false;
      break;
    case 4:
      if (result < 0x10000 || result > 0x10FFFF) return false;
      break;
    default:
      break;
  }
  cp = result;
  return true;
}

}  // namespace

UnicodeFilter::UnicodeFilter(std::string replacement) : errorCount(0), replacement(std::move(replacement)) {}

void UnicodeFilter::filter(std::istream& in, std::ostream& out) {
  if (!in.good()) return;
  readBOM(in);

  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  // A unit is a first byte and every byte 80-BF directly after it. Each
  // pass treats the complete units read so far; the last one waits for the
  // next block, as may its line end.
  while (source.readMore() || source.begin() != source.end()) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source.begin());
    const unsigned char* end = reinterpret_cast<const unsigned char*>(source.end());
    const unsigned char* limit = reinterpret_cast<const unsigned char*>(
        completeUnits(source.begin(), source.end(), source.ended()));
    while (p < limit) {
      // Runs of plain ASCII go out as they are, all but a last byte that
      // continuation bytes follow.
      const unsigned char* run = p;
      while (run < limit && kPlain[*run]) ++run;
      if (run < end && isContinuation(*run) && run > p) --run;
      if (run > p) {
        sink.write(reinterpret_cast<const char*>(p), static_cast<std::size_t>(run - p));
        p = run;
        if (p >= limit) break;
      }

      const unsigned char* unitEnd = p + 1;
      while (unitEnd < end && isContinuation(*unitEnd)) ++unitEnd;
      const unsigned char lead = *p;
      if (unitEnd == p + 1 && lead < 0x80) {
        // Only a carriage return comes here: a line end, with its LF.
        sink.put('\n');
        if (unitEnd < end && *unitEnd == '\n') ++unitEnd;
        p = unitEnd;
        continue;
      }
      unsigned int cp = 0;
      if (!decodeUnit(p, static_cast<std::size_t>(unitEnd - p), cp)) {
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
        sink.write(reinterpret_cast<const char*>(p), static_cast<std::size_t>(unitEnd - p));
      }
      p = unitEnd;
    }
    source.consume(reinterpret_cast<const char*>(p));
    if (source.ended() && p == end) break;
  }
  source.finish(std::ios::eofbit);
  sink.flush();
}

int UnicodeFilter::getErrorCount() const { return errorCount; }

void UnicodeFilter::resetErrorCount() { errorCount = 0; }
