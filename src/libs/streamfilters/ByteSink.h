// Collects a filter's output and hands it to the output stream in large
// blocks, so that writing a byte costs no stream call. The caller flushes at
// the end of its filter run; the destructor flushes whatever an exception left.
#ifndef CORVANE_STREAMFILTERS_BYTESINK_H
#define CORVANE_STREAMFILTERS_BYTESINK_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "utils/StreamFunc.h"

namespace corvane {

class ByteSink {
 public:
  explicit ByteSink(std::ostream& out)
      : out_(out), buffer_(new char[kFlushSize]), cur_(buffer_.get()), limit_(buffer_.get() + kFlushSize) {}

  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Text written before an exception still reaches the stream, as it would
  // have with byte-wise writes; a stream that throws here is not our concern.
  ~ByteSink() {
    try {
      flush();
    } catch (...) {
    }
  }

  void put(char c) {
    if (cur_ == limit_) flush();
    *cur_++ = c;
  }

  void write(const char* data, std::size_t size) {
    if (size > static_cast<std::size_t>(limit_ - cur_)) {
      flush();
      if (size >= kFlushSize) {
        send(data, size);
        return;
      }
    }
    std::memcpy(cur_, data, size);
    cur_ += size;
  }

  void write(const std::string& text) { write(text.data(), text.size()); }

  // The most room asks for at once.
  static constexpr std::size_t kMaxRoom = 1 << 12;

  // Room for size bytes (at most kMaxRoom) to be written in place; commit
  // tells where the bytes written there end.
  char* room(std::size_t size) {
    if (size > static_cast<std::size_t>(limit_ - cur_)) flush();
    return cur_;
  }
  void commit(char* end) { cur_ = end; }

  void flush() {
    if (cur_ == buffer_.get()) return;
    char* start = buffer_.get();
    std::size_t size = static_cast<std::size_t>(cur_ - start);
    cur_ = start;
    send(start, size);
  }

 private:
  // Memory that runs out in the stream's buffer (a text held in memory)
  // passes on as std::bad_alloc, the stream marked bad: a filter whose output
  // was lost must not end as if it had written it.
  void send(const char* data, std::size_t size) {
    // A stream that already failed takes nothing more, as with a stream write.
    std::streambuf* buffer = out_.rdbuf();
    if (!out_.good() || buffer == nullptr) return;
    const std::streamsize length = static_cast<std::streamsize>(size);
    try {
      if (buffer->sputn(data, length) != length) out_.setstate(std::ios::badbit);
    } catch (...) {
      markBad(out_);
      throw;
    }
  }

  static constexpr std::size_t kFlushSize = 1 << 14;

  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;
  char* cur_;
  char* limit_;
};

}  // namespace corvane

#endif
