/*
 * Measures how far each vertex gets within a limit, keeps those tied for the widest reach with
 * their distance sums, and picks the smallest sum from such a list.
 */
#include "relaymap/engine/WidestReach.h"

#include <cfloat>

#include "relaymap/engine/CentralWordFinder.h"
#include "relaymap/engine/RelaymapGraph.h"

void collectWidestReach(int first, int last, int limit, CandidateList& candidates, const RelaymapGraph& graph) {
  std::vector<int> vertices;
  for (int v = first; v <= last; ++v) vertices.push_back(v);
  collectWidestReach(std::move(vertices), limit, candidates, graph);
}

void collectWidestReach(std::vector<int> vertices, int limit, CandidateList& candidates,
                        const RelaymapGraph& graph) {
  candidates.clear();
  CentralWordFinder finder(graph);
  int best = 0;
  for (int v : vertices) {
    // The limit goes in and the call leaves the reach obtained in the same variable, so it is set
    // anew for each vertex. Reaches 5, 8, 8, 3 keep the second and third vertex: 8 empties the
    // list, 3 is skipped.
    int reach = limit;
    const double sum = finder.boundedDistanceSum(v, reach);
    if (reach < best) continue;
    if (reach > best) {
      best = reach;
      candidates.clear();
    }
    candidates.emplace_back(v, sum);
  }
}

// A sum must lie below DBL_MAX to be chosen, so a list without one also gives -1.
int indexOfSmallestSum(const CandidateList& candidates) {
  int index = -1;
  double smallest = DBL_MAX;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].second < smallest) {
      smallest = candidates[i].second;
      index = static_cast<int>(i);
    }
  }
  return index;
}
