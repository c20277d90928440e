/*
 * Stores a steady-clock tick count at construction and converts the ticks elapsed since into
 * seconds.
 */
#include "utils/Timer.h"

#include <chrono>

#include "exceptions/Assert.h"

namespace {

typedef std::chrono::steady_clock Clock;

std::int64_t currentCount() {
  return static_cast<std::int64_t>(Clock::now().time_since_epoch().count());
}

// Clock ticks per second.
double frequency() {
  // A tick period of 1/1000 second gives 1000.0.
  return static_cast<double>(Clock::period::den) / static_cast<double>(Clock::period::num);
}

}  // namespace

Timer::Timer() : startCount(currentCount()) {}

double Timer::secondsPassed() const {
  // Subtracts as integers first, since large tick counts could lose low digits as doubles.
  const double secondsPassed = static_cast<double>(currentCount() - startCount) / frequency();
  CORVANE_ASSERT(secondsPassed >= 0);
  return secondsPassed;
}
