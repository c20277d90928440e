// Owns the nodes of one chain search. Nodes come from large blocks and go back
// to a free list, since a search makes and drops millions of them; releasing
// a node releases every ancestor whose last child it was.
#ifndef CORVANE_RELAYMAP_ENGINE_SEARCHNODEPOOL_H
#define CORVANE_RELAYMAP_ENGINE_SEARCHNODEPOOL_H

#include <cstddef>
#include <memory>
#include <vector>

#include "relaymap/engine/PlainList.h"
#include "relaymap/engine/SearchNode.h"

class SearchNodePool {
 public:
  SearchNodePool() = default;
  SearchNodePool(const SearchNodePool&) = delete;
  SearchNodePool& operator=(const SearchNodePool&) = delete;

  SearchNode* root(int vertex, double distance);
  SearchNode* child(SearchNode* parent, int vertex, double distance);

  // Gives the node back, then its parent when that was its last child, and so on up.
  void release(SearchNode* node);

  // The nodes the pool has memory for: the most that were alive at once,
  // rounded up to whole blocks.
  std::size_t capacity() const { return blocks.size() * kBlockSize; }

  // The nodes of a block, the first of which the first node takes whole.
  static const std::size_t kBlockSize = 4096;

 private:
  SearchNode* allocate();

  std::vector<std::unique_ptr<SearchNode[]>> blocks;
  std::size_t usedInLastBlock = kBlockSize;
  PlainList<SearchNode*> freeNodes;
};

#endif
