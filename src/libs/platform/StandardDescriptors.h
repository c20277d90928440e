// Standard input, output and error as a console program finds them at start.
// One that was closed is held by /dev/null, so that no file the run opens
// takes its number: a run log on descriptor 1 would get every console line.
#ifndef CORVANE_PLATFORM_STANDARDDESCRIPTORS_H
#define CORVANE_PLATFORM_STANDARDDESCRIPTORS_H

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (read
// for 0, write for 1 and 2), or, where /dev/null does not open, the root
// folder as a path only, which no read or write reaches. Call before
// anything opens a file. Never throws.
void holdClosedStandardDescriptors();

// Whether standard output was closed when holdClosedStandardDescriptors ran:
// what the run writes there reaches no console.
bool standardOutputWasClosed();

}  // namespace platform

#endif
