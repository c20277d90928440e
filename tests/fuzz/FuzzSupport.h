// Shared pieces of the fuzz targets: taking typed values off the front of the
// fuzzer's bytes, a stream buffer that hands over a few bytes per read as a
// pipe does, a strict UTF-8 check, a failure that names the property, and
// the path of a file a target writes its input to for a reader that opens one.
#ifndef CORVANE_TESTS_FUZZ_FUZZSUPPORT_H
#define CORVANE_TESTS_FUZZ_FUZZSUPPORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <unistd.h>

#include "streamfilters/StreamFilter.h"

namespace fuzz {

// A property that does not hold is a finding like a crash: say which and stop.
[[noreturn]] inline void fail(const char* property, const std::string& detail = std::string()) {
  std::fprintf(stderr, "\nPROPERTY FAILED: %s\n%s\n", property, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition, detail)          \
  do {                                         \
    if (!(condition)) ::fuzz::fail(#condition, (detail)); \
  } while (0)

// A file of this process in the system's temporary folder, for the readers
// that take a path; `name` tells the files of one target apart.
inline std::string scratchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("corvane-fuzz-" + name + "-" + std::to_string(getpid()) + ".tmp"))
      .string();
}

// Printable form of a byte string for failure messages.
inline std::string show(const std::string& bytes, std::size_t limit = 400) {
  std::string out;
  char hex[8];
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (bytes.size() > limit) out += "...";
  return out;
}

// Reads typed values off the front of the fuzzer's bytes; once they run out
// every value is 0 and every string empty.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool flag() { return (byte() & 1) != 0; }
  // A value in [0, bound), bound at most 256.
  unsigned below(unsigned bound) { return bound == 0 ? 0 : byte() % bound; }
  // Bytes up to the next `separator` (consumed, not kept), or the rest.
  std::string until(std::uint8_t separator) {
    std::string out;
    while (pos_ < size_) {
      std::uint8_t c = data_[pos_++];
      if (c == separator) break;
      out.push_back(static_cast<char>(c));
    }
    return out;
  }
  std::string rest() {
    std::string out(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
    pos_ = size_;
    return out;
  }
  bool empty() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Hands out its text a few bytes per read (a pattern of sizes from `seed`),
// from the get area and from bulk reads alike, as a pipe or a socket may.
// Readers that take blocks through sgetn (ByteSource) must give the same
// result as with one large read. Not seekable.
class TrickleBuffer : public std::streambuf {
 public:
  TrickleBuffer(std::string text, unsigned seed) : text_(std::move(text)), seed_(seed | 1) {}

 protected:
  int_type underflow() override {
    if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (pos_ >= text_.size()) return traits_type::eof();
    std::size_t n = nextSize();
    char* begin = &text_[pos_];
    // Everything read stays behind the read position, so that putting back
    // a byte peeked at across a border works as in a string stream.
    setg(&text_[0], begin, begin + n);
    pos_ += n;
    return traits_type::to_int_type(*begin);
  }

  std::streamsize xsgetn(char* s, std::streamsize count) override {
    if (count <= 0) return 0;
    if (gptr() == nullptr || gptr() == egptr()) {
      if (underflow() == traits_type::eof()) return 0;
    }
    std::streamsize n = std::min<std::streamsize>(count, egptr() - gptr());
    traits_type::copy(s, gptr(), static_cast<std::size_t>(n));
    gbump(static_cast<int>(n));
    return n;
  }

 private:
  std::size_t nextSize() {
    seed_ = seed_ * 1103515245u + 12345u;
    std::size_t n = 1 + ((seed_ >> 16) % 7);
    if ((seed_ >> 8) % 16 == 0) n = 1 + ((seed_ >> 12) % 3000);
    return std::min(n, text_.size() - pos_);
  }

  std::string text_;
  std::size_t pos_ = 0;
  unsigned seed_;
};

// The filter's output for `text`, read at once or a trickle at a time.
inline std::string runWhole(StreamFilter& filter, const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  filter.filter(in, out);
  return out.str();
}
inline std::string runTrickled(StreamFilter& filter, const std::string& text, unsigned seed) {
  TrickleBuffer buffer(text, seed);
  std::istream in(&buffer);
  std::ostringstream out;
  filter.filter(in, out);
  return out.str();
}

// Well-formed UTF-8: no stray continuation byte, no truncated sequence, no
// overlong form, no surrogate, nothing above U+10FFFF.
inline bool isValidUtf8(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int length;
    unsigned lowest;
    unsigned codePoint;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2, lowest = 0x80, codePoint = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, lowest = 0x800, codePoint = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, lowest = 0x10000, codePoint = c & 0x07;
    } else {
      return false;
    }
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

}  // namespace fuzz

#endif
