// Reads a filter's input stream in large blocks straight from its stream
// buffer, so that filters which look at every byte pay no stream call (and no
// sentry) per byte. Only the bytes a filter consumes count as read.
#ifndef CORVANE_STREAMFILTERS_BYTESOURCE_H
#define CORVANE_STREAMFILTERS_BYTESOURCE_H

#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <string>

namespace corvane {

class ByteSource {
 public:
  // A stream that is not good gives no bytes at all, as a read loop guarded
  // by good() would.
  explicit ByteSource(std::istream& in)
      : in_(in), buffer_(new char[kBlockSize]), pos_(buffer_.get()), end_(buffer_.get()),
        ended_(!in.good()), started_(in.good()) {}

  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // The next byte as 0-255, or -1 once the input has ended.
  int get() {
    if (pos_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*pos_++);
  }

  // The next byte without consuming it, or -1 at the end.
  int peek() {
    if (pos_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*pos_);
  }

  // Appends the bytes up to the next LF to line, the LF itself only when
  // keepLf is set. Returns whether an LF ended the line (false: the input
  // ended first, possibly after no byte at all).
  bool readLine(std::string& line, bool keepLf) {
    for (;;) {
      if (pos_ == end_ && !refill()) return false;
      const char* lf = static_cast<const char*>(std::memchr(pos_, '\n', end_ - pos_));
      if (lf == nullptr) {
        line.append(pos_, end_);
        pos_ = end_;
        continue;
      }
      line.append(pos_, keepLf ? lf + 1 : lf);
      pos_ = lf + 1;
      return true;
    }
  }

  // Leaves the stream in the state a byte-wise read to its end would have
  // left: eofbit, and failbit where the last read found no data.
  void finish(std::ios::iostate state) {
    if (started_) in_.setstate(state);
  }

 private:
  static constexpr std::size_t kBlockSize = 1 << 14;

  bool refill() {
    if (ended_) return false;
    std::streamsize got = 0;
    try {
      std::streambuf* buffer = in_.rdbuf();
      if (buffer != nullptr) got = buffer->sgetn(buffer_.get(), kBlockSize);
    } catch (...) {
      ended_ = true;
      in_.setstate(std::ios::badbit);  // rethrows when the stream asks for it
      return false;
    }
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    pos_ = buffer_.get();
    end_ = pos_ + got;
    return true;
  }

  std::istream& in_;
  std::unique_ptr<char[]> buffer_;
  const char* pos_;
  const char* end_;
  bool ended_;
  bool started_;
};

}  // namespace corvane

#endif
