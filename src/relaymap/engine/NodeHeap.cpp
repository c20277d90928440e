/*
 * Leaves the ordering to HeapSlots and adds the check for an empty heap before the top is read or
 * removed.
 */
#include "relaymap/engine/NodeHeap.h"

// Placed does nothing: nodes are not told their slot.
NodeHeap::NodeHeap() : slots(Entry{0.0, nullptr}, Placed{}) {}

void NodeHeap::push(double priority, SearchNode* node) {
  slots.append(Entry{priority, node});
  slots.siftUp(slots.lastSlot());
}

SearchNode* NodeHeap::top() const {
  if (slots.empty()) throw 0;
  return slots.at(1).node;
}

double NodeHeap::topPriority() const {
  if (slots.empty()) throw 0;
  return slots.at(1).priority;
}

void NodeHeap::pop() {
  if (slots.empty()) throw 0;
  slots.removeTop();
}

std::size_t NodeHeap::entryBytes() { return sizeof(Entry); }
