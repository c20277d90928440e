// The address space worker threads take beside a run's data: each thread's
// stack and, where the C library gives threads malloc arenas of their own,
// an arena's reservation of 64 MB. Under an address-space limit (ulimit -v)
// those reservations, not the memory in use, are what runs out first, so a
// program may have its threads share the one main arena there.
#ifndef CORVANE_PLATFORM_THREADMEMORY_H
#define CORVANE_PLATFORM_THREADMEMORY_H

#include <cstddef>
#include <cstdint>

namespace platform {

// The address space a new thread's stack maps by default, as the C library's
// default thread attributes give it: the stack (the soft stack limit when
// the program started, or the architecture's own size where that was
// unlimited, 2 MiB on x86-64) and its guard pages.
std::size_t threadStackSize();

// Where an address-space limit is set, has every thread allocate from the
// main arena. A program calls it before it starts its first thread; it
// leaves a host process that loads a library alone.
void shareMallocArenaUnderAddressLimit();

// The address space `threads` threads yet to start may map: their stacks,
// and their arenas unless the arena is shared; the largest value where that
// is more than 64 bits can count.
std::uint64_t threadAddressSpace(unsigned threads);

}  // namespace platform

#endif
