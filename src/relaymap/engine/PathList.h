// The path list Relaymap writes for one network: a header, the chains with
// the lowest and the highest average pair frequency, then every chain in the
// order of the search (ascending weight). Each chain is one line:
// "[weight] word -> word -> word  (average pair frequency)", four decimals.
#ifndef CORVANE_RELAYMAP_ENGINE_PATHLIST_H
#define CORVANE_RELAYMAP_ENGINE_PATHLIST_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "relaymap/engine/RelaymapPath.h"

// The whole list: header, both selections, "All paths" and every chain.
void writePathList(const std::vector<RelaymapPath>& paths, std::ostream& out);

// One line per chain, in list order.
void writePaths(const std::vector<RelaymapPath>& paths, std::ostream& out);

// The low and the high section, each with its heading and an empty line after it.
void writeSelections(const std::vector<RelaymapPath>& paths, std::ostream& out);

// The `quota` chains of lowest (highest) average pair frequency, ties going to
// the earlier chain, printed in list order. The averages are compared exactly
// (AverageOrder), so the chains' network must still be there.
void writeSelectedPaths(const std::vector<RelaymapPath>& paths, int quota, bool low, std::ostream& out);

// How many chains each selection lists for a list of `count` chains.
int selectionQuota(std::size_t count);

// "[0.7500] a -> b -> c  (3.0000)" without the line end.
std::string pathLine(const RelaymapPath& path);

#endif
