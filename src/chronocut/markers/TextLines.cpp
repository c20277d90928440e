/*
 * Holds a whole text in memory and finds its lines by offset. Both constructors run split once,
 * and the accessors then work from the recorded starts and ends.
 */
#include "chronocut/markers/TextLines.h"

#include <iterator>
#include <ostream>
#include <utility>

TextLines::TextLines(std::istream& input)
    : text(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()) {
  split();
}

TextLines::TextLines(std::string text) : text(std::move(text)) { split(); }

// For "a\n\nb" the starts are 0, 2, 3 and the ends 1, 2, 4; equal offsets mean an empty line.
void TextLines::split() {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    starts.push_back(start);
    if (end == std::string::npos) {
      ends.push_back(text.size());
      return;
    }
    ends.push_back(end);
    start = end + 1;
  }
}

void TextLines::write(std::size_t line, std::ostream& output) const {
  output.write(text.data() + starts[line], static_cast<std::streamsize>(ends[line] - starts[line]));
  output.put('\n');
}
