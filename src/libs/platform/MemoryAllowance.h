// How much memory a run may still take, and what sets that amount: what its
// control group allows beside what the group uses, the memory the system has
// available, or what a process limit (ulimit -v, -d, -m) leaves. A budget or
// a bound sized by it can say where its size came from.
#ifndef CORVANE_PLATFORM_MEMORYALLOWANCE_H
#define CORVANE_PLATFORM_MEMORYALLOWANCE_H

#include <cstdint>
#include <string>

namespace platform {

enum class MemoryLimit { ControlGroup, AvailableMemory, AddressSpace, DataSize, ResidentSize, PhysicalMemory, None };

struct MemoryAllowance {
  // In bytes; the largest value with MemoryLimit::None.
  std::uint64_t bytes;
  MemoryLimit limit;
};

// How a log line names a limit: "what the control group allows", "available
// memory", "the address-space limit", "the data-size limit", "the
// resident-size limit", "physical memory" or "no known limit".
const char* limitName(MemoryLimit limit);

// How a log line names a size of memory: bytes below a kilobyte, whole
// kilobytes below a megabyte, else megabytes, rounded ("640 KB").
std::string sizeText(std::uint64_t bytes);

// The least of these rooms, with the one it came from (the first of them on a
// tie):
// - the control group: for the process's own memory group (version 1 or 2)
//   and every group above it that has a limit, the limit less the group's
//   use, where page cache the kernel may reclaim (inactive_file) does not
//   count as used; a limit below the use leaves nothing;
// - the memory the system has available (MemAvailable; MemTotal, as physical
//   memory, where the kernel does not say);
// - the process's soft limits on its address space and its data, less its
//   size and its data, and less `addressReserve`, the address space the run
//   will still map beside its data (the stacks and malloc arenas of threads
//   it is yet to start);
// - its soft limit on its resident size, whole: the system does not enforce
//   it, so it says what the user means the process to hold at most.
// The files are read under `root`, the folder holding proc/ and sys/: "/"
// for this process, a made-up tree in a test.
MemoryAllowance memoryAllowance(std::uint64_t addressReserve = 0, const std::string& root = "/");

}  // namespace platform

#endif
