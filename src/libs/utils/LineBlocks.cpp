#include "utils/LineBlocks.h"

#include <cstddef>

namespace corvane {

namespace {

// Large enough that the stream's own buffering no longer matters.
const std::size_t kBlockSize = 1 << 16;

}  // namespace

void flushIfLarge(std::ostream& out, std::string& lines) {
  if (lines.size() >= kBlockSize) flushLines(out, lines);
}

void flushLines(std::ostream& out, std::string& lines) {
  out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  lines.clear();
}

}  // namespace corvane
