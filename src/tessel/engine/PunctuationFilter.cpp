#include "tessel/engine/PunctuationFilter.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "streamfilters/UnitScan.h"
#include "utils/StringFunc.h"
#include "utils/Utf8Unit.h"

namespace {

// What happens to a one-byte character.
enum AsciiAction : unsigned char { WRITE, DROP, COMPOUND };

// C-locale punctuation is dropped, except '_', which is written, and '-' and
// '/', which join the parts of compound words.
const std::array<AsciiAction, 128> kAscii = [] {
  std::array<AsciiAction, 128> table{};
  for (int c = 0; c < 128; ++c) {
    bool punct = (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                 (c >= 0x7B && c <= 0x7E);
    table[static_cast<std::size_t>(c)] = punct ? DROP : WRITE;
  }
  table['_'] = WRITE;
  table['-'] = COMPOUND;
  table['/'] = COMPOUND;
  return table;
}();

// One-byte characters written as they are.
const std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 128; ++c) {
    table[static_cast<std::size_t>(c)] = kAscii[static_cast<std::size_t>(c)] == WRITE;
  }
  return table;
}();

bool isDroppedCodePoint(unsigned int cp) {
  return cp == 0xA1 || cp == 0xA6 || cp == 0xA7 || cp == 0xA8 || cp == 0xAB || cp == 0xB7 ||
         (cp >= 0x2000 && cp <= 0x206F);
}

}  // namespace

PunctuationFilter::PunctuationFilter(Compounds compounds)
    : keep(compounds == Compounds::Keep), replacement(compounds == Compounds::Separate ? " " : "") {}

PunctuationFilter::PunctuationFilter() : keep(true) {}

PunctuationFilter::PunctuationFilter(std::string replacement)
    : keep(false), replacement(std::move(replacement)) {}

PunctuationFilter::~PunctuationFilter() {}

// A character is a lead byte and every continuation byte after it, as the
// character reader takes it; one that is not well-formed UTF-8 is dropped.
// The input is scanned in blocks, the last character of a block waiting for
// the next one, as continuation bytes may follow.
void PunctuationFilter::filter(std::istream& in, std::ostream& out) {
  if (!in.good()) {
    return;
  }
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  const char* const mark = SENTENCE_MARK.data();
  const std::size_t markSize = SENTENCE_MARK.size();
  // Letters, digits, blanks and the like go out as they are.
  corvane::scanUnits(source, sink, kPlain, [&](const unsigned char* p, const unsigned char* characterEnd,
                                               const unsigned char*) {
    const unsigned char lead = *p;
    const char* character = reinterpret_cast<const char*>(p);
    const std::size_t size = static_cast<std::size_t>(characterEnd - p);
    if (size == 1 && lead < 0x80) {
      switch (kAscii[lead]) {
        case WRITE:
          sink.put(static_cast<char>(lead));
          break;
        case COMPOUND:
          if (keep) {
            sink.put(static_cast<char>(lead));
          } else {
            sink.write(replacement);
          }
          break;
        case DROP:
          break;
      }
      return characterEnd;
    }
    unsigned int codePoint = 0;
    if (size == markSize && std::memcmp(character, mark, markSize) == 0) {
      sink.write(character, size);
    } else if (corvane::decodeUtf8Unit(p, size, codePoint) && !isDroppedCodePoint(codePoint)) {
      sink.write(character, size);
    }
    return characterEnd;
  });
  source.finish(std::ios::eofbit);
  sink.flush();
}
