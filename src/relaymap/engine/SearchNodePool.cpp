/*
 * Hands out search nodes, taking released ones first and otherwise the next unused place in the
 * newest block. Creating a child raises its parent's count and releasing lowers it, so a node must
 * be released once only, and not while it has children.
 */
#include "relaymap/engine/SearchNodePool.h"

#include "exceptions/Assert.h"

SearchNode* SearchNodePool::allocate() {
  if (!freeNodes.empty()) {
    SearchNode* node = freeNodes.back();
    freeNodes.pop_back();
    return node;
  }
  if (usedInLastBlock == kBlockSize) {
    // Growing the list of blocks moves only the owning pointers, so nodes already handed out keep
    // their addresses.
    blocks.emplace_back(new SearchNode[kBlockSize]);
    usedInLastBlock = 0;
  }
  return &blocks.back()[usedInLastBlock++];
}

SearchNode* SearchNodePool::root(int vertex, double distance) {
  SearchNode* node = allocate();
  *node = SearchNode(vertex, distance);
  return node;
}

SearchNode* SearchNodePool::child(SearchNode* parent, int vertex, double distance) {
  // Memory is obtained before the child is constructed, since constructing it raises the parent's
  // count; a failed allocation thus leaves that count unchanged.
  SearchNode* node = allocate();
  *node = SearchNode(parent, vertex, distance);
  return node;
}

void SearchNodePool::release(SearchNode* node) {
  while (node != nullptr) {
    CORVANE_ASSERT(node->children == 0);
    SearchNode* parent = node->parent;
    freeNodes.push_back(node);
    if (parent == nullptr) return;
    --parent->children;
    // A parent with other children still carries their common beginning, so the climb ends there.
    if (parent->children != 0) return;
    node = parent;
  }
}
