#include "devscore/engine/ResultTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

const std::size_t kFieldWidth = 20;
const char* const kGap = "   ";

struct Row {
  const std::string* key;
  double first;
  double second;
  double z;
};

// Ascending z, every NaN after every number, equal z (and the NaN rows
// among themselves) in ascending key order: a total order over the rows.
bool rowBefore(const Row& a, const Row& b) {
  const bool aNan = std::isnan(a.z);
  const bool bNan = std::isnan(b.z);
  if (aNan != bNan) return bNan;
  if (!aNan && a.z != b.z) return a.z < b.z;
  return *a.key < *b.key;
}

// Appends text right-aligned in a field, then the gap.
void appendField(std::string& line, const char* text, std::size_t length) {
  if (length < kFieldWidth) line.append(kFieldWidth - length, ' ');
  line.append(text, length);
  line += kGap;
}

void appendField(std::string& line, const std::string& text) { appendField(line, text.data(), text.size()); }

// A figure in the given notation: default (%g, 6 significant digits) or
// fixed with 6 decimals, independent of any locale.
void appendNumber(std::string& line, double value, std::chars_format format) {
  if (std::isnan(value)) {
    appendField(line, "nan", 3);
    return;
  }
  char buffer[400];  // fixed notation of the largest double needs 316
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, value, format, 6);
  appendField(line, buffer, static_cast<std::size_t>(done.ptr - buffer));
}

void appendKey(std::string& line, const std::string& key, std::size_t width) {
  line += key;
  if (key.size() < width) line.append(width - key.size(), ' ');
  line += kGap;
}

}  // namespace

void writeResultTable(std::ostream& out, const FrequencyLists& stats, const TableLayout& layout) {
  std::vector<Row> rows;
  rows.reserve(stats.keyCount(0) + stats.keyCount(1));
  std::size_t width = layout.itemLabel.size();
  stats.forEachKey([&](const std::string& key, double first, double second) {
    rows.push_back(Row{&key, first, second, stats.zScoreOf(first, second)});
    width = std::max(width, key.size());
  });
  // One z per key, computed above; the sort only compares them.
  std::sort(rows.begin(), rows.end(), rowBefore);

  std::string line;
  if (layout.printHeader) {
    appendKey(line, layout.itemLabel, width);
    if (layout.showFrequency) {
      appendField(line, "Group 1 Frequency");
      appendField(line, "Group 2 Frequency");
    }
    if (layout.showProportion) {
      appendField(line, "Group 1 Proportion");
      appendField(line, "Group 2 Proportion");
    }
    if (layout.showZScore) appendField(line, "Z-Score");
    if (layout.showChiSquare) appendField(line, "Chi Square");
    line += '\n';
    out << line;
  }

  for (const Row& row : rows) {
    line.clear();
    appendKey(line, *row.key, width);
    if (layout.showFrequency) {
      appendNumber(line, row.first, std::chars_format::general);
      appendNumber(line, row.second, std::chars_format::general);
    }
    if (layout.showProportion) {
      appendNumber(line, stats.proportionOf(row.first, 0), std::chars_format::fixed);
      appendNumber(line, stats.proportionOf(row.second, 1), std::chars_format::fixed);
    }
    if (layout.showZScore) appendNumber(line, row.z, std::chars_format::fixed);
    if (layout.showChiSquare) {
      // Too few observations make the value meaningless.
      if (row.first >= 5 && row.second >= 5) {
        appendNumber(line, FrequencyLists::chiSquareOf(row.first, row.second), std::chars_format::fixed);
      } else {
        appendField(line, "NA", 2);
      }
    }
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}
