// One input text held in memory as an ordered list of sections. A line that
// begins with "@@" opens a section labelled with that line; once a section
// has grown past a threshold, an empty line may end it too. The sections a
// validator accepts (or all of them) are then walked with a cursor, read out
// and replaced one by one.
#ifndef CORVANE_UTILS_TEXTSTORAGE_H
#define CORVANE_UTILS_TEXTSTORAGE_H

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "utils/SelectValidator.h"

class TextStorage {
 public:
  // With splitOnEmptyLine, an empty line ends a section that already holds
  // more than sectionSizeThreshold bytes; the next section keeps its label.
  TextStorage(bool splitOnEmptyLine, int sectionSizeThreshold);

  // Copies hold texts of their own; a store is usually replaced by assigning
  // a fresh one to it.
  TextStorage(const TextStorage&) = default;
  TextStorage& operator=(const TextStorage&) = default;
  TextStorage(TextStorage&&) = default;
  TextStorage& operator=(TextStorage&&) = default;
  ~TextStorage() = default;

  // Appends the sections of the input, the first one with the empty label.
  // Every stored line ends in "\n"; one trailing CR per line is dropped. A
  // read error ends the input like its end does. Always true. The selection
  // and the cursor stay as they were.
  bool addText(std::istream& in);

  // Selects, in section order, the sections whose label the validator takes
  // (requestAll: every section), and puts the cursor on the first of them.
  void select(const SelectValidator& validator);
  void requestAll();

  // Whether the cursor stands on a section.
  bool isValid() const;
  // Writes the whole text of the section under the cursor; nothing without one.
  void read(std::ostream& out) const;
  // Replaces the text of the section under the cursor by the rest of the
  // input, which is left at its end (eofbit and failbit set). False, with the
  // input untouched, when the cursor stands on no section.
  bool update(std::istream& in);
  // The text of the section under the cursor, there must be one, for reading
  // or replacing it in place without copying it.
  std::string& currentText();
  // To the next selected section; past the last one the cursor stands on none.
  void next();

 private:
  std::string& addSection(std::string label);

  bool splitOnEmptyLine;
  int sectionSizeThreshold;
  std::vector<std::string> labels;
  std::vector<std::string> texts;  // same order as labels
  int current;                     // position in selection, or -1 for none
  std::vector<int> selection;      // section indices, ascending
};

#endif
