// The temporary files a run is still writing, so that a run that is stopped
// from outside (Ctrl-C, a kill, a closed terminal) or that ends while one is
// open leaves none of them behind. A temporary is listed from its creation
// until it has taken its output's name or been removed.
#ifndef CORVANE_PLATFORM_PENDINGFILES_H
#define CORVANE_PLATFORM_PENDINGFILES_H

#include <string>

namespace platform {

class PendingFiles {
 public:
  // Lists a temporary; returns a ticket for forget(), -1 when the list is
  // full (the file is then not removed on a signal, nothing else changes).
  static int add(const std::string& path);
  // Takes a temporary off the list once it is gone or renamed.
  static void forget(int ticket);

  // Removes every listed temporary. Safe inside a signal handler.
  static void removeAll();

  // On SIGINT, SIGTERM and SIGHUP: removes every listed temporary, then dies
  // of the signal as it would have without us. A signal the process was
  // started ignoring stays ignored. For console programs only: a Java host
  // owns the signals of its process.
  static void removeOnSignals();
};

}  // namespace platform

#endif
