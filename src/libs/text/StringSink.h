// A stream buffer that appends what is written to a std::string the caller
// owns (and may have sized beforehand), instead of a string stream that
// doubles and copies its buffer as the text grows. Line ends are stored as
// written, or with every LF as CR LF, the way a file of the suite's formats
// holds them.
#ifndef CORVANE_TEXT_STRINGSINK_H
#define CORVANE_TEXT_STRINGSINK_H

#include <ios>
#include <streambuf>
#include <string>

namespace corvane {

class StringSink : public std::streambuf {
 public:
  enum class LineEnds { AsWritten, Crlf };

  explicit StringSink(std::string& target, LineEnds lineEnds = LineEnds::AsWritten)
      : target(target), crlf(lineEnds == LineEnds::Crlf) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // Only tells the put position (the target's size), as tellp asks.
  pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;

 private:
  std::string& target;
  const bool crlf;
};

}  // namespace corvane

#endif
