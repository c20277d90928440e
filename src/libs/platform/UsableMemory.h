// How much memory this process can count on: the machine's physical memory,
// or less where a limit is set for the process. Work whose memory grows with
// its input, such as an exhaustive search, sizes its bound by it, so that it
// can end with a clear message before the system refuses it memory.
#ifndef CORVANE_PLATFORM_USABLEMEMORY_H
#define CORVANE_PLATFORM_USABLEMEMORY_H

#include <cstdint>

namespace platform {

// In bytes: the physical memory, lowered to the smallest of the process's
// soft limits on its address space, its data and its resident size (ulimit
// -v, -d, -m; the system does not enforce the last, so it is honoured here).
// At least 1.
std::uint64_t usableMemory();

}  // namespace platform

#endif
