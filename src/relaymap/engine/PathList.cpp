#include "relaymap/engine/PathList.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

// Counts, for each position, the later entries of smaller (or larger) value,
// with a Fenwick tree over the ranks of the distinct values.
std::vector<std::size_t> laterBeyond(const std::vector<double>& values, bool smaller) {
  std::vector<double> distinct(values);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<std::size_t> tree(distinct.size() + 1, 0);
  auto add = [&tree](std::size_t rank) {
    for (std::size_t i = rank + 1; i < tree.size(); i += i & (~i + 1)) ++tree[i];
  };
  auto countBelow = [&tree](std::size_t rank) {  // entries of rank < rank
    std::size_t count = 0;
    for (std::size_t i = rank; i > 0; i -= i & (~i + 1)) count += tree[i];
    return count;
  };
  std::vector<std::size_t> counts(values.size(), 0);
  std::size_t inserted = 0;
  for (std::size_t i = values.size(); i-- > 0;) {
    const std::size_t rank =
        static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin());
    counts[i] = smaller ? countBelow(rank) : inserted - countBelow(rank + 1);
    add(rank);
    ++inserted;
  }
  return counts;
}

}  // namespace

std::string pathLine(const RelaymapPath& path) {
  std::ostringstream line;
  line.imbue(std::locale::classic());
  // A line cut short by memory running out is no line of the list.
  line.exceptions(std::ios::badbit);
  line << std::fixed << std::setprecision(4);
  line << "[" << path.getWeight() << "] " << path.toString(" -> ") << "  (" << path.averagePairFrequency() << ")";
  return line.str();
}

void writePaths(const std::vector<RelaymapPath>& paths, std::ostream& out) {
  for (const RelaymapPath& path : paths) out << pathLine(path) << '\n';
}

int selectionQuota(std::size_t count) {
  if (count == 0) return 0;
  if (count <= 3) return 1;
  if (count <= 7) return 2;
  if (count <= 12) return 3;
  if (count <= 15) return 4;
  return static_cast<int>((count + 1) / 4);
}

void writeSelectedPaths(const std::vector<RelaymapPath>& paths, int quota, bool low, std::ostream& out) {
  std::vector<double> averages;
  averages.reserve(paths.size());
  for (const RelaymapPath& path : paths) averages.push_back(path.averagePairFrequency());
  const std::vector<std::size_t> beyond = laterBeyond(averages, low);
  long long left = quota;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const long long rank = static_cast<long long>(beyond[i]) + 1;
    if (rank <= left) {
      out << pathLine(paths[i]) << '\n';
      --left;
    }
  }
}

void writeSelections(const std::vector<RelaymapPath>& paths, std::ostream& out) {
  const int quota = selectionQuota(paths.size());
  out << "Strings with low average pair frequency: " << '\n';
  writeSelectedPaths(paths, quota, true, out);
  out << '\n';
  out << "Strings with high average pair frequency: " << '\n';
  writeSelectedPaths(paths, quota, false, out);
  out << '\n';
}

void writePathList(const std::vector<RelaymapPath>& paths, std::ostream& out) {
  out << "[Distance] path (Average pair frequency) " << '\n' << '\n';
  writeSelections(paths, out);
  out << '\n';
  out << "All paths" << '\n';
  writePaths(paths, out);
}
