// Min-heap of vertices keyed by tentative distance, for the literal
// central-word passes (LiteralCentral) that the engine's central word is
// checked against. A vertex's key can be lowered in place; a vertex that has
// left the heap is finished and never re-enters. Its slots follow the
// engine's heap rules (HeapSlots), which decide the order of equal keys.
#ifndef CORVANE_TESTS_RELAYMAP_INDEXEDHEAP_H
#define CORVANE_TESTS_RELAYMAP_INDEXEDHEAP_H

#include <cstddef>

#include "IntHashMap.h"
#include "relaymap/engine/HeapSlots.h"

class IndexedHeap {
 public:
  IndexedHeap();
  IndexedHeap(const IndexedHeap&) = delete;
  IndexedHeap& operator=(const IndexedHeap&) = delete;

  bool empty() const { return slots.empty(); }
  std::size_t size() const { return slots.size(); }
  // Back to the sentinel alone; every vertex is new again.
  void clear();

  // The entry of slot 1. On an empty heap both throw an int.
  int topVertex() const;
  double topPriority() const;

  // True while the vertex never entered the heap.
  bool isNew(int vertex) const { return positions.get(vertex) < 0; }
  // The vertex's key while it is in the heap; 0.0 when it is new or finished.
  double priorityOf(int vertex) const;

  // In the heap: set the key, sift up and then down from its slot. New:
  // append and sift up. Finished: nothing.
  void pushOrDecrease(int vertex, double priority);

  // Finishes the top vertex and removes its entry. Throws an int when empty.
  void pop();

 private:
  struct Entry {
    double priority;
    int vertex;
  };
  // Keeps the position table in step with every move of an entry.
  struct Placed {
    IntHashMap* positions;
    void operator()(const Entry& entry, std::size_t slot) const {
      positions->set(entry.vertex, static_cast<int>(slot));
    }
  };

  IntHashMap positions;  // vertex -> slot; 0 finished; absent (-1) new
  HeapSlots<Entry, Placed> slots;
};

#endif
