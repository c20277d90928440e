// What two searches' lists must share whatever their heaps did with chains
// of equal weight: the chains grouped by exact weight, each group sorted.
#ifndef CORVANE_TESTS_RELAYMAP_CHAINGROUPS_H
#define CORVANE_TESTS_RELAYMAP_CHAINGROUPS_H

#include <algorithm>
#include <utility>
#include <vector>

#include "relaymap/engine/RelaymapPath.h"

namespace relaymaptest {

inline std::vector<std::pair<double, std::vector<std::vector<int>>>> groups(const std::vector<RelaymapPath>& paths) {
  std::vector<std::pair<double, std::vector<std::vector<int>>>> grouped;
  for (const RelaymapPath& path : paths) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < path.size(); ++i) ids.push_back(path.id(i));
    if (grouped.empty() || grouped.back().first != path.getWeight()) {
      grouped.emplace_back(path.getWeight(), std::vector<std::vector<int>>());
    }
    grouped.back().second.push_back(ids);
  }
  for (auto& group : grouped) std::sort(group.second.begin(), group.second.end());
  return grouped;
}

}  // namespace relaymaptest

#endif
