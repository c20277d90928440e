// Owns the nodes of one chain search. Nodes come from large blocks and go back
// to a free list, since a search makes and drops millions of them; releasing
// a node releases every ancestor whose last child it was.
#ifndef CORVANE_RELAYMAP_ENGINE_SEARCHNODEPOOL_H
#define CORVANE_RELAYMAP_ENGINE_SEARCHNODEPOOL_H

#include <cstddef>
#include <memory>
#include <vector>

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

  // Nodes made since the pool was built, released ones included.
  std::size_t createdCount() const { return created; }

 private:
  SearchNode* allocate();

  static const std::size_t kBlockSize = 4096;
  std::vector<std::unique_ptr<SearchNode[]>> blocks;
  std::size_t usedInLastBlock = kBlockSize;
  std::vector<SearchNode*> freeNodes;
  std::size_t created = 0;
};

#endif
