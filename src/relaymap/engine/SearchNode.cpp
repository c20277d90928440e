#include "relaymap/engine/SearchNode.h"

#include <cstddef>
#include <vector>

RelaymapPath SearchNode::toPath(const RelaymapGraph* graph) const {
  std::vector<int> vertices(static_cast<std::size_t>(depth) + 1);
  std::size_t i = vertices.size();
  for (const SearchNode* node = this; node != nullptr; node = node->parent) vertices[--i] = node->vertex;
  return RelaymapPath(graph, vertices);
}
