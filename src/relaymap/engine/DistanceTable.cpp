#include "relaymap/engine/DistanceTable.h"

#include "relaymap/engine/RelaymapGraph.h"

DistanceTable::DistanceTable(const RelaymapGraph* graph, int target) : target(target) {
  graph->distancesTo(target, distances);
}
