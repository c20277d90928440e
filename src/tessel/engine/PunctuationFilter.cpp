#include "tessel/engine/PunctuationFilter.h"

#include <array>
#include <cstddef>
#include <utility>

#include "utils/StringFunc.h"

namespace {

const std::size_t kBlockSize = 64 * 1024;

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

inline bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

bool isDroppedCodePoint(unsigned int cp) {
  return cp == 0xA1 || cp == 0xA6 || cp == 0xA7 || cp == 0xA8 || cp == 0xAB || cp == 0xB7 ||
         (cp >= 0x2000 && cp <= 0x206F);
}

}  // namespace

PunctuationFilter::PunctuationFilter() : keep(true) {}

PunctuationFilter::PunctuationFilter(std::string replacement)
    : keep(false), replacement(std::move(replacement)) {}

PunctuationFilter::~PunctuationFilter() {}

// A character is a lead byte and every continuation byte after it, as the
// character reader takes it; one that is not well-formed UTF-8 is dropped.
// The input is scanned in blocks, a character cut by a block border waiting
// for the next block.
void PunctuationFilter::filter(std::istream& in, std::ostream& out) {
  if (!in.good()) {
    return;
  }
  std::streambuf* source = in.rdbuf();
  if (source == nullptr) {
    return;
  }
  std::string buffer;
  std::string output;
  std::string character;
  bool ended = false;
  while (!ended) {
    std::size_t carried = buffer.size();
    buffer.resize(carried + kBlockSize);
    std::streamsize got = source->sgetn(&buffer[carried], static_cast<std::streamsize>(kBlockSize));
    buffer.resize(carried + static_cast<std::size_t>(got > 0 ? got : 0));
    ended = got <= 0;

    std::size_t i = 0;
    const std::size_t size = buffer.size();
    while (i < size) {
      unsigned char lead = static_cast<unsigned char>(buffer[i]);
      std::size_t end = i + 1;
      while (end < size && isContinuation(static_cast<unsigned char>(buffer[end]))) {
        ++end;
      }
      if (end == size && !ended) {
        break;  // more continuation bytes may follow in the next block
      }
      if (end == i + 1 && lead < 0x80) {
        switch (kAscii[lead]) {
          case WRITE:
            output.push_back(static_cast<char>(lead));
            break;
          case COMPOUND:
            if (keep) {
              output.push_back(static_cast<char>(lead));
            } else {
              output.append(replacement);
            }
            break;
          case DROP:
            break;
        }
      } else {
        character.assign(buffer, i, end - i);
        unsigned int codePoint = 0;
        if (character == SENTENCE_MARK) {
          output.append(character);
        } else if (parseUTF8(character, codePoint) && !isDroppedCodePoint(codePoint)) {
          output.append(character);
        }
      }
      i = end;
    }
    buffer.erase(0, i);
    if (output.size() >= kBlockSize || ended) {
      out.write(output.data(), static_cast<std::streamsize>(output.size()));
      output.clear();
    }
  }
  in.setstate(std::ios::eofbit);
}
