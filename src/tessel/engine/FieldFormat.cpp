#include "tessel/engine/FieldFormat.h"

#include <charconv>
#include <cmath>

namespace corvane {
namespace field {

void appendLeft(std::string& line, std::string_view text, std::size_t width) {
  line.append(text.data(), text.size());
  if (text.size() < width) {
    line.append(width - text.size(), ' ');
  }
}

void appendN10(std::string& line, std::int64_t value) {
  char digits[24];
  char* begin = digits;
  if (value < 0) {
    // Not produced by any count, but laid out as a signed printf field would
    // be, rather than with the sign buried among the zeros.
    line += '-';
  }
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::to_chars_result result = std::to_chars(begin, digits + sizeof digits, magnitude);
  std::size_t length = static_cast<std::size_t>(result.ptr - begin);
  std::size_t width = value < 0 ? 9 : 10;
  if (length < width) {
    line.append(width - length, '0');
  }
  line.append(begin, length);
}

void appendInteger(std::string& line, std::int64_t value) {
  char digits[24];
  std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, result.ptr);
}

void appendFixed6(std::string& line, double value) {
  if (std::isnan(value)) {
    // An average over nothing (0 / 0). The sign of a NaN differs between
    // processors, so one fixed text is written for all of them.
    line += "nan";
    return;
  }
  // Room for the 309 integer digits of the largest double.
  char digits[400];
  std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  line.append(digits, result.ptr);
}

}  // namespace field
}  // namespace corvane
