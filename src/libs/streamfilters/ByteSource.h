// Reads a filter's input stream in large blocks straight from its stream
// buffer, so that filters which look at every byte pay no stream call (and no
// sentry) per byte. Only the bytes a filter consumes count as read. Filters
// that scan whole runs use the bulk access: the unconsumed bytes in place.
#ifndef CORVANE_STREAMFILTERS_BYTESOURCE_H
#define CORVANE_STREAMFILTERS_BYTESOURCE_H

#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <string>
#include <utility>

#include "utils/StreamFunc.h"
#include "utils/Utf8Unit.h"

namespace corvane {

class ByteSource {
 public:
  // A stream that is not good gives no bytes at all, as a read loop guarded
  // by good() would.
  explicit ByteSource(std::istream& in)
      : in_(in), buffer_(new char[kBlockSize]), capacity_(kBlockSize), pos_(buffer_.get()),
        end_(buffer_.get()), ended_(!in.good()), started_(in.good()) {}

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

  // Bulk access: the bytes read and not yet consumed are [begin(), end()).
  const char* begin() const { return pos_; }
  const char* end() const { return end_; }
  // Consumes the bytes before upTo, a place in [begin(), end()].
  void consume(const char* upTo) { pos_ = upTo; }
  // Reads another block after the unconsumed bytes, which stay (possibly
  // moved). False when the input has ended; no further block will come.
  bool readMore() {
    if (ended_) return false;
    std::size_t kept = static_cast<std::size_t>(end_ - pos_);
    if (capacity_ - kept < kBlockSize) {
      std::size_t capacity = 2 * capacity_ > kept + kBlockSize ? 2 * capacity_ : kept + kBlockSize;
      std::unique_ptr<char[]> bigger(new char[capacity]);
      if (kept > 0) std::memcpy(bigger.get(), pos_, kept);
      buffer_ = std::move(bigger);
      capacity_ = capacity;
    } else if (kept > 0 && pos_ != buffer_.get()) {
      std::memmove(buffer_.get(), pos_, kept);
    }
    pos_ = buffer_.get();
    end_ = pos_ + kept;
    std::streamsize got = readBlock(buffer_.get() + kept, capacity_ - kept);
    if (got <= 0) return false;
    end_ += got;
    return true;
  }
  bool ended() const { return ended_; }

  // Bulk access by UTF-8 unit: the unconsumed bytes as unsigned bytes, and
  // where their complete units end (the last unit may go on in the next
  // block, unless the input has ended).
  const unsigned char* unitBegin() const { return reinterpret_cast<const unsigned char*>(pos_); }
  const unsigned char* unitEnd() const { return reinterpret_cast<const unsigned char*>(end_); }
  const unsigned char* completeUnitsEnd() const {
    return reinterpret_cast<const unsigned char*>(completeUtf8Units(pos_, end_, ended_));
  }
  void consume(const unsigned char* upTo) { pos_ = reinterpret_cast<const char*>(upTo); }

  // Leaves the stream in the state a byte-wise read to its end would have
  // left: eofbit, and failbit where the last read found no data.
  void finish(std::ios::iostate state) {
    if (started_) in_.setstate(state);
  }

 private:
  static constexpr std::size_t kBlockSize = 1 << 14;

  bool refill() {
    if (ended_) return false;
    std::streamsize got = readBlock(buffer_.get(), capacity_);
    if (got <= 0) return false;
    pos_ = buffer_.get();
    end_ = pos_ + got;
    return true;
  }

  // Reads up to size bytes to target; 0 or less marks the input as ended.
  // A read that fails (a device error, memory running out in the buffer
  // underneath) passes on, the stream marked bad: it is not the input's end.
  std::streamsize readBlock(char* target, std::size_t size) {
    std::streamsize got = 0;
    try {
      std::streambuf* buffer = in_.rdbuf();
      if (buffer != nullptr) got = buffer->sgetn(target, static_cast<std::streamsize>(size));
    } catch (...) {
      ended_ = true;
      markBad(in_);
      throw;
    }
    if (got <= 0) ended_ = true;
    return got;
  }

  std::istream& in_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  const char* pos_;
  const char* end_;
  bool ended_;
  bool started_;
};

}  // namespace corvane

#endif
