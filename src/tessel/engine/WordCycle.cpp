#include "tessel/engine/WordCycle.h"

#include <array>

namespace {

const std::size_t kBlockSize = 64 * 1024;

// C-locale whitespace: space, tab, line feed, vertical tab, form feed and
// carriage return; no byte from 0x80 up.
const std::array<bool, 256> kSpace = [] {
  std::array<bool, 256> table{};
  for (int c = 0x09; c <= 0x0D; ++c) {
    table[static_cast<std::size_t>(c)] = true;
  }
  table[0x20] = true;
  return table;
}();

inline bool isSpace(char c) { return kSpace[static_cast<unsigned char>(c)]; }

}  // namespace

WordCycle::WordCycle(std::istream& in, std::ostream& out)
    : in(in), out(out), position(0), inputEnded(false), over(!in.good()) {
  if (over) {
    inputEnded = true;
  }
}

void WordCycle::skipByteOrderMark() {
  std::size_t keep = position;
  while (buffer.size() - position < 3 && fill(keep)) {
  }
  if (buffer.size() == position) {
    over = true;
    return;
  }
  if (buffer.size() - position >= 3 && buffer.compare(position, 3, "\xEF\xBB\xBF") == 0) {
    position += 3;
  }
}

bool WordCycle::next(std::string& word) {
  word.clear();
  if (over) {
    return false;
  }
  for (;;) {
    std::size_t start = position;
    while (position < buffer.size() && isSpace(buffer[position])) {
      ++position;
    }
    output.append(buffer, start, position - start);
    if (position < buffer.size()) {
      break;
    }
    std::size_t keep = position;
    if (!fill(keep)) {
      break;
    }
  }
  flushIfFull();
  if (position == buffer.size()) {
    // The input ended after the whitespace: the word read there is empty.
    over = true;
    return true;
  }
  std::size_t start = position;
  for (;;) {
    while (position < buffer.size() && !isSpace(buffer[position])) {
      ++position;
    }
    if (position < buffer.size()) {
      break;
    }
    if (!fill(start)) {
      break;
    }
  }
  word.assign(buffer, start, position - start);
  if (position == buffer.size()) {
    over = true;
  }
  return true;
}

void WordCycle::finish() {
  if (!output.empty()) {
    out.write(output.data(), static_cast<std::streamsize>(output.size()));
    output.clear();
  }
  over = true;
  in.setstate(std::ios::eofbit);
}

bool WordCycle::fill(std::size_t& keepFrom) {
  if (inputEnded) {
    return false;
  }
  buffer.erase(0, keepFrom);
  position -= keepFrom;
  keepFrom = 0;
  std::size_t old = buffer.size();
  buffer.resize(old + kBlockSize);
  std::streambuf* source = in.rdbuf();
  std::streamsize got =
      source == nullptr ? 0 : source->sgetn(&buffer[old], static_cast<std::streamsize>(kBlockSize));
  buffer.resize(old + static_cast<std::size_t>(got > 0 ? got : 0));
  if (got <= 0) {
    inputEnded = true;
    return false;
  }
  return true;
}

void WordCycle::flushIfFull() {
  if (output.size() >= kBlockSize) {
    out.write(output.data(), static_cast<std::streamsize>(output.size()));
    output.clear();
  }
}
