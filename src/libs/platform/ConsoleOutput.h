// Whether what a console program wrote to standard output reached it: a
// redirected console may sit on a full disk or a device that takes nothing,
// and a program that says nothing of it passes an empty result for a finished
// one.
#ifndef CORVANE_PLATFORM_CONSOLEOUTPUT_H
#define CORVANE_PLATFORM_CONSOLEOUTPUT_H

#include <string>

namespace platform {

// From now on std::cout keeps the system's reason for the first write of
// its that fails: a failed write leaves the stream bad, and by the end of the
// run the reason would be gone. Call before anything is written; a stream
// buffer put on std::cout later is not watched.
void watchStandardOutput();

// Flushes standard output (the C++ stream and the C stream under it) and
// closes a duplicate of its descriptor, since some file systems report a
// failed write only when a descriptor is closed. True when every write
// reached it; otherwise false, with the system's reason in `reason` when it
// is known (empty otherwise). A standard output that was closed before the
// program started (platform::holdClosedStandardDescriptors) counts as
// written when nothing was written to it; anything written to it failed.
bool flushStandardOutput(std::string& reason);

}  // namespace platform

#endif
