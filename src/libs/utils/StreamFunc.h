// Free functions on byte streams: naming the encoding of an input from its
// byte-order mark or first bytes, reading and writing the UTF-8 mark, reading
// UTF-8 text one character, whitespace run or word at a time, and turning a
// stream that failed to open or to write into a tagged error (for an output
// file, OutputChecks.h).
#ifndef CORVANE_UTILS_STREAMFUNC_H
#define CORVANE_UTILS_STREAMFUNC_H

#include <cstddef>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

struct exception_base;

// Names the encoding of a stream that stands at its start: "UTF-8",
// "UTF-32BE", "UTF-32LE", "UTF-16BE", "UTF-16LE", "UTF-7", "UTF-1",
// "UTF-EBCDIC", "SCSU", "BOCU-1", "GB-18030", "ASCII" for an empty stream, or
// the empty string when it cannot tell. Looks at no more than eight bytes and
// leaves the stream good, after the mark when skipBOM is true (a UTF-7 mark
// is never skipped), else at its start. Throws std::invalid_argument when the
// stream is not good or not at its start.
std::string getEncoding(std::istream& stream, bool skipBOM);

// getEncoding in two steps, for readers that cannot seek back: they keep the
// bytes that name the encoding and read on after them.
//
// The bytes getEncoding looks at: up to eight, fewer only where the stream
// ends; the stream's state is cleared after them. Throws as getEncoding
// does; a stream that cannot tell its position (a pipe) counts as at its
// start.
std::string readEncodingProbe(std::istream& stream);
// The encoding getEncoding names for a stream that starts with `start`, and
// in `markLength` how many of those bytes are the byte-order mark to skip.
std::string encodingOfStart(const std::string& start, std::size_t& markLength);

// Consumes a UTF-8 byte-order mark (EF BB BF) and returns true; otherwise
// leaves the stream where it was and returns false, also when it is not good.
bool readBOM(std::istream& in);

// Writes EF BB BF when the stream is good and its put position is 0.
// Returns whether the mark was written.
bool writeBOM(std::ostream& out);

// The next character: one lead byte, whatever it is, plus every following
// byte 80-BF. Empty at the end of the input. The stream must not have failed.
std::string readChar(std::istream& in);
void readChar(std::istream& in, std::string& ch);

// The run of whitespace bytes (09-0D, 20) at the read position, possibly
// empty. The stream must not have failed.
void readWhitespace(std::istream& in, std::string& whitespace);

// One whitespace-delimited word, as a stream's string extraction reads it in
// the C locale (leading whitespace skipped, the field width honoured). When no
// word is left the string is empty and the stream has failed.
void readWord(std::istream& in, std::string& word);

// One line of a text file without its line end: like std::getline, and one
// trailing CR is dropped, so files written with CR LF read as their LF twins.
// False (line empty) when no line was left.
bool readTextLine(std::istream& in, std::string& line);

// Extracts one value with operator>> into a temporary and copies it to
// `target` only on success: a C++11 stream writes 0 on a failed numeric
// extraction, and a preset value must survive a bad field.
template <class T>
bool extractValue(std::istream& in, T& target) {
  T value{};
  if (!(in >> value)) return false;
  target = value;
  return true;
}

// Whether the file opens for reading; a folder does not. A pipe is judged by
// its permissions, not opened: its bytes are for the one real reading. Never
// throws; a file that memory running out kept from opening counts as one
// that opens, so that its reading meets the memory and says so.
bool canOpenFile(std::string fileName);

// Opens `in` on the file as std::ifstream::open does (a stream that did not
// open has failbit set). Memory that runs out while the file is opened
// throws std::bad_alloc: it, not the file, is then what went wrong.
void openToRead(std::ifstream& in, const std::string& fileName, std::ios::openmode mode);

// Throw file_open_error / file_write_error when the stream is not good, tagged
// with the file name and the description when they are not empty. A stream
// opened on a folder counts as not opened.
void checkOpenedFile(const std::basic_ios<char>& stream, const std::string& fileName,
                     const std::string& fileDescription);
void checkWrittenFile(const std::ostream& stream, const std::string& fileName,
                      const std::string& fileDescription);

// Tags the error with the file name and the description when they are not
// empty, as the checks above do.
void tagFile(exception_base& error, const std::string& fileName, const std::string& fileDescription);

// Makes a stream throw what goes wrong inside it instead of ending quietly:
// memory that runs out during one of its operations comes out as
// std::bad_alloc, a device that fails as std::ios_base::failure. A read loop
// over such a stream cannot take a failed read for the end of the input.
void throwWhenBad(std::ios& stream);

// Has a stream throw what goes wrong inside it (throwWhenBad) for as long as
// it lives, and gives the stream its own exception mask back afterwards.
class ThrowWhenBadScope {
 public:
  explicit ThrowWhenBadScope(std::ios& stream);
  ~ThrowWhenBadScope();
  ThrowWhenBadScope(const ThrowWhenBadScope&) = delete;
  ThrowWhenBadScope& operator=(const ThrowWhenBadScope&) = delete;

 private:
  std::ios& stream;
  std::ios::iostate mask;
};

// Marks the stream bad without letting it throw, whatever exceptions it
// asks for: for a catch handler that passes on the error that made the
// stream bad, which the stream's own std::ios_base::failure would otherwise
// replace (memory that ran out would read as a stream error).
void markBad(std::ios& stream);

// Call only inside a catch handler around the whole reading of one input.
// Turns a read that failed on the way into a read_error tagged with the file
// name and, when not empty, the description: memory that ran out
// (std::bad_alloc) into "Out of memory while reading the file.", a stream
// that failed (std::ios_base::failure) into "The file could not be read."
// with the reason as its text. Anything else is thrown on unchanged.
[[noreturn]] void rethrowReadFailure(const std::string& fileName, const std::string& fileDescription);

#endif
