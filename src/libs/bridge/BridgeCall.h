// The frame every exported bridge function runs in: the run never lets an
// exception into the Java host and always leaves the process-wide log empty,
// so no handler of one call outlives it.
#ifndef CORVANE_BRIDGE_BRIDGECALL_H
#define CORVANE_BRIDGE_BRIDGECALL_H

#include <functional>

// 0 when `run` returned, 1 when an exception ended it. An input or output
// error (such as a missing option file) and memory running out ("Out of
// memory.") are logged at error level first, so the host finds the reason in
// its log exchange file.
int runBridgeCall(const std::function<void()>& run);

#endif
