// Starting a worker thread where memory may run out: a thread whose stack
// cannot be mapped fails with "Resource temporarily unavailable", which says
// nothing of the cause. Memory that runs out here reads as it does anywhere
// else: std::bad_alloc.
#ifndef CORVANE_PLATFORM_THREADSTART_H
#define CORVANE_PLATFORM_THREADSTART_H

#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Whether a thread that could not start (`refusal`) was refused for want of
// memory for its stack, rather than for a limit on the number of threads.
bool threadLackedMemory(const std::system_error& refusal);

// Starts `work` on a new thread, appended to `threads`. Throws std::bad_alloc
// when there is no memory for the thread, and what std::thread throws
// otherwise.
template <class Work>
void startThread(std::vector<std::thread>& threads, Work&& work) {
  try {
    threads.emplace_back(std::forward<Work>(work));
  } catch (const std::system_error& refusal) {
    if (threadLackedMemory(refusal)) throw std::bad_alloc();
    throw;
  }
}

}  // namespace platform

#endif
