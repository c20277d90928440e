// The receiving side of a ProgressTracker: told every new progress value,
// synchronously, from inside the tracker operation that changed it.
#ifndef CORVANE_UTILS_PROGRESSTRACKERLISTENER_H
#define CORVANE_UTILS_PROGRESSTRACKERLISTENER_H

class ProgressTrackerListener {
 public:
  virtual ~ProgressTrackerListener() {}

  // Receives the progress, from 0.0 up to 1.0.
  virtual void update(double progress) = 0;
};

#endif
