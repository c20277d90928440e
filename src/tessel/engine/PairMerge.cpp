#include "tessel/engine/PairMerge.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "exceptions/Assert.h"
#include "log/Log.h"
#include "tessel/engine/PairRunReader.h"

namespace {

// The least and the most a run's read buffer takes.
const std::size_t kLeastBuffer = 16 * 1024;
const std::size_t kMostBuffer = 4 << 20;
// Pairs merged between two looks at the progress.
const std::uint64_t kProgressStride = 1 << 20;

}  // namespace

// A run's next pair; runs of one part never share a key with another part's,
// and within a part the earlier run comes first.
struct PairMerge::Head {
  PairCount pair;
  std::size_t order;
  PairRunReader* reader;
  bool operator>(const Head& other) const {
    return pair.key != other.pair.key ? pair.key > other.pair.key : order > other.order;
  }
};

PairMerge::PairMerge(const std::vector<PairRuns*>& parts, std::size_t bufferBytes)
    : parts(parts), bufferBytes(bufferBytes) {}

std::size_t PairMerge::mergeTo(PairSink& sink, const Keep& keep) {
  CORVANE_ASSERT(words != nullptr);
  const std::vector<WordVertex>& vertices = *words;
  std::size_t runCount = 0;
  totalBytes = 0;
  for (PairRuns* part : parts) {
    runCount += part->runs().size();
    for (const PairRuns::Run& run : part->runs()) totalBytes += run.end - run.begin;
  }
  const bool report = !reported;
  reported = true;
  if (report) CORVANE_LOG(LOG_INFO, "Merging the pair counts of " << runCount << " runs.");
  const std::size_t perRun =
      std::min(kMostBuffer, std::max(kLeastBuffer, bufferBytes / std::max<std::size_t>(runCount, 1)));

  std::vector<std::unique_ptr<PairRunReader>> readers;
  std::vector<Head> heads;
  for (PairRuns* part : parts) {
    for (const PairRuns::Run& run : part->runs()) {
      readers.emplace_back(new PairRunReader(*part, run, perRun));
      Head head{PairCount{0, 0.0}, heads.size(), readers.back().get()};
      if (head.reader->next(head.pair)) heads.push_back(head);
    }
  }
  const auto later = [](const Head& a, const Head& b) { return a > b; };
  std::make_heap(heads.begin(), heads.end(), later);

  std::size_t inexact = 0;
  std::uint64_t merged = 0;
  while (!heads.empty()) {
    const std::uint64_t key = heads.front().pair.key;
    double weight = 0.0;
    std::size_t pieces = 0;
    while (!heads.empty() && heads.front().pair.key == key) {
      std::pop_heap(heads.begin(), heads.end(), later);
      Head& head = heads.back();
      weight = pieces == 0 ? head.pair.weight : weight + head.pair.weight;
      ++pieces;
      if (head.reader->next(head.pair)) {
        std::push_heap(heads.begin(), heads.end(), later);
      } else {
        heads.pop_back();
      }
    }
    if (pieces > 1 && weight >= keep.exactBelow) ++inexact;
    const std::uint32_t source = pairSource(key);
    const std::uint32_t target = pairTarget(key);
    // A weight that is not a number fails the comparison and is dropped.
    if (vertices[source].frequency >= keep.minWordFreq && vertices[target].frequency >= keep.minWordFreq &&
        weight >= keep.minPairFreq) {
      sink.take(source, target, weight);
    }
    if (report && ++merged % kProgressStride == 0) {
      std::uint64_t done = 0;
      for (const std::unique_ptr<PairRunReader>& reader : readers) done += reader->bytesRead();
      reportProgress(done);
    }
  }
  if (report) reportProgress(totalBytes);
  return inexact;
}

void PairMerge::reportProgress(std::uint64_t done) {
  if (totalBytes == 0) return;
  const int tenths = static_cast<int>(done * 10 / totalBytes);
  if (tenths <= reportedTenths) return;
  reportedTenths = tenths;
  CORVANE_LOG(LOG_INFO, "Merging the pair counts: " << tenths * 10 << " % done.");
}
