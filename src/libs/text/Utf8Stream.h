// Reads an input, in whatever encoding its byte-order mark or first bytes
// reveal, as UTF-8: the one way the suite's programs read their inputs. Lists
// and settings are read strictly and cleaned (toUtf8Stream); a text to be
// analysed may take the two steps itself, leniently (an EncodedInput, then
// convertToUtf8 unless it is ASCII or UTF-8 already). No step seeks, so pipes
// read like files.
#ifndef CORVANE_TEXT_UTF8STREAM_H
#define CORVANE_TEXT_UTF8STREAM_H

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

// Converts `in` from its current position (its start, for the encoding to be
// read off it) to UTF-8 and cleans it (mark
// dropped, LF line ends, Unicode spaces as ' ', ...) into `out`, a stream in
// memory. Fails loudly:
//   unknown_encoding_error  no encoding recognised;
//   read_error "Invalid character(s) in line L, field F."
//                                          bytes not valid in the encoding found,
//                                          placed at the first of them
//                                          (nothing written to `out`);
//   read_error "Invalid unicode symbol(s)" ill-formed text after conversion
//                                          (the cleaned text is in `out`);
//   read_error "Unsupported text encoding." no conversion from that encoding.
// The read errors carry the dropped count and, where known, the encoding.
// A read of `in` or a write to `out` that fails passes on as the exception
// it is (std::ios_base::failure, std::bad_alloc): never as a shorter text.
void toUtf8Stream(std::istream& in, std::ostream& out);

// The same for a named file; file_open_error tagged with the name when it
// cannot be opened, and a read that fails on the way (memory running out
// among them) as rethrowReadFailure turns it into a read_error with the name.
void toUtf8Stream(const std::string& fileName, std::ostream& out);

// The whole named input, or the whole of `in` (the input named fileName), as
// UTF-8 text read with toUtf8Stream, its failed reads turned into read_errors
// tagged with the name and description (rethrowReadFailure); a read_error of
// toUtf8Stream (what the text holds) gets them too.
std::string readUtf8Text(const std::string& fileName, const std::string& description);
std::string readUtf8Text(std::istream& in, const std::string& fileName, const std::string& description);

// Reads the named input with toUtf8Stream and hands its text to `use` as a
// stream that throws when a read from it fails, so that a parse loop cannot
// end early on memory that ran out. An io_error on the way, `use`'s own
// included, gets the file's description (what the file is for) and name
// before it passes on; a failed read becomes such a read_error.
void readUtf8File(const std::string& fileName, const std::string& description,
                  const std::function<void(std::istream&)>& use);

// Converts the rest of `in` from `encoding` to UTF-8 into `out`. A unit that
// is not valid in the encoding becomes `replacement`; returns how many did.
// Throws invalid_conversion_error when there is no conversion from the
// encoding.
std::size_t convertToUtf8(std::istream& in, const std::string& encoding, std::ostream& out,
                          const std::string& replacement);

#endif
