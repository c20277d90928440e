// What the select-validator checks share: which of a row of labels a
// validator takes, as one character per label.
#ifndef CORVANE_TESTS_LIBS_UTILS_PICK_PICKFIXTURES_H
#define CORVANE_TESTS_LIBS_UTILS_PICK_PICKFIXTURES_H

#include <string>
#include <vector>

#include "utils/SelectValidator.h"

// '1' for a label the validator takes, '0' for one it leaves.
inline std::string picks(const SelectValidator& validator, const std::vector<std::string>& labels) {
  std::string result;
  for (const std::string& label : labels) result += validator.isSelected(label) ? '1' : '0';
  return result;
}

#endif
