// Stream buffers that read a std::string in place, without copying it into a
// string stream: a seekable one for text read more than once, and one for
// text read for the last time, which gives its memory back as reading moves on.
#ifndef CORVANE_TEXT_STRINGSOURCE_H
#define CORVANE_TEXT_STRINGSOURCE_H

#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>

namespace corvane {

// Reads the string's bytes where they are; seekable, as readers that step
// back through their input need. The string must outlive the buffer and stay
// unchanged while it is read.
class StringSource : public std::streambuf {
 public:
  explicit StringSource(std::string& text);

 protected:
  pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;
  pos_type seekpos(pos_type position, std::ios::openmode which) override;
};

// Reads a string for the last time: the whole pages it has passed are handed
// back to the system (their bytes then read as zeros), so that a large text
// does not hold its memory while what is made from it grows. Strictly
// forward; the string is to be discarded afterwards.
class SpentStringSource : public std::streambuf {
 public:
  explicit SpentStringSource(std::string& text);

 protected:
  int_type underflow() override;

 private:
  // How much of the text is offered at a time: the pages before a window
  // are released when the next one is asked for.
  static constexpr std::ptrdiff_t kWindow = 4 << 20;

  void release(char* point);

  char* const end;
  char* released;
};

}  // namespace corvane

#endif
