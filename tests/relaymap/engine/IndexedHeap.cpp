/*
 * Pairs a slot array with a vertex-to-slot table, so the key of a vertex already in the heap is
 * found and changed in place without a search.
 */
#include "IndexedHeap.h"

IndexedHeap::IndexedHeap() : slots(Entry{0.0, 0}, Placed{&positions}) {}

void IndexedHeap::clear() {
  slots.clear();
  positions.clear();
}

int IndexedHeap::topVertex() const {
  if (slots.empty()) throw 0;
  return slots.at(1).vertex;
}

double IndexedHeap::topPriority() const {
  if (slots.empty()) throw 0;
  return slots.at(1).priority;
}

double IndexedHeap::priorityOf(int vertex) const {
  const int slot = positions.get(vertex);
  return slot > 0 ? slots.at(static_cast<std::size_t>(slot)).priority : 0.0;
}

void IndexedHeap::pushOrDecrease(int vertex, double priority) {
  const int slot = positions.get(vertex);
  if (slot == 0) return;
  if (slot > 0) {
    const std::size_t k = static_cast<std::size_t>(slot);
    slots.at(k).priority = priority;
    slots.siftUp(k);
    slots.siftDown(k);
    return;
  }
  slots.append(Entry{priority, vertex});
  slots.siftUp(slots.lastSlot());
}

void IndexedHeap::pop() {
  if (slots.empty()) throw 0;
  // Marked before removeTop, while slot 1 still holds the leaving vertex. The sentinel occupies
  // slot 0, so position 0 is free to mean finished.
  positions.set(slots.at(1).vertex, 0);
  slots.removeTop();
}
