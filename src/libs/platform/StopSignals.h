// Threads started while a StopSignalsBlocked lives never take a stopping
// signal (SIGINT, SIGTERM, SIGHUP): the thread that writes the outputs does.
// Its handler then runs while that thread stands still, never while it is
// halfway through making a temporary file, which a handler on another thread
// could miss.
#ifndef CORVANE_PLATFORM_STOPSIGNALS_H
#define CORVANE_PLATFORM_STOPSIGNALS_H

#include <signal.h>

namespace platform {

class StopSignalsBlocked {
 public:
  // Blocks the stopping signals on the calling thread, so that the threads
  // it starts inherit the block.
  StopSignalsBlocked();
  // Gives the calling thread its signals back.
  ~StopSignalsBlocked();

  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

 private:
  sigset_t previous;
};

}  // namespace platform

#endif
