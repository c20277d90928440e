// Turns steps done out of an expected number of periods into a progress value
// and pushes each new value to its listeners. Past about 70% the value follows
// a saturating curve, so a run that takes more steps than announced still
// keeps rising towards 1.0; only finish() gives 1.0 at once.
#ifndef CORVANE_UTILS_PROGRESSTRACKER_H
#define CORVANE_UTILS_PROGRESSTRACKER_H

#include <vector>

#include "utils/ProgressTrackerListener.h"

class ProgressTracker {
 public:
  explicit ProgressTracker(int periodCount);
  virtual ~ProgressTracker();

  // Appends the listener (not owned; it must outlive its place in the list)
  // and tells it the current progress at once.
  void addListener(ProgressTrackerListener* listener);

  // Each of these changes the state and then tells every listener.
  void advance();
  void finish();  // counts as a step, and pins the progress at 1.0
  void reset();
  void setPeriodCount(int periodCount);

  double getProgress() const;

 private:
  void notifyListeners();

  bool finished;
  int count;
  int periodCount;
  std::vector<ProgressTrackerListener*> listeners;
};

#endif
