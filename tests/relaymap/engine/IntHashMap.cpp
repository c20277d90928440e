/*
 * Keeps each entry in its own allocated node on a singly linked chain. The table owns the nodes,
 * and growth relinks them instead of copying them.
 */
#include "IntHashMap.h"

IntHashMap::IntHashMap() : entryCount(0), buckets(kMinimumBuckets, nullptr) {}

IntHashMap::~IntHashMap() { deleteChains(); }

int IntHashMap::get(int key) const {
  for (const Node* node = buckets[bucketOf(key, buckets.size())]; node != nullptr; node = node->next) {
    if (node->key == key) return node->value;
  }
  return -1;
}

void IntHashMap::set(int key, int value) {
  Node** link = &buckets[bucketOf(key, buckets.size())];
  while (*link != nullptr) {
    if ((*link)->key == key) {
      (*link)->value = value;
      return;
    }
    link = &(*link)->next;
  }
  *link = new Node{key, value, nullptr};
  ++entryCount;
  rebalance();
}

void IntHashMap::clear() {
  deleteChains();
  buckets.assign(kMinimumBuckets, nullptr);
  entryCount = 0;
}

void IntHashMap::rebalance() {
  // The first entry past half triggers growth: with 64 buckets, 32 entries stay put and the 33rd
  // doubles the table to 128.
  if (entryCount <= static_cast<int>(buckets.size() / 2)) return;
  std::vector<Node*> grown(buckets.size() * 2, nullptr);
  for (Node* chain : buckets) {
    while (chain != nullptr) {
      Node* node = chain;
      chain = chain->next;
      Node*& head = grown[bucketOf(node->key, grown.size())];
      // Pushing at the head reverses nodes that move together into one new bucket. Lookups don't
      // depend on chain order, because set keeps keys unique.
      node->next = head;
      head = node;
    }
  }
  buckets.swap(grown);
}

void IntHashMap::deleteChains() {
  // Chains are walked iteratively: a recursive delete could not grow the stack
  // with the chain, however the keys fall.
  for (Node*& chain : buckets) {
    while (chain != nullptr) {
      Node* next = chain->next;
      delete chain;
      chain = next;
    }
  }
}
