// Gives whole memory pages of a buffer that will not be read again back to
// the system before the buffer itself is freed, so that a large text being
// consumed front to back does not hold its full size until the end.
#ifndef CORVANE_PLATFORM_PAGERELEASE_H
#define CORVANE_PLATFORM_PAGERELEASE_H

namespace platform {

// Releases the whole pages inside [begin, end). Afterwards those bytes read as
// zeros. Only a hint: where the system refuses, nothing changes. Returns the
// point up to which pages were released (begin when none were).
const char* releasePages(const char* begin, const char* end);

}  // namespace platform

#endif
