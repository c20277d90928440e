// A set of vertices that empties in constant time: a vertex is in the set when
// its stamp equals the current one, and starting afresh only moves the stamp.
// The searches mark the words of one partial chain, or one check's visits,
// thousands of times per run.
#ifndef CORVANE_RELAYMAP_ENGINE_STAMPSET_H
#define CORVANE_RELAYMAP_ENGINE_STAMPSET_H

#include <algorithm>
#include <cstdint>
#include <vector>

class StampSet {
 public:
  explicit StampSet(int size = 0) : stamps(static_cast<std::size_t>(size), 0), current(1) {}

  // Empties the set.
  void renew() {
    if (++current == 0) {
      std::fill(stamps.begin(), stamps.end(), 0);
      current = 1;
    }
  }
  void insert(int v) { stamps[static_cast<std::size_t>(v)] = current; }
  bool contains(int v) const { return stamps[static_cast<std::size_t>(v)] == current; }

 private:
  std::vector<std::uint32_t> stamps;
  std::uint32_t current;
};

#endif
