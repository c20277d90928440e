// Validators that decide from a section's label line alone whether a select
// list entry takes the section. Columns are 1-based byte positions in the
// label, counted after every control byte (below 0x20) has been removed.
#ifndef CORVANE_UTILS_SELECTVALIDATOR_H
#define CORVANE_UTILS_SELECTVALIDATOR_H

#include <istream>
#include <string>
#include <utility>
#include <vector>

class SelectValidator {
 public:
  explicit SelectValidator(std::string specification);
  virtual ~SelectValidator();

  virtual bool isSelected(const std::string& label) const = 0;

  // The entry's text as it was given.
  std::string getSpecification() const;

 private:
  std::string specification;
};

// A one-line entry such as "3.1." (column 3 holds the number 1),
// "3-4.10-20." (columns 3 to 4 hold a number from 10 to 20) or "3-4.ab."
// (columns 3 to 4 hold "ab"): comma-separated column items, then as many
// value items; every condition must hold. Throws parsing_error on a malformed
// entry.
class NormalSelectValidator : public SelectValidator {
 public:
  explicit NormalSelectValidator(const std::string& specification);
  ~NormalSelectValidator() override;

  bool isSelected(const std::string& label) const override;

 private:
  void parse(const std::string& cleaned);

  // 0-based first column; the text the label must hold from there.
  std::vector<std::pair<int, std::string>> literals;
  // 0-based first and last column; the lowest and highest number they may hold.
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> ranges;
};

// An entry "first-last.*." followed in the list by one value per line and a
// line "@@": the label's bytes in that column range must equal one of the
// values. The constructor reads the values from the list, which is left after
// the "@@" line. Throws parsing_error when a column is not a number from 1.
class ExactMatchValidator : public SelectValidator {
 public:
  ExactMatchValidator(const std::string& specification, std::istream& valueList);
  ~ExactMatchValidator() override;

  bool isSelected(const std::string& label) const override;

 private:
  int firstColumn;  // 0-based
  int width;        // 0 takes nothing, below 0 the rest of the label
  std::vector<std::string> values;
};

// Takes every section.
class SelectAllValidator : public SelectValidator {
 public:
  SelectAllValidator();
  ~SelectAllValidator() override;

  bool isSelected(const std::string& label) const override;
};

#endif
