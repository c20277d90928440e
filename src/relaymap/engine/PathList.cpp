#include "relaymap/engine/PathList.h"

#include <algorithm>
#include <charconv>

#include "relaymap/engine/AverageOrder.h"

namespace {

// Lines are gathered into pieces of about this size before they go to the stream.
const std::size_t kPieceBytes = std::size_t(1) << 16;

// The number with four decimals, as a stream in the classic locale prints it
// with std::fixed: the exact value rounded, half to even.
void appendFixed(std::string& text, double value) {
  char digits[400];  // the longest double printed with four decimals
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
  text.append(digits, end.ptr);
}

// "[0.7500] a -> b -> c  (3.0000)" and a line end, appended.
void appendLine(std::string& text, const RelaymapPath& path) {
  text += '[';
  appendFixed(text, path.getWeight());
  text += "] ";
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) text += " -> ";
    text += path.word(i);
  }
  text += "  (";
  appendFixed(text, path.averagePairFrequency());
  text += ")\n";
}

// Writes chains' lines to a stream in pieces rather than one by one; what
// is added reaches the stream by finish() at the latest.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out(out) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void add(const RelaymapPath& path) {
    appendLine(piece, path);
    if (piece.size() >= kPieceBytes) finish();
  }

  void finish() {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    piece.clear();
  }

 private:

  std::ostream& out;
  std::string piece;
};

// Counts, for each position, the later entries of smaller (or larger) rank,
// with a Fenwick tree over the ranks.
std::vector<std::size_t> laterBeyond(const std::vector<std::size_t>& ranks, bool smaller) {
  const std::size_t distinct = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
  std::vector<std::size_t> tree(distinct + 1, 0);
  auto add = [&tree](std::size_t rank) {
    for (std::size_t i = rank + 1; i < tree.size(); i += i & (~i + 1)) ++tree[i];
  };
  auto countBelow = [&tree](std::size_t rank) {  // entries of rank < rank
    std::size_t count = 0;
    for (std::size_t i = rank; i > 0; i -= i & (~i + 1)) count += tree[i];
    return count;
  };
  std::vector<std::size_t> counts(ranks.size(), 0);
  std::size_t inserted = 0;
  for (std::size_t i = ranks.size(); i-- > 0;) {
    counts[i] = smaller ? countBelow(ranks[i]) : inserted - countBelow(ranks[i] + 1);
    add(ranks[i]);
    ++inserted;
  }
  return counts;
}

// Each chain in list order whose rank (the later chains beyond its average,
// plus one) lies within the quota left is written, and lowers the quota.
void writeSelected(const std::vector<RelaymapPath>& paths, const std::vector<std::size_t>& ranks, int quota,
                   bool low, std::ostream& out) {
  const std::vector<std::size_t> beyond = laterBeyond(ranks, low);
  long long left = quota;
  LineWriter lines(out);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const long long rank = static_cast<long long>(beyond[i]) + 1;
    if (rank <= left) {
      lines.add(paths[i]);
      --left;
    }
  }
  lines.finish();
}

}  // namespace

std::string pathLine(const RelaymapPath& path) {
  std::string line;
  appendLine(line, path);
  line.pop_back();
  return line;
}

void writePaths(const std::vector<RelaymapPath>& paths, std::ostream& out) {
  LineWriter lines(out);
  for (const RelaymapPath& path : paths) lines.add(path);
  lines.finish();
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
  writeSelected(paths, averageorder::ranks(paths), quota, low, out);
}

void writeSelections(const std::vector<RelaymapPath>& paths, std::ostream& out) {
  const int quota = selectionQuota(paths.size());
  const std::vector<std::size_t> ranks = averageorder::ranks(paths);
  out << "Strings with low average pair frequency: " << '\n';
  writeSelected(paths, ranks, quota, true, out);
  out << '\n';
  out << "Strings with high average pair frequency: " << '\n';
  writeSelected(paths, ranks, quota, false, out);
  out << '\n';
}

void writePathList(const std::vector<RelaymapPath>& paths, std::ostream& out) {
  out << "[Distance] path (Average pair frequency) " << '\n' << '\n';
  writeSelections(paths, out);
  out << '\n';
  out << "All paths" << '\n';
  writePaths(paths, out);
}
