/*
 * One search at construction fills the distances to the target that later lookups merely read.
 */
#include "relaymap/engine/DistanceTable.h"

#include "relaymap/engine/LightestDistances.h"
#include "relaymap/engine/RelaymapGraph.h"

DistanceTable::DistanceTable(const RelaymapGraph* graph, int target) : target(target) {
  if (target >= 0 && target < graph->vertexCount()) {
    lightestdistances::search(*graph, target, lightestdistances::Direction::ToWord, {}, distances, nullptr);
  } else {
    // With a target outside the network, reaches() is false for every word.
    distances.assign(static_cast<std::size_t>(graph->vertexCount()), DBL_MAX);
  }
}
