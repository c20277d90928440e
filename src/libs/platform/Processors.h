// How many processors this process may run on: the ones its affinity mask
// allows (taskset, a container's CPU set), not every processor the machine has.
// Work is spread over threads only where more than one is there to take it.
#ifndef CORVANE_PLATFORM_PROCESSORS_H
#define CORVANE_PLATFORM_PROCESSORS_H

namespace platform {

// At least 1.
unsigned usableProcessors();

}  // namespace platform

#endif
