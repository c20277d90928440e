// Advice to the system about the memory pages of a large buffer: give back
// the pages of a part that will not be read again before the buffer itself
// is freed, so that a large text being consumed front to back does not hold
// its full size until the end; and back a buffer about to be filled with huge
// pages where the system offers them, so that filling it costs a page fault
// per two megabytes rather than per four kilobytes.
#ifndef CORVANE_PLATFORM_PAGERELEASE_H
#define CORVANE_PLATFORM_PAGERELEASE_H

#include <cstddef>

namespace platform {

// The size of a huge page on the machines the suite runs on (x86-64).
constexpr std::size_t kHugePageBytes = std::size_t(1) << 21;

// Releases the whole pages inside [begin, end). Afterwards those bytes read as
// zeros. Only a hint: where the system refuses, nothing changes. Returns the
// point up to which pages were released (begin when none were).
const char* releasePages(const char* begin, const char* end);

// Asks for huge pages behind the whole huge pages inside [begin, begin +
// size), for the parts not yet touched. Only a hint: nothing changes where
// the system refuses.
void adviseHugePages(const void* begin, std::size_t size);

}  // namespace platform

#endif
