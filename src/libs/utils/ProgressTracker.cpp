#include "utils/ProgressTracker.h"

#include <cmath>

#include "exceptions/Assert.h"

namespace {

// Below this share of the announced steps the progress is the share itself;
// from here on the curve sqrt(1 - e^-x) takes over. The two meet within 4e-5,
// the curve just above the line, so the progress rises strictly with x.
const double CURVE_THRESHOLD = 0.7145;

}  // namespace

ProgressTracker::ProgressTracker(int periodCount)
    : finished(false), count(0), periodCount(periodCount) {}

ProgressTracker::~ProgressTracker() {}

void ProgressTracker::addListener(ProgressTrackerListener* listener) {
  CORVANE_ASSERT(listener != nullptr);
  listeners.push_back(listener);
  listener->update(getProgress());
}

void ProgressTracker::advance() {
  ++count;
  finished = false;
  notifyListeners();
}

void ProgressTracker::finish() {
  ++count;
  finished = true;
  notifyListeners();
}

void ProgressTracker::reset() {
  count = 0;
  finished = false;
  notifyListeners();
}

void ProgressTracker::setPeriodCount(int newPeriodCount) {
  periodCount = newPeriodCount;
  finished = false;
  notifyListeners();
}

double ProgressTracker::getProgress() const {
  if (finished) {
    return 1.0;
  }
  // A run announced with no periods at all is treated as one of a single
  // period: the value stays a number in [0, 1] and still rises with each step.
  const int periods = periodCount > 0 ? periodCount : 1;
  const double x = static_cast<double>(count) / static_cast<double>(periods);
  if (x < CURVE_THRESHOLD) {
    return x;
  }
  return std::sqrt(1.0 - std::exp(-1.0 * x));
}

void ProgressTracker::notifyListeners() {
  // Every listener hears the same value, computed once, first added first.
  const double progress = getProgress();
  for (ProgressTrackerListener* listener : listeners) {
    listener->update(progress);
  }
}
