#include "platform/StopSignals.h"

#include <pthread.h>

namespace platform {

const std::vector<int>& stopSignals() {
  // SIGXFSZ is not among them: a console run ignores it, so that a write
  // past the file size limit fails with EFBIG and takes the error path.
  static const std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM,
                                           SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};
  return signals;
}

StopSignalsBlocked::StopSignalsBlocked() {
  sigset_t stopping;
  ::sigemptyset(&stopping);
  for (int signal : stopSignals()) ::sigaddset(&stopping, signal);
  ::pthread_sigmask(SIG_BLOCK, &stopping, &previous);
}

StopSignalsBlocked::~StopSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

}  // namespace platform
