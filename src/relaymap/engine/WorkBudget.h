// The work a search may still do, in units: a link looked at counts one, a
// step taken from a heap four. A search that cannot take a step's units
// stops and hands the query on.
#ifndef CORVANE_RELAYMAP_ENGINE_WORKBUDGET_H
#define CORVANE_RELAYMAP_ENGINE_WORKBUDGET_H

#include <algorithm>
#include <cstdint>
#include <limits>

class WorkBudget {
 public:
  static const std::uint64_t kStep = 4;

  explicit WorkBudget(std::uint64_t units) : left(units) {}
  static WorkBudget unlimited() { return WorkBudget(std::numeric_limits<std::uint64_t>::max()); }

  // Takes a step's units; false, taking nothing, when fewer are left.
  bool takeStep() {
    if (left < kStep) return false;
    left -= kStep;
    return true;
  }
  // Counts work done, as far as units are left.
  void spend(std::uint64_t units) { left -= std::min(left, units); }

 private:
  std::uint64_t left;
};

#endif
