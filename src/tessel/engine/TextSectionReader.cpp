#include "tessel/engine/TextSectionReader.h"

#include <cstring>
#include <utility>

#include "utils/StreamFunc.h"

namespace {

// The input is read in blocks of this size, and a section handed out in
// pieces of about as much: small beside a large text, large enough that a
// read costs nothing beside the work on its bytes.
const std::size_t kBlock = std::size_t(1) << 20;

}  // namespace

TextSectionReader::TextSectionReader(std::istream& in, std::size_t sectionSizeThreshold, std::string fileName)
    : input(in.rdbuf()), threshold(sectionSizeThreshold), fileName(std::move(fileName)) {
  setg(nullptr, nullptr, nullptr);
}

bool TextSectionReader::nextSection() {
  if (!started) {
    started = true;
    return true;
  }
  while (!sectionEnded) {
    ahead.clear();
    produce(kBlock);
  }
  ahead.clear();
  setg(nullptr, nullptr, nullptr);
  if (!nextFollows) return false;
  sectionEnded = false;
  nextFollows = false;
  filled = 0;
  return true;
}

bool TextSectionReader::endsWithin(std::size_t bytes) {
  ahead.erase(0, static_cast<std::size_t>(gptr() - eback()));
  produce(bytes);
  char* const begin = ahead.empty() ? nullptr : &ahead[0];
  setg(begin, begin, begin + ahead.size());
  return sectionEnded && ahead.size() < bytes;
}

std::string TextSectionReader::takeRest() {
  std::string rest = ahead.substr(static_cast<std::size_t>(gptr() - eback()));
  ahead.clear();
  setg(nullptr, nullptr, nullptr);
  return rest;
}

TextSectionReader::int_type TextSectionReader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ahead.clear();
  produce(kBlock);
  if (ahead.empty()) {
    setg(nullptr, nullptr, nullptr);
    return traits_type::eof();
  }
  char* const begin = &ahead[0];
  setg(begin, begin, begin + ahead.size());
  return traits_type::to_int_type(*begin);
}

void TextSectionReader::produce(std::size_t want) {
  try {
    while (!sectionEnded && ahead.size() < want) {
      if (finished) {
        endSection(false);
      } else if (inLabel) {
        skipLabel();
      } else if (atLineStart) {
        startLine();
      } else {
        copyLine();
      }
    }
  } catch (...) {
    // Memory that runs out here, or a read that fails, is a failure to
    // read the text.
    rethrowReadFailure(fileName, "text file");
  }
}

// What a line is shows in its first two bytes: a line feed, or a CR and a
// line feed, make an empty line; "@@" a label; the input's end right after a
// line feed the last, empty line.
void TextSectionReader::startLine() {
  while (rawEnd - rawBegin < 2 && refill()) {
  }
  const std::size_t available = rawEnd - rawBegin;
  const char* const p = raw.get() + rawBegin;
  if (available == 0) {
    finished = true;
    emptyLine();
    return;
  }
  if (p[0] == '\n') {
    rawBegin += 1;
    emptyLine();
    return;
  }
  if (p[0] == '\r' && (available == 1 || p[1] == '\n')) {
    // A lone CR at the input's end is a last line, without a line feed.
    if (available == 1) finished = true;
    rawBegin += available == 1 ? 1 : 2;
    emptyLine();
    return;
  }
  atLineStart = false;
  inLabel = available >= 2 && p[0] == '@' && p[1] == '@';
}

// Copies the line up to its line feed, or as much of it as has been read;
// a CR that ends what has been read waits, as it may end the line.
void TextSectionReader::copyLine() {
  if (rawBegin == rawEnd) refill();
  const char* const p = raw.get() + rawBegin;
  const std::size_t available = rawEnd - rawBegin;
  const char* const feed = static_cast<const char*>(std::memchr(p, '\n', available));
  std::size_t length = feed != nullptr ? static_cast<std::size_t>(feed - p) : available;
  if (length > 0 && p[length - 1] == '\r') --length;
  if (feed != nullptr || inputEnded) {
    ahead.append(p, length);
    ahead += '\n';
    filled += length + 1;
    rawBegin = feed != nullptr ? rawBegin + static_cast<std::size_t>(feed - p) + 1 : rawEnd;
    atLineStart = true;
    if (feed == nullptr) finished = true;
    return;
  }
  ahead.append(p, length);
  filled += length;
  rawBegin += length;
  refill();
}

void TextSectionReader::skipLabel() {
  if (rawBegin == rawEnd && !refill()) {
    finished = true;
    inLabel = false;
    endSection(true);
    return;
  }
  const char* const p = raw.get() + rawBegin;
  const char* const feed = static_cast<const char*>(std::memchr(p, '\n', rawEnd - rawBegin));
  if (feed == nullptr) {
    rawBegin = rawEnd;
    return;
  }
  rawBegin += static_cast<std::size_t>(feed - p) + 1;
  inLabel = false;
  atLineStart = true;
  endSection(true);
}

// An empty line ends a section that has grown past the threshold, and
// belongs to it.
void TextSectionReader::emptyLine() {
  const bool split = filled > threshold;
  ahead += '\n';
  ++filled;
  if (split) endSection(true);
}

void TextSectionReader::endSection(bool follows) {
  sectionEnded = true;
  nextFollows = follows;
}

bool TextSectionReader::refill() {
  if (inputEnded) return false;
  const std::size_t kept = rawEnd - rawBegin;
  if (rawSize < kept + kBlock) {
    // Only a few bytes of a line's start are ever kept: this happens once.
    std::unique_ptr<char[]> larger(new char[kept + kBlock]);
    if (kept > 0) std::memcpy(larger.get(), raw.get() + rawBegin, kept);
    raw = std::move(larger);
    rawSize = kept + kBlock;
  } else if (kept > 0 && rawBegin > 0) {
    std::memmove(raw.get(), raw.get() + rawBegin, kept);
  }
  rawBegin = 0;
  rawEnd = kept;
  const std::streamsize got =
      input != nullptr ? input->sgetn(raw.get() + kept, static_cast<std::streamsize>(rawSize - kept)) : 0;
  if (got <= 0) {
    inputEnded = true;
    return false;
  }
  rawEnd += static_cast<std::size_t>(got);
  return true;
}
