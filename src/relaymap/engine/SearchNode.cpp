#include "relaymap/engine/SearchNode.h"

#include <algorithm>
#include <vector>

RelaymapPath SearchNode::toPath(const RelaymapGraph* graph) const {
  std::vector<int> vertices;
  for (const SearchNode* node = this; node != nullptr; node = node->parent) vertices.push_back(node->vertex);
  std::reverse(vertices.begin(), vertices.end());
  return RelaymapPath(graph, vertices);
}
