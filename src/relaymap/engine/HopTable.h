// The fewest links from every word to one target along link direction, and
// the next word on one such shortest route: whether a partial chain can still
// reach the target within the link limit, whatever weights its links have.
#ifndef CORVANE_RELAYMAP_ENGINE_HOPTABLE_H
#define CORVANE_RELAYMAP_ENGINE_HOPTABLE_H

#include <climits>
#include <vector>

class RelaymapGraph;

class HopTable {
 public:
  HopTable(const RelaymapGraph& graph, int target);

  int getTarget() const { return target; }
  // INT_MAX when v cannot reach the target.
  int fewestLinks(int v) const { return hops[static_cast<std::size_t>(v)]; }
  // The next word on a route of fewestLinks (v) links; -1 for the target and
  // the words that cannot reach it.
  int nextHop(int v) const { return next[static_cast<std::size_t>(v)]; }
  // Whether a chain at v that has used `links` links can still end in the
  // target within `maxLinks`.
  bool withinLimit(int v, long long links, long long maxLinks) const {
    const int fewest = fewestLinks(v);
    return fewest != INT_MAX && links + fewest <= maxLinks;
  }

 private:
  int target;
  std::vector<int> hops;
  std::vector<int> next;
};

#endif
