// The stopping signals: those that end a process by default when nobody
// handles them, and that a console run takes to remove its temporaries first
// (PendingFiles). One list, so that the signals a handler is set for are
// the signals every other thread holds back: threads started while a
// StopSignalsBlocked lives never take one, so the thread that writes the
// outputs does. Its handler then runs while that thread stands still, never
// while it is halfway through making a temporary file, which a handler on
// another thread could miss. The same block keeps a stop out of the renames
// that put a set of outputs in place.
#ifndef CORVANE_PLATFORM_STOPSIGNALS_H
#define CORVANE_PLATFORM_STOPSIGNALS_H

#include <signal.h>

#include <vector>

namespace platform {

// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
// SIGXCPU, SIGVTALRM and SIGPROF.
const std::vector<int>& stopSignals();

class StopSignalsBlocked {
 public:
  // Blocks the stopping signals on the calling thread, so that the threads
  // it starts inherit the block.
  StopSignalsBlocked();
  // Gives the calling thread its signals back; one that came meanwhile is
  // taken now.
  ~StopSignalsBlocked();

  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

 private:
  sigset_t previous;
};

}  // namespace platform

#endif
