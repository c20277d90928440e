// Reads a whole input, in whatever encoding its byte-order mark or first bytes
// reveal, as normalised UTF-8 text: the one way the engines read their inputs.
#ifndef CORVANE_TEXT_UTF8STREAM_H
#define CORVANE_TEXT_UTF8STREAM_H

#include <istream>
#include <ostream>
#include <string>

// Converts `in`, which must stand at its start, to UTF-8 and cleans it (mark
// dropped, LF line ends, Unicode spaces as ' ', ...) into `out`. Fails loudly:
//   unknown_encoding_error  no encoding recognised;
//   read_error "Invalid character(s)"      bytes not valid in the encoding found
//                                          (nothing written to `out`);
//   read_error "Invalid unicode symbol(s)" ill-formed text after conversion
//                                          (the cleaned text is in `out`);
//   read_error "Unsupported text encoding." no conversion from that encoding.
// The read errors carry the dropped count and, where known, the encoding.
void toUtf8Stream(std::istream& in, std::ostream& out);

// The same for a named file; file_open_error tagged with the name when it
// cannot be opened.
void toUtf8Stream(const std::string& fileName, std::ostream& out);

#endif
