// Measures the wall-clock time of one run, so that an engine can log how long
// an input took. Reads a monotonic clock: adjusting the system time cannot
// make a run look shorter, or negative.
#ifndef CORVANE_UTILS_TIMER_H
#define CORVANE_UTILS_TIMER_H

#include <cstdint>

class Timer {
 public:
  // Starts timing.
  Timer();

  // Seconds since construction; the timer is never reset.
  double secondsPassed() const;

 private:
  std::int64_t startCount;  // clock ticks at construction
};

#endif
