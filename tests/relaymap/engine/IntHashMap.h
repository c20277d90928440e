// The position table of IndexedHeap: a chained hash table from int keys to int
// values that never removes single keys. It starts with 64 buckets and doubles
// whenever its entries exceed half its buckets, so chains stay short for the
// dense vertex numbers it holds.
#ifndef CORVANE_TESTS_RELAYMAP_INTHASHMAP_H
#define CORVANE_TESTS_RELAYMAP_INTHASHMAP_H

#include <cstddef>
#include <vector>

class IntHashMap {
 public:
  IntHashMap();
  ~IntHashMap();
  IntHashMap(const IntHashMap&) = delete;
  IntHashMap& operator=(const IntHashMap&) = delete;

  // The key's value, -1 when the key is absent.
  int get(int key) const;

  // Overwrites a present key's value; otherwise appends a node at the end of
  // the key's chain and grows the table when it is more than half full.
  void set(int key, int value);

  // Deletes every entry and returns to the minimum bucket count.
  void clear();

  int size() const { return entryCount; }
  int bucketCount() const { return static_cast<int>(buckets.size()); }

 private:
  struct Node {
    int key;
    int value;
    Node* next;
  };

  static std::size_t bucketOf(int key, std::size_t count) { return static_cast<unsigned int>(key) % count; }
  void rebalance();
  void deleteChains();

  static const int kMinimumBuckets = 64;
  int entryCount;
  std::vector<Node*> buckets;
};

#endif
