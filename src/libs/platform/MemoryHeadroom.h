// How much more memory this process can take now: what the machine has
// available, what its control group still allows, and what its address-space
// limit (ulimit -v) leaves beside what it has mapped already, whichever is
// least. Work that can trade memory for disk sizes its share by it.
#ifndef CORVANE_PLATFORM_MEMORYHEADROOM_H
#define CORVANE_PLATFORM_MEMORYHEADROOM_H

#include <cstdint>

namespace platform {

// In bytes; the largest value when the system tells nothing.
std::uint64_t memoryHeadroom();

}  // namespace platform

#endif
