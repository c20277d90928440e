// The table a comparison writes: one row per key of either list with its two
// frequencies, two proportions, z-score and chi-square, rows by ascending
// z-score, the first column as wide as its widest entry and every figure
// right-aligned in a field of 20.
#ifndef CORVANE_DEVSCORE_ENGINE_RESULTTABLE_H
#define CORVANE_DEVSCORE_ENGINE_RESULTTABLE_H

#include <ostream>
#include <string>

#include "devscore/engine/ListReaders.h"

// Which columns and whether a header line are written.
struct TableLayout {
  bool showFrequency = true;
  bool showProportion = true;
  bool showChiSquare = true;
  bool showZScore = true;
  bool printHeader = true;
  std::string itemLabel;
};

// Writes the table with '\n' line ends. Rows with equal z-scores keep
// ascending key order; -inf comes first, +inf after every finite z, and rows
// whose z is not a number come last, among themselves by key. A
// not-a-number figure prints as "nan", infinities as "inf" and "-inf".
void writeResultTable(std::ostream& out, const FrequencyLists& stats, const TableLayout& layout);

#endif
