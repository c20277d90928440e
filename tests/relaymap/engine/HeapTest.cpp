// The heaps' pop order is part of the output format (chains of equal weight
// are listed in it), so these cases pin the sift rules, not just min order.
#include <boost/test/unit_test.hpp>

#include <vector>

#include "IndexedHeap.h"
#include "IntHashMap.h"
#include "relaymap/engine/NodeHeap.h"
#include "relaymap/engine/SearchNode.h"

namespace {

std::vector<int> popAll(IndexedHeap& heap) {
  std::vector<int> order;
  while (!heap.empty()) {
    order.push_back(heap.topVertex());
    heap.pop();
  }
  return order;
}

struct PushCase {
  std::vector<double> priorities;  // pushed as vertices 0, 1, 2, ...
  std::vector<int> popOrder;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(Heaps)

BOOST_AUTO_TEST_CASE(IndexedHeapPopOrderFollowsTheSiftRules) {
  const std::vector<PushCase> cases = {
      {{3, 1, 2}, {1, 2, 0}},
      {{5, 5}, {0, 1}},                // equal keys pushed one after the other: the first leaves first
      {{1, 2, 2}, {0, 2, 1}},          // the last slot takes the top and stays above its equal sibling
      {{0, 5, 5, 9}, {0, 1, 2, 3}},    // the sinking entry meets two equal children: the left one rises
      {{4, 4, 4, 4, 4}, {0, 4, 3, 2, 1}},
      {{2, 1, 2, 1, 2, 1}, {1, 3, 5, 0, 4, 2}},
  };
  for (const PushCase& c : cases) {
    IndexedHeap heap;
    for (std::size_t v = 0; v < c.priorities.size(); ++v) heap.pushOrDecrease(static_cast<int>(v), c.priorities[v]);
    BOOST_CHECK_EQUAL(heap.size(), c.priorities.size());
    const std::vector<int> order = popAll(heap);
    BOOST_CHECK_EQUAL_COLLECTIONS(order.begin(), order.end(), c.popOrder.begin(), c.popOrder.end());
  }
}

BOOST_AUTO_TEST_CASE(IndexedHeapDecreaseAndFinish) {
  IndexedHeap heap;
  BOOST_CHECK(heap.isNew(7));
  BOOST_CHECK_EQUAL(heap.priorityOf(7), 0.0);
  heap.pushOrDecrease(7, 5.0);
  heap.pushOrDecrease(8, 3.0);
  heap.pushOrDecrease(9, 4.0);
  BOOST_CHECK(!heap.isNew(7));
  BOOST_CHECK_EQUAL(heap.priorityOf(7), 5.0);
  heap.pushOrDecrease(7, 1.0);
  BOOST_CHECK_EQUAL(heap.topVertex(), 7);
  BOOST_CHECK_EQUAL(heap.topPriority(), 1.0);
  heap.pop();
  // Finished: not new, priority 0.0, and a later push changes nothing.
  BOOST_CHECK(!heap.isNew(7));
  BOOST_CHECK_EQUAL(heap.priorityOf(7), 0.0);
  heap.pushOrDecrease(7, 0.5);
  BOOST_CHECK_EQUAL(heap.size(), 2u);
  BOOST_CHECK_EQUAL(heap.topVertex(), 8);
  heap.pop();
  heap.pop();
  BOOST_CHECK(heap.empty());
  BOOST_CHECK(!heap.isNew(9));
  BOOST_CHECK_EQUAL(heap.priorityOf(9), 0.0);
  BOOST_CHECK_THROW(heap.topVertex(), int);
  BOOST_CHECK_THROW(heap.topPriority(), int);
  BOOST_CHECK_THROW(heap.pop(), int);
  heap.clear();
  BOOST_CHECK(heap.isNew(9));
}

BOOST_AUTO_TEST_CASE(IndexedHeapDecreaseKeepsEqualKeysApart) {
  // Lowering a key to a value already present does not pass the entry with it.
  IndexedHeap heap;
  heap.pushOrDecrease(0, 1.0);
  heap.pushOrDecrease(1, 3.0);
  heap.pushOrDecrease(2, 2.0);
  heap.pushOrDecrease(1, 1.0);
  const std::vector<int> order = popAll(heap);
  const std::vector<int> expected = {0, 1, 2};
  BOOST_CHECK_EQUAL_COLLECTIONS(order.begin(), order.end(), expected.begin(), expected.end());
}

BOOST_AUTO_TEST_CASE(NodeHeapUsesTheSameRules) {
  std::vector<SearchNode> nodes(6);
  const std::vector<double> priorities = {2, 1, 2, 1, 2, 1};
  NodeHeap heap;
  for (std::size_t i = 0; i < nodes.size(); ++i) heap.push(priorities[i], &nodes[i]);
  std::vector<long> order;
  while (!heap.empty()) {
    order.push_back(heap.top() - &nodes[0]);
    heap.pop();
  }
  const std::vector<long> expected = {1, 3, 5, 0, 4, 2};
  BOOST_CHECK_EQUAL_COLLECTIONS(order.begin(), order.end(), expected.begin(), expected.end());
  BOOST_CHECK_THROW(heap.top(), int);
  BOOST_CHECK_THROW(heap.pop(), int);
}

BOOST_AUTO_TEST_CASE(IntHashMapGrowsAndClears) {
  IntHashMap map;
  BOOST_CHECK_EQUAL(map.get(5), -1);
  BOOST_CHECK_EQUAL(map.bucketCount(), 64);
  for (int key = 0; key < 32; ++key) map.set(key * 64, key);  // one bucket before growth
  BOOST_CHECK_EQUAL(map.bucketCount(), 64);
  map.set(33 * 64, 33);
  BOOST_CHECK_GT(map.bucketCount(), 64);
  BOOST_CHECK_EQUAL(map.size(), 33);
  for (int key = 0; key < 32; ++key) BOOST_CHECK_EQUAL(map.get(key * 64), key);
  BOOST_CHECK_EQUAL(map.get(33 * 64), 33);
  map.set(64, 100);
  BOOST_CHECK_EQUAL(map.get(64), 100);
  BOOST_CHECK_EQUAL(map.size(), 33);
  for (int key = 0; key < 5000; ++key) map.set(key, -key);
  for (int key = 0; key < 5000; ++key) BOOST_CHECK_EQUAL(map.get(key), -key);
  BOOST_CHECK_LE(map.size(), map.bucketCount() / 2);
  map.clear();
  BOOST_CHECK_EQUAL(map.bucketCount(), 64);
  BOOST_CHECK_EQUAL(map.size(), 0);
  BOOST_CHECK_EQUAL(map.get(64), -1);
}

BOOST_AUTO_TEST_SUITE_END()
