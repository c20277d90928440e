// The line ends of the suite's file formats: every LF written goes out as
// CR LF. The one writer of that rule, used by the CR LF file stream and by
// text kept in memory the way such a file stores it.
#ifndef CORVANE_PLATFORM_CRLFLINES_H
#define CORVANE_PLATFORM_CRLFLINES_H

#include <cstddef>
#include <cstring>

namespace platform {

// Hands [begin, end) to write(data, size) piece by piece, with every LF
// written as CR LF. Stops as soon as write returns false, and returns
// whether every piece was written.
template <class Write>
bool writeCrlf(const char* begin, const char* end, Write&& write) {
  while (begin < end) {
    const void* found = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    if (stop > begin && !write(begin, static_cast<std::size_t>(stop - begin))) return false;
    if (found == nullptr) break;
    if (!write("\r\n", 2)) return false;
    begin = stop + 1;
  }
  return true;
}

}  // namespace platform

#endif
