#include "text/StringStreams.h"

#include "utils/StreamFunc.h"

namespace corvane {

// The base stream is built before the buffer it reads, so it gets the buffer
// only once that exists.
StringInput::StringInput(std::string& text) : std::istream(nullptr), source(text) {
  rdbuf(&source);
  throwWhenBad(*this);
}

SpentStringInput::SpentStringInput(std::string& text) : std::istream(nullptr), source(text) {
  rdbuf(&source);
  throwWhenBad(*this);
}

StringOutput::StringOutput(std::string& target, StringSink::LineEnds lineEnds)
    : std::ostream(nullptr), sink(target, lineEnds) {
  rdbuf(&sink);
  throwWhenBad(*this);
}

}  // namespace corvane
