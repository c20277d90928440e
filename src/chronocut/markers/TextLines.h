// A text cut into the lines the markers read: a line feed is the only
// separator (a carriage return stays in its line), and the text after the
// last line feed is one more line, empty when the text ends with a line feed
// or is empty. So a text of n line feeds has n + 1 lines.
#ifndef CORVANE_CHRONOCUT_MARKERS_TEXTLINES_H
#define CORVANE_CHRONOCUT_MARKERS_TEXTLINES_H

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

class TextLines {
 public:
  // Reads the rest of `input`.
  explicit TextLines(std::istream& input);
  explicit TextLines(std::string text);

  std::size_t size() const { return starts.size(); }
  std::string::const_iterator begin(std::size_t line) const { return text.begin() + starts[line]; }
  std::string::const_iterator end(std::size_t line) const { return text.begin() + ends[line]; }
  bool isEmpty(std::size_t line) const { return starts[line] == ends[line]; }
  bool isLast(std::size_t line) const { return line + 1 == starts.size(); }
  // Writes the line and a line feed.
  void write(std::size_t line, std::ostream& output) const;

 private:
  void split();

  std::string text;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> ends;
};

#endif
