/*
 * Plugs the Pajek reader into the shared run, whose two lists exist only until it ends.
 */
#include "devscore/engine/DevscorePairNet.h"

#include "exceptions/Assert.h"

DevscorePairNet::DevscorePairNet() { setAllColumns(true); }

DevscorePairNet::~DevscorePairNet() {}

bool DevscorePairNet::run(std::vector<std::string> inputs, std::string output) {
  return compare(inputs, output, "NET", "Pair");
}

void DevscorePairNet::readNetFile(std::istream& in, int listIdx) {
  CORVANE_ASSERT(stats != nullptr && listIdx >= 0);
  // Arcs with equal labels replace each other: weights 2, then 3, leave 3.
  readPajekNetwork(in, *stats, static_cast<std::size_t>(listIdx));
}

void DevscorePairNet::readList(std::istream& in, std::size_t listIdx) { readPajekNetwork(in, *stats, listIdx); }
