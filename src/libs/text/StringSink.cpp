/*
 * Passes every write straight on to the target string. No put area is ever set, so single
 * characters arrive through overflow, which hands them to xsputn, where the line ends are decided.
 */
#include "text/StringSink.h"

#include <cstddef>

#include "platform/CrlfLines.h"

namespace corvane {

StringSink::int_type StringSink::overflow(int_type c) {
  // End-of-file carries no character to store, and not_eof reports success for it.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize StringSink::xsputn(const char* s, std::streamsize n) {
  if (crlf) {
    platform::writeCrlf(s, s + n, [this](const char* data, std::size_t size) {
      target.append(data, size);
      return true;
    });
  } else {
    target.append(s, static_cast<std::size_t>(n));
  }
  return n;
}

StringSink::pos_type StringSink::seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) {
  if (offset == 0 && direction == std::ios::cur && (which & std::ios::out) != 0) {
    // The size includes added CRs: "a\n" written to an empty target as CR LF gives position 3.
    return pos_type(static_cast<off_type>(target.size()));
  }
  return pos_type(off_type(-1));
}

}  // namespace corvane
