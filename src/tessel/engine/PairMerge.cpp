#include "tessel/engine/PairMerge.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "log/Log.h"
#include "tessel/engine/PairRunReader.h"

namespace {

// The least and the most a run's read buffer takes.
const std::size_t kLeastBuffer = 16 * 1024;
const std::size_t kMostBuffer = 4 << 20;
// A pass's write block: an eighth of the memory, within these bounds.
const std::size_t kLeastPassBlock = 64 * 1024;
const std::size_t kMostPassBlock = 4 << 20;
// The fewest runs a pass reads when the merge has its least memory.
const std::size_t kLeastFanIn = 16;
// Pairs merged between two looks at the progress.
const std::uint64_t kProgressStride = 1 << 20;

std::size_t writeBlockFor(std::size_t bufferBytes) {
  return std::min(kMostPassBlock, std::max(kLeastPassBlock, bufferBytes / 8));
}

// The runs one pass reads within `bytes` of buffers.
std::size_t fanInWithin(std::size_t bytes) { return std::max<std::size_t>(2, bytes / kLeastBuffer); }

}  // namespace

// The next pair of each run of a range, the earliest run first among equal
// keys: runs of one part never share a key with another part's, and within
// a part the earlier run comes first; a run of a pass holds the pieces of a
// key in the order of the runs it was merged from.
class PairMerge::Heap {
 public:
  Heap(const std::vector<Source>& sources, std::size_t first, std::size_t last, std::size_t perRun, std::size_t words) {
    for (std::size_t at = first; at < last; ++at) {
      readers.emplace_back(new PairRunReader(*sources[at].file, sources[at].run, perRun, words));
      Head head{PairCount{0, 0.0}, at - first, readers.back().get()};
      if (head.reader->next(head.pair)) heads.push_back(head);
    }
    std::make_heap(heads.begin(), heads.end(), later);
  }

  bool empty() const { return heads.empty(); }
  const PairCount& top() const { return heads.front().pair; }

  // Moves the top run on to its next pair.
  void pop() {
    std::pop_heap(heads.begin(), heads.end(), later);
    Head& head = heads.back();
    if (head.reader->next(head.pair)) {
      std::push_heap(heads.begin(), heads.end(), later);
    } else {
      heads.pop_back();
    }
  }

  std::uint64_t bytesRead() const {
    std::uint64_t done = 0;
    for (const std::unique_ptr<PairRunReader>& reader : readers) done += reader->bytesRead();
    return done;
  }

 private:
  struct Head {
    PairCount pair;
    std::size_t order;
    PairRunReader* reader;
  };
  static bool later(const Head& a, const Head& b) {
    return a.pair.key != b.pair.key ? a.pair.key > b.pair.key : a.order > b.order;
  }

  std::vector<std::unique_ptr<PairRunReader>> readers;
  std::vector<Head> heads;
};

PairMerge::PairMerge(const std::vector<PairRuns*>& parts, std::size_t words, std::size_t bufferBytes)
    : wordCount(words), bufferBytes(bufferBytes) {
  for (PairRuns* part : parts) {
    // The parts belong to the caller.
    const std::shared_ptr<PairRuns> file(part, [](PairRuns*) {});
    for (const PairRuns::Run& run : part->runs()) sources.push_back(Source{file, run});
  }
  spilled = sources.size();
}

PairMerge::~PairMerge() = default;

std::size_t PairMerge::leastBytes() { return kLeastFanIn * kLeastBuffer + kLeastPassBlock; }

void PairMerge::prepare() {
  if (prepared) return;
  prepared = true;
  std::vector<std::vector<std::size_t>> plan = planPasses();
  passCount = plan.size();
  if (passCount == 0) {
    CORVANE_LOG(LOG_INFO, "Merging the pair counts of " << spilled << " runs.");
  } else {
    CORVANE_LOG(LOG_INFO, "Merging the pair counts of " << spilled << " runs in " << passCount + 1 << " passes.");
  }
  // A pass's runs are smaller than the runs they were merged from (a pair's
  // pieces follow each other), so the work left is worked out again after
  // each pass, from the same plan.
  while (!plan.empty()) {
    mergePass(plan.front());
    plan = planPasses();
  }
}

// Each pass merges, from the front, as few groups of passFanIn runs as
// leave no more runs than the last merge reads, or groups of all runs when
// that is not enough.
std::vector<std::vector<std::size_t>> PairMerge::planPasses() {
  totalBytes = passBytesRead;
  std::vector<std::uint64_t> sizes;
  for (const Source& source : sources) sizes.push_back(source.run.end - source.run.begin);
  const std::size_t lastFanIn = fanInWithin(bufferBytes);
  const std::size_t block = writeBlockFor(bufferBytes);
  const std::size_t passFanIn = fanInWithin(bufferBytes > block ? bufferBytes - block : 0);
  std::vector<std::vector<std::size_t>> plan;
  while (sizes.size() > lastFanIn) {
    const std::size_t count = sizes.size();
    std::size_t groupCount = (count - lastFanIn + passFanIn - 2) / (passFanIn - 1);
    if (groupCount * passFanIn >= count) groupCount = (count + passFanIn - 1) / passFanIn;
    std::vector<std::size_t> groups;
    std::vector<std::uint64_t> after;
    std::size_t at = 0;
    for (std::size_t group = 0; group < groupCount; ++group) {
      const std::size_t size = std::min(passFanIn, count - at);
      std::uint64_t bytes = 0;
      for (std::size_t run = at; run < at + size; ++run) bytes += sizes[run];
      // A group of one run stays as it is.
      if (size > 1) totalBytes += bytes;
      groups.push_back(size);
      after.push_back(bytes);
      at += size;
    }
    after.insert(after.end(), sizes.begin() + static_cast<std::ptrdiff_t>(at), sizes.end());
    sizes.swap(after);
    plan.push_back(groups);
  }
  for (std::uint64_t bytes : sizes) totalBytes += bytes;
  return plan;
}

// The groups' runs go to a file of this pass; a file of an earlier pass
// closes once none of its runs is left.
void PairMerge::mergePass(const std::vector<std::size_t>& groups) {
  const std::size_t block = writeBlockFor(bufferBytes);
  const std::shared_ptr<PairRuns> file(new PairRuns(sources.front().file->folder(), block));
  std::vector<Source> after;
  std::size_t at = 0;
  for (std::size_t size : groups) {
    if (size == 1) {
      after.push_back(sources[at]);
    } else {
      const std::size_t readRoom = bufferBytes > block ? bufferBytes - block : 0;
      const std::size_t perRun = std::min(kMostBuffer, std::max(kLeastBuffer, readRoom / size));
      mergeGroup(at, at + size, perRun, *file);
      after.push_back(Source{file, file->runs().back()});
    }
    at += size;
  }
  after.insert(after.end(), sources.begin() + static_cast<std::ptrdiff_t>(at), sources.end());
  sources.swap(after);
}

// Every pair of the runs, in key order and a key's pieces in run order, as
// one run: nothing is summed here.
void PairMerge::mergeGroup(std::size_t first, std::size_t last, std::size_t perRun, PairRuns& into) {
  Heap heap(sources, first, last, perRun, wordCount);
  into.openRun();
  std::uint64_t copied = 0;
  while (!heap.empty()) {
    into.add(heap.top());
    heap.pop();
    if (++copied % kProgressStride == 0) reportProgress(passBytesRead + heap.bytesRead());
  }
  into.closeRun();
  passBytesRead += heap.bytesRead();
}

std::size_t PairMerge::mergeTo(PairSink& sink, const FrequencyMinimums& keep, const std::vector<WordVertex>& words,
                              double exactBelow) {
  prepare();
  const std::size_t perRun =
      std::min(kMostBuffer, std::max(kLeastBuffer, bufferBytes / std::max<std::size_t>(sources.size(), 1)));
  Heap heap(sources, 0, sources.size(), perRun, wordCount);
  std::size_t inexact = 0;
  std::uint64_t count = 0;
  while (!heap.empty()) {
    const std::uint64_t key = heap.top().key;
    double weight = 0.0;
    std::size_t pieces = 0;
    while (!heap.empty() && heap.top().key == key) {
      weight = pieces == 0 ? heap.top().weight : weight + heap.top().weight;
      ++pieces;
      heap.pop();
    }
    if (pieces > 1 && weight >= exactBelow) ++inexact;
    const std::uint32_t source = pairSource(key);
    const std::uint32_t target = pairTarget(key);
    if (keep.keepsPair(keep.keepsWord(words[source].frequency), keep.keepsWord(words[target].frequency), weight)) {
      sink.take(source, target, weight);
    }
    // After passes, few keys may have many pieces: the progress counts those.
    const std::uint64_t before = count;
    count += passCount > 0 ? pieces : 1;
    if (!merged && count / kProgressStride != before / kProgressStride) {
      reportProgress(passBytesRead + heap.bytesRead());
    }
  }
  if (!merged) reportProgress(totalBytes);
  merged = true;
  return inexact;
}

void PairMerge::reportProgress(std::uint64_t done) {
  if (totalBytes == 0) return;
  const int tenths = static_cast<int>(std::min(done, totalBytes) * 10 / totalBytes);
  if (tenths <= reportedTenths) return;
  reportedTenths = tenths;
  CORVANE_LOG(LOG_INFO, "Merging the pair counts: " << tenths * 10 << " % done.");
}
