// The central-word passes computed step by step as written: one IndexedHeap
// Dijkstra per measured vertex, relaxing every out-link and then every in-link
// of each settled vertex, every vertex measured in every pass. Slow on large
// networks, and the reference the engine's shortcuts are checked against.
#ifndef CORVANE_TESTS_RELAYMAP_LITERALCENTRAL_H
#define CORVANE_TESTS_RELAYMAP_LITERALCENTRAL_H

#include <utility>
#include <vector>

class RelaymapGraph;

namespace relaymaptest {

double literalBoundedDistanceSum(const RelaymapGraph& graph, int v, int& limit);

int literalMostCentral(const RelaymapGraph& graph);

}  // namespace relaymaptest

#endif
