// Where a line of text ends: at CR LF, at LF or at a CR alone. The readers
// that split raw text into lines (the Pajek reader) and the code that names
// the line of a bad byte go by these two tests, so that they count alike.
#ifndef CORVANE_UTILS_LINEENDS_H
#define CORVANE_UTILS_LINEENDS_H

namespace corvane {

// Whether the byte ends a line: LF, or CR (alone or before an LF).
constexpr bool endsLine(char c) { return c == '\n' || c == '\r'; }

// Whether `next`, the byte after the line-ending byte `end`, belongs to the
// same line end: the LF of a CR LF.
constexpr bool joinsLineEnd(char end, char next) { return end == '\r' && next == '\n'; }

}  // namespace corvane

#endif
