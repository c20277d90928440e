// Min-heap of search-tree nodes keyed by the estimated weight of the whole
// chain, for the best-first chain search. It holds the nodes but does not own
// them.
#ifndef CORVANE_RELAYMAP_ENGINE_NODEHEAP_H
#define CORVANE_RELAYMAP_ENGINE_NODEHEAP_H

#include <cstddef>

#include "relaymap/engine/HeapSlots.h"

class SearchNode;

class NodeHeap {
 public:
  NodeHeap();
  NodeHeap(const NodeHeap&) = delete;
  NodeHeap& operator=(const NodeHeap&) = delete;

  bool empty() const { return slots.empty(); }
  std::size_t size() const { return slots.size(); }

  // Appends and sifts up from the last slot.
  void push(double priority, SearchNode* node);
  // The node of slot 1; throws an int when empty.
  SearchNode* top() const;
  double topPriority() const;
  // Removes the entry of slot 1; throws an int when empty.
  void pop();

  // The memory one entry takes in the slot list.
  static std::size_t entryBytes();

 private:
  struct Entry {
    double priority;
    SearchNode* node;
  };
  struct Placed {
    void operator()(const Entry&, std::size_t) const {}
  };

  HeapSlots<Entry, Placed> slots;
};

#endif
