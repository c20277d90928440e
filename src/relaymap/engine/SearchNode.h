// One node of the chain search's tree: the word it adds, the weight of the
// partial chain up to it, and its parent. Partial chains share their common
// beginning through the parent links; a node lives while it is in the heap or
// has live children, and SearchNodePool frees it when both have ended.
#ifndef CORVANE_RELAYMAP_ENGINE_SEARCHNODE_H
#define CORVANE_RELAYMAP_ENGINE_SEARCHNODE_H

#include <vector>

#include "relaymap/engine/RelaymapPath.h"

class RelaymapGraph;

class SearchNode {
 public:
  SearchNode() : SearchNode(0, 0.0) {}
  // A root: no parent, no children, depth 0.
  SearchNode(int vertex, double distance)
      : vertex(vertex), distance(distance), parent(nullptr), children(0), depth(0) {}
  // A child one link below parent, counted among the parent's children.
  SearchNode(SearchNode* parent, int vertex = 0, double distance = 0.0)
      : vertex(vertex), distance(distance), parent(parent), children(0), depth(parent->depth + 1) {
    ++parent->children;
  }

  bool hasNoChildren() const { return children == 0; }
  int getDepth() const { return depth; }
  SearchNode* getParent() const { return parent; }
  int getVertex() const { return vertex; }
  double getDistance() const { return distance; }

  // The chain from the root to this node, each word added with addWord;
  // `vertices` is room for its vertices that the caller keeps from chain to
  // chain.
  RelaymapPath toPath(const RelaymapGraph* graph, std::vector<int>& vertices) const;

 private:
  friend class SearchNodePool;

  int vertex;
  double distance;
  SearchNode* parent;
  int children;
  int depth;
};

#endif
