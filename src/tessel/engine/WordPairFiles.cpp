/*
 * Builds the text rows of four word and pair files. Each append function adds one whole row,
 * newline included, to the caller's string and keeps no state, so the caller puts the header first
 * and passes the same width to header and lines. Pair weights are doubles and go through
 * roundHalfAwayWide on their way to the number column; roundHalfAway narrows the same result to
 * int.
 */
#include "tessel/engine/WordPairFiles.h"

#include <cmath>
#include <limits>

#include "tessel/engine/FieldFormat.h"

namespace corvane {
namespace field {

std::int64_t roundHalfAwayWide(double x) {
  double rounded = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
  // Converting a double outside the target range is undefined; no count can
  // get there, but a weight is a double and must not crash the writer.
  const double limit = 9223372036854775808.0;  // 2^63
  // Negated so that NaN enters as well: it fails the inner comparison too and gives 0, while 2^63
  // and above give the maximum. The bound is 2^63 because 2^63 - 1 has no exact double.
  if (!(rounded < limit)) {
    return rounded >= limit ? std::numeric_limits<std::int64_t>::max() : 0;
  }
  // Strictly below, since -2^63 itself fits the type.
  if (rounded < -limit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace field
}  // namespace corvane

int roundHalfAway(double x) {
  // Rounding comes before clamping: 3e9 fits 64 bits and then becomes 2147483647.
  std::int64_t wide = corvane::field::roundHalfAwayWide(x);
  if (wide > std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (wide < std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(wide);
}

namespace corvane {
namespace wordpair {

void appendWordTagHeader(std::string& lines, std::size_t width) {
  field::appendLeft(lines, "WORD", width);
  lines += "  ";
  // Eighteen is a line's ten id digits plus the eight blanks after them, which puts FREQUENCY
  // above its numbers.
  field::appendLeft(lines, "ID NUMBER", 18);
  lines += "FREQUENCY\n";
}

void appendWordTagLine(std::string& lines, std::string_view word, std::int64_t id, std::int64_t frequency,
                       std::size_t width) {
  field::appendLeft(lines, word, width);
  lines += "  ";
  field::appendN10(lines, id);
  lines += "        ";
  field::appendN10(lines, frequency);
  lines += '\n';
}

void appendWordHeader(std::string& lines, std::size_t width) {
  field::appendLeft(lines, "WORD", width);
  lines += "  FREQUENCY\n";
}

void appendWordLine(std::string& lines, std::string_view word, std::int64_t frequency, std::size_t width) {
  field::appendLeft(lines, word, width);
  lines += "  ";
  field::appendN10(lines, frequency);
  lines += '\n';
}

void appendPairTagHeader(std::string& lines) {
  field::appendLeft(lines, "WORD 1", 18);
  field::appendLeft(lines, "WORD 2", 18);
  lines += "FREQUENCY\n";
}

// Ids take 18 bytes with their blanks, so no width is needed here.
void appendPairTagLine(std::string& lines, std::int64_t sourceId, std::int64_t targetId, double weight) {
  field::appendN10(lines, sourceId);
  lines += "        ";
  field::appendN10(lines, targetId);
  lines += "        ";
  field::appendN10(lines, field::roundHalfAwayWide(weight));
  lines += '\n';
}

void appendPairHeader(std::string& lines, std::size_t width) {
  field::appendLeft(lines, "WORD 1", width);
  lines += "  ";
  field::appendLeft(lines, "WORD 2", width);
  lines += "  FREQUENCY\n";
}

// A pair whose weight rounds to nothing still gets its row: 0.4 is written as 0000000000.
void appendPairLine(std::string& lines, std::string_view source, std::string_view target, double weight,
                    std::size_t width) {
  field::appendLeft(lines, source, width);
  lines += "  ";
  field::appendLeft(lines, target, width);
  lines += "  ";
  field::appendN10(lines, field::roundHalfAwayWide(weight));
  lines += '\n';
}

}  // namespace wordpair
}  // namespace corvane
