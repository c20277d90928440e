// The temporary files a run is still writing or holding for its set, so that
// a run that is stopped from outside (Ctrl-C, a kill, a closed terminal, a
// timer, a broken pipe) or that ends while one exists leaves none of them
// behind. A temporary is listed from before its creation until it has taken
// its output's name or been removed. The list grows with the run: a text of
// many sections keeps thousands of temporaries until they take their names
// together.
#ifndef CORVANE_PLATFORM_PENDINGFILES_H
#define CORVANE_PLATFORM_PENDINGFILES_H

#include <string>

namespace platform {

class PendingFiles {
 public:
  // Lists a temporary; returns a ticket for forget(), or -1 when there is
  // no memory left to list it (the file must then not be made).
  static int add(const std::string& path);
  // Takes a temporary off the list once it is gone or renamed.
  static void forget(int ticket);

  // Removes every listed temporary. Safe inside a signal handler.
  static void removeAll();

  // On every stopping signal (StopSignals.h): removes every listed
  // temporary, then dies of the signal as it would have without us. A
  // signal the process was started ignoring stays ignored. SIGXFSZ is
  // ignored, so that a write past the file size limit fails and the run
  // reports it. For console programs only: a Java host owns the signals of
  // its process.
  static void removeOnSignals();

  // Held while a set of outputs takes its names (ReplacementSet::commit),
  // and while a scratch file has a name (ScratchFile). The clean-up at exit
  // or on a stopping signal waits until every commit under way has ended,
  // all in place or all back, before it removes anything, and no commit
  // starts once that clean-up has begun: a process that ends meanwhile
  // leaves each set earlier or new, never a mix, and no scratch file's name
  // made after its scan. The stopping signals must be blocked on the thread
  // while it holds one.
  class Commit {
   public:
    Commit();
    ~Commit();
    Commit(const Commit&) = delete;
    Commit& operator=(const Commit&) = delete;
    // False when the process is ending: the set must not be committed.
    bool started() const { return started_; }

   private:
    bool started_;
  };
};

}  // namespace platform

#endif
