// The chains of a path list ordered by their average pair frequency, exactly:
// a chain's average is the sum of the frequencies the pair-tag file lists for
// its pairs (the doubles they were read as, as the search weighs them) over
// its number of links, and two averages are compared as fractions, with
// nothing rounded. So chains whose pairs give the same average count as
// equal, however differently a sum in floating point would round them
// (1 / (1 / 49) is not 49).
#ifndef CORVANE_RELAYMAP_ENGINE_AVERAGEORDER_H
#define CORVANE_RELAYMAP_ENGINE_AVERAGEORDER_H

#include <cstddef>
#include <vector>

#include "relaymap/engine/RelaymapPath.h"

namespace averageorder {

// Per chain, the place of its average among the distinct averages of the
// list, from 0 for the lowest: chains of equal average get the same rank. A
// chain of fewer than two words has average 0. The chains' network must
// still be there.
std::vector<std::size_t> ranks(const std::vector<RelaymapPath>& paths);

}  // namespace averageorder

#endif
