// What a console stream receives while a check runs, for checks of what a
// program's frame or a log handler shows its user.
#ifndef CORVANE_TESTS_SUPPORT_CAPTUREDSTREAM_H
#define CORVANE_TESTS_SUPPORT_CAPTUREDSTREAM_H

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace corvane_test {

// Collects what is written to `stream` (std::cout, std::cerr) for the life of
// the object, and gives the stream its own buffer back afterwards.
class CapturedStream {
 public:
  explicit CapturedStream(std::ostream& stream) : stream_(stream), old_(stream.rdbuf(text_.rdbuf())) {}
  ~CapturedStream() { stream_.rdbuf(old_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::string text() const { return text_.str(); }

 private:
  std::ostream& stream_;
  std::ostringstream text_;
  std::streambuf* old_;
};

}  // namespace corvane_test

#endif
