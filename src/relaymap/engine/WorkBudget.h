// The work a search may still do, in units: a link looked at counts one, a
// step taken from a heap four. A search that cannot take a step's units
// stops and hands the query on. ChainRanking counts in the same units.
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

  // Takes the units; false, taking nothing, when fewer are left.
  bool take(std::uint64_t units) {
    if (left < units) return false;
    left -= units;
    return true;
  }
  bool takeStep() { return take(kStep); }
  // Counts work done, as far as units are left.
  void spend(std::uint64_t units) { left -= std::min(left, units); }
  std::uint64_t unitsLeft() const { return left; }

 private:
  std::uint64_t left;
};

#endif
