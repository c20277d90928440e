#include "relaymap/engine/ChainEstimates.h"

#include <algorithm>

#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/RelaymapGraph.h"

// The root enters with priority 0; each further node with (distance + link
// weight) + the table's distance of its word, exactly as the search adds them.
ChainEstimates::ChainEstimates(const RelaymapGraph& graph, const DistanceTable& table,
                               const std::vector<int>& vertices)
    : distances(1, 0.0), estimates(1, 0.0), runningMax(1, 0.0) {
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const double distance = distances.back() + graph.edgeWeight(vertices[i - 1], vertices[i]);
    const double estimate = distance + table.distance(vertices[i]);
    distances.push_back(distance);
    estimates.push_back(estimate);
    runningMax.push_back(std::max(runningMax.back(), estimate));
  }
}
