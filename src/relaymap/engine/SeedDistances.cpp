/*
 * Fills the distance table in the constructor with one search from the seed; later queries only
 * read it.
 */
#include "relaymap/engine/SeedDistances.h"

#include "relaymap/engine/LightestDistances.h"

SeedDistances::SeedDistances(const RelaymapGraph& graph, int seed) {
  lightestdistances::search(graph, seed, lightestdistances::Direction::FromWord, {}, distances, nullptr);
}
