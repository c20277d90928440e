// Stream buffers that append what is written to a std::string the caller
// owns (and may have sized beforehand), instead of a string stream that
// doubles and copies its buffer as the text grows: as it is, or with every LF
// stored as CR LF, the way a file of the suite's formats holds it.
#ifndef CORVANE_TEXT_STRINGSINK_H
#define CORVANE_TEXT_STRINGSINK_H

#include <ios>
#include <streambuf>
#include <string>

namespace corvane {

class StringSink : public std::streambuf {
 public:
  explicit StringSink(std::string& target) : target(target) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // Only tells the put position (the target's size), as tellp asks.
  pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;

 private:
  std::string& target;
};

// Appends with every LF stored as CR LF. Read back line by line, with one
// trailing CR dropped per line, it gives the lines that were written.
class CrlfStringSink : public std::streambuf {
 public:
  explicit CrlfStringSink(std::string& target) : target(target) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  std::string& target;
};

}  // namespace corvane

#endif
