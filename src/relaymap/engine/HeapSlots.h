// The slot layout and sift rules of Relaymap's search heap (NodeHeap).
// Slot 0 holds a sentinel, the entries occupy slots 1 to size; an entry moves
// only past an entry of strictly different priority, and of two equal children
// the left one rises. Chains of equal weight are listed in the order these
// rules pop them, so the rules are part of the output format.
#ifndef CORVANE_RELAYMAP_ENGINE_HEAPSLOTS_H
#define CORVANE_RELAYMAP_ENGINE_HEAPSLOTS_H

#include <cstddef>

#include "relaymap/engine/PlainList.h"

// Entry has a public `priority` (double). Placed is called with every entry
// and the slot it lands in, so an index of positions can follow the moves.
template <class Entry, class Placed>
class HeapSlots {
 public:
  HeapSlots(Entry sentinel, Placed placed) : placed(placed) { slots.push_back(sentinel); }

  bool empty() const { return slots.size() == 1; }
  std::size_t size() const { return slots.size() - 1; }
  std::size_t lastSlot() const { return slots.size() - 1; }
  Entry& at(std::size_t slot) { return slots[slot]; }
  const Entry& at(std::size_t slot) const { return slots[slot]; }

  void clear() { slots.shrink(1); }

  void append(const Entry& entry) {
    slots.push_back(entry);
    placed(entry, slots.size() - 1);
  }

  void removeLast() { slots.pop_back(); }

  static std::size_t parentSlot(std::size_t k) { return k / 2; }
  static std::size_t leftSlot(std::size_t k) { return 2 * k; }
  static std::size_t rightSlot(std::size_t k) { return 2 * k + 1; }

  void siftUp(std::size_t k) {
    const Entry x = slots[k];
    while (parentSlot(k) != 0 && slots[parentSlot(k)].priority > x.priority) {
      put(k, slots[parentSlot(k)]);
      k = parentSlot(k);
    }
    put(k, x);
  }

  void siftDown(std::size_t k) {
    const Entry x = slots[k];
    const std::size_t count = slots.size();
    while (leftSlot(k) < count) {
      std::size_t child = leftSlot(k);
      if (rightSlot(k) < count && slots[child].priority > slots[rightSlot(k)].priority) child = rightSlot(k);
      if (!(x.priority > slots[child].priority)) break;
      put(k, slots[child]);
      k = child;
    }
    put(k, x);
  }

  // Removes the entry of slot 1: the last entry takes its place and sinks.
  void removeTop() {
    if (size() < 2) {
      slots.pop_back();
      return;
    }
    put(1, slots.back());
    slots.pop_back();
    siftDown(1);
  }

 private:
  void put(std::size_t k, const Entry& entry) {
    slots[k] = entry;
    placed(entry, k);
  }

  PlainList<Entry> slots;
  Placed placed;
};

#endif
