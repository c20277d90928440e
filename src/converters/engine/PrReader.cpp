/*
 * Binds the reader template to PairGraph's own name and weight properties.
 */
#include "converters/engine/PrReader.h"

void readPr(std::istream& in, PairGraph& graph) {
  readPr(in, graph, get(&PairVertex::name, graph), get(&PairEdge::weight, graph));
}
