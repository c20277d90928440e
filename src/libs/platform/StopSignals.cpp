#include "platform/StopSignals.h"

#include <pthread.h>

namespace platform {

StopSignalsBlocked::StopSignalsBlocked() {
  sigset_t stopping;
  ::sigemptyset(&stopping);
  ::sigaddset(&stopping, SIGINT);
  ::sigaddset(&stopping, SIGTERM);
  ::sigaddset(&stopping, SIGHUP);
  ::pthread_sigmask(SIG_BLOCK, &stopping, &previous);
}

StopSignalsBlocked::~StopSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

}  // namespace platform
