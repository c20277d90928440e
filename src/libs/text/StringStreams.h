// Streams over a std::string in memory, reading it in place or appending to
// it, that throw what goes wrong inside them: memory that runs out while a
// text is read or written in memory must end the work, not pass for the end
// of the text or for a write that was done.
#ifndef CORVANE_TEXT_STRINGSTREAMS_H
#define CORVANE_TEXT_STRINGSTREAMS_H

#include <istream>
#include <ostream>
#include <string>

#include "text/StringSink.h"
#include "text/StringSource.h"

namespace corvane {

// Reads the string in place (StringSource: seekable).
class StringInput : public std::istream {
 public:
  explicit StringInput(std::string& text);

 private:
  StringSource source;
};

// Reads the string for the last time (SpentStringSource).
class SpentStringInput : public std::istream {
 public:
  explicit SpentStringInput(std::string& text);

 private:
  SpentStringSource source;
};

// Appends to the string (StringSink).
class StringOutput : public std::ostream {
 public:
  explicit StringOutput(std::string& target, StringSink::LineEnds lineEnds = StringSink::LineEnds::AsWritten);

 private:
  StringSink sink;
};

}  // namespace corvane

#endif
