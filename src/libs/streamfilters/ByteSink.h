// Collects a filter's output and hands it to the output stream in large
// blocks, so that writing a byte costs no stream call. The caller flushes at
// the end of its filter run; the destructor flushes whatever an exception left.
#ifndef CORVANE_STREAMFILTERS_BYTESINK_H
#define CORVANE_STREAMFILTERS_BYTESINK_H

#include <cstddef>
#include <ostream>
#include <string>

namespace corvane {

class ByteSink {
 public:
  explicit ByteSink(std::ostream& out) : out_(out) { buffer_.reserve(kFlushSize + 256); }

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
    buffer_.push_back(c);
    if (buffer_.size() >= kFlushSize) flush();
  }

  void write(const char* data, std::size_t size) {
    buffer_.append(data, size);
    if (buffer_.size() >= kFlushSize) flush();
  }

  void write(const std::string& text) { write(text.data(), text.size()); }

  void flush() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kFlushSize = 1 << 14;

  std::ostream& out_;
  std::string buffer_;
};

}  // namespace corvane

#endif
