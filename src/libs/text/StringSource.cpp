/*
 * Lets a stream read a string's own storage as its get area. StringSource exposes the whole text
 * at once, so its seeks only move the read pointer. SpentStringSource exposes one window after
 * another and, at each refill, releases the memory behind the new one.
 */
#include "text/StringSource.h"

#include <algorithm>
#include <cstdint>

#include "platform/PageRelease.h"

namespace corvane {

StringSource::StringSource(std::string& text) {
  // An empty text gives three null pointers, which read as the end at once.
  char* begin = text.empty() ? nullptr : &text[0];
  setg(begin, begin, begin + text.size());
}

StringSource::pos_type StringSource::seekoff(off_type offset, std::ios::seekdir direction,
                                             std::ios::openmode which) {
  if ((which & std::ios::in) == 0) return pos_type(off_type(-1));
  const off_type base = direction == std::ios::beg   ? 0
                        : direction == std::ios::cur ? gptr() - eback()
                                                     : egptr() - eback();
  const off_type target = base + offset;
  // The end itself is a valid position: in 10 bytes, -3 from the end gives 7 and 0 gives 10, while
  // +1 fails.
  if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + target, egptr());
  return pos_type(target);
}

StringSource::pos_type StringSource::seekpos(pos_type position, std::ios::openmode which) {
  return seekoff(off_type(position), std::ios::beg, which);
}

SpentStringSource::SpentStringSource(std::string& text)
    : end(text.empty() ? nullptr : &text[0] + text.size()), released(text.empty() ? nullptr : &text[0]) {
  // Starting with an empty area makes the first read call underflow, which opens the first window.
  setg(released, released, released);
}

SpentStringSource::int_type SpentStringSource::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  char* from = egptr();
  // This comes before the end check so that the last window is released too.
  release(from);
  if (from == end) return traits_type::eof();
  char* to = from + std::min<std::ptrdiff_t>(kWindow, end - from);
  setg(from, from, to);
  return traits_type::to_int_type(*from);
}

// Gives back the pages between what was released before and point, up to
// a huge-page boundary: giving back part of a huge page would split it.
void SpentStringSource::release(char* point) {
  const std::uintptr_t huge = platform::kHugePageBytes;
  // Clearing the low bits rounds down to a multiple of the page size: were that 0x200000, point
  // 0x500000 would give 0x400000.
  char* const boundary = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(point) & ~(huge - 1));
  // released advances only when the whole range was given back; otherwise the next refill tries
  // again from the same start.
  if (released != nullptr && boundary > released && platform::releasePages(released, boundary) == boundary) {
    released = boundary;
  }
}

}  // namespace corvane
