#include "relaymap/engine/SearchNode.h"

#include <vector>

RelaymapPath SearchNode::toPath(const RelaymapGraph* graph) const {
  std::vector<int> vertices;
  for (const SearchNode* node = this; node != nullptr; node = node->parent) vertices.push_back(node->vertex);
  RelaymapPath path(graph);
  for (auto it = vertices.rbegin(); it != vertices.rend(); ++it) path.addWord(*it);
  return path;
}
