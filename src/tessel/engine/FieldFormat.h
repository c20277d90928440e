// Field layouts of Tessel's text outputs: left-aligned columns counted in
// bytes, zero-filled ten-digit numbers, fixed six-decimal doubles. Lines are
// collected in a string and written in large blocks; nothing here depends on
// the locale of the stream or of the process.
#ifndef CORVANE_TESSEL_ENGINE_FIELDFORMAT_H
#define CORVANE_TESSEL_ENGINE_FIELDFORMAT_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "tessel/engine/WordGraph.h"
#include "utils/LineBlocks.h"

namespace corvane {
namespace field {

// The text, then spaces up to `width` bytes; a longer text is never cut.
void appendLeft(std::string& line, std::string_view text, std::size_t width);

// The number in decimal, zero-filled on the left to ten digits; a longer
// number is written whole.
void appendN10(std::string& line, std::int64_t value);

// The number in plain decimal.
void appendInteger(std::string& line, std::int64_t value);

// The number in fixed notation with six decimals ("3.000000", "-0.000000");
// "nan" for a value that is not a number.
void appendFixed6(std::string& line, double value);

// Appends one line per vertex, or per edge in walking order, with
// appendLine(vertex or edge) to `lines` (which may hold a header already)
// and writes the lines to the stream in large blocks.
template <class Graph, class AppendLine>
void writeVertexLines(const Graph& graph, std::ostream& out, std::string& lines, AppendLine&& appendLine) {
  walkVertices(graph, [&](const auto& vertex) {
    appendLine(vertex);
    corvane::flushIfLarge(out, lines);
  });
  corvane::flushLines(out, lines);
}

template <class Graph, class AppendLine>
void writeEdgeLines(const Graph& graph, std::ostream& out, std::string& lines, AppendLine&& appendLine) {
  walkEdges(graph, [&](const auto& edge) {
    appendLine(edge);
    corvane::flushIfLarge(out, lines);
  });
  corvane::flushLines(out, lines);
}

}  // namespace field
}  // namespace corvane

#endif
