/*
 * Turns a search node back into a full chain by following its parent links up to the root.
 */
#include "relaymap/engine/SearchNode.h"

#include <cstddef>

RelaymapPath SearchNode::toPath(const RelaymapGraph* graph, std::vector<int>& vertices) const {
  vertices.resize(static_cast<std::size_t>(depth) + 1);
  std::size_t i = vertices.size();
  // The walk runs from the last word to the first, so the list is filled from its end: depth 2
  // fills places 2, 1, 0.
  for (const SearchNode* node = this; node != nullptr; node = node->parent) vertices[--i] = node->vertex;
  return RelaymapPath(graph, vertices);
}
