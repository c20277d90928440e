// The console side of an engine that asks its front end whether to stop and
// tells it how far it has got: at the console nobody cancels a run and
// nobody watches its progress.
#ifndef CORVANE_UTILS_CONSOLEFRONTEND_H
#define CORVANE_UTILS_CONSOLEFRONTEND_H

template <class Engine>
class ConsoleFrontEnd : public Engine {
 public:
  // Virtual rather than override: an engine that never asks one of them
  // (Tessel reports its progress to its tracker) still gets it, as an
  // operation of its own.
  virtual bool isCancelled() { return false; }
  virtual void setProgress(double) {}
};

#endif
