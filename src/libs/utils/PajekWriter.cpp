#include "utils/PajekWriter.h"

#include <charconv>
#include <ios>

namespace corvane {
namespace pajek {

namespace {

void appendNumber(std::string& buffer, std::size_t value) {
  char digits[24];
  std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  buffer.append(digits, result.ptr);
}

}  // namespace

void appendVerticesLine(std::string& buffer, std::size_t vertexCount) {
  buffer += "*Vertices ";
  appendNumber(buffer, vertexCount);
  buffer += '\n';
}

void appendVertexLine(std::string& buffer, std::size_t number, std::string_view name) {
  appendNumber(buffer, number);
  buffer += "\t\"";
  buffer.append(name.data(), name.size());
  buffer += "\"\n";
}

void appendArcsLine(std::string& buffer) { buffer += "*Arcs\n"; }

void appendArcLine(std::string& buffer, std::size_t source, std::size_t target, double weight) {
  appendNumber(buffer, source);
  buffer += '\t';
  appendNumber(buffer, target);
  buffer += '\t';
  // The general format with six significant digits, as %g writes it, but
  // blind to any locale a host process may have set.
  char digits[32];
  std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, weight, std::chars_format::general, 6);
  buffer.append(digits, result.ptr);
  buffer += '\n';
}

void setWeightFormat(std::ostream& out) {
  out.unsetf(std::ios::floatfield | std::ios::adjustfield);
  out.precision(6);
  out.width(0);
}

}  // namespace pajek
}  // namespace corvane
