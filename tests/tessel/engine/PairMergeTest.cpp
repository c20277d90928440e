// Checks of the merge of spilled pair counts: hundreds of runs merged in
// passes within the least memory give exactly the pairs, weights (bit for
// bit) and count of inexact sums that one pass over every run gives, and
// that summing each pair's pieces in run order gives; the last pass holds no
// more read buffers than its memory; a run file that ends early is an error
// naming its folder and the reason.
#include <boost/test/unit_test.hpp>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "exceptions/IoErrors.h"
#include "tessel/engine/PairMerge.h"
#include "tessel/engine/PairRunReader.h"
#include "tessel/engine/PairRuns.h"

namespace pair_merge_test {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Merged {
  std::uint64_t key;
  double weight;
};

class Collect : public PairSink {
 public:
  void take(std::uint32_t source, std::uint32_t target, double weight) override {
    if (pairs.empty()) firstTakeInUse = heapInUse();
    pairs.push_back(Merged{pairKey(source, target), weight});
  }
  // The heap's bytes in use (glibc's own count) when the first pair came:
  // every read buffer of the last pass is allocated by then.
  static std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  }
  std::vector<Merged> pairs;
  std::size_t firstTakeInUse = 0;
};

// Runs of two parts as the counter spills them: the parts never share a key
// (here: even and odd targets), each run holds a key once. The keys come
// from a small space, so most pairs have pieces in many runs; the weights
// mix fractions that round and large values, so that another summing order
// changes the last bits of many sums.
struct SpilledRuns {
  static const std::uint32_t kSources = 30;
  static const std::uint32_t kTargets = 40;

  SpilledRuns(const std::string& folder, int runsPerPart) {
    std::mt19937 random(50);
    const double weights[] = {1.0, 0.6666666269302368, 0.3333333134651184, 0.1, 0.7, 1e-7, 123456.789, 1e16 / 3};
    for (int part = 0; part < 2; ++part) {
      parts.emplace_back(new PairRuns(folder, 4096));
      for (int run = 0; run < runsPerPart; ++run) {
        std::map<std::uint64_t, double> pairs;
        for (int draw = 0; draw < 150; ++draw) {
          const std::uint32_t source = static_cast<std::uint32_t>(random() % kSources);
          const std::uint32_t target = static_cast<std::uint32_t>(random() % (kTargets / 2)) * 2 + part;
          // Large weights are rare, so that sums below and beyond the bound are many.
          const std::size_t pick = random() % 64 == 0 ? 7 : random() % 7;
          pairs[pairKey(source, target)] = weights[pick];
        }
        parts.back()->openRun();
        for (const std::pair<const std::uint64_t, double>& pair : pairs) {
          parts.back()->add(PairCount{pair.first, pair.second});
          std::pair<double, int>& sum = sums[pair.first];
          sum.first = sum.second == 0 ? pair.second : sum.first + pair.second;
          ++sum.second;
        }
        parts.back()->closeRun();
      }
    }
    for (std::uint32_t word = 0; word < kTargets; ++word) {
      words.emplace_back();
      words.back().frequency = static_cast<int>(word % 5);
    }
  }

  std::vector<PairRuns*> partList() const {
    std::vector<PairRuns*> list;
    for (const std::unique_ptr<PairRuns>& part : parts) list.push_back(part.get());
    return list;
  }

  std::vector<std::unique_ptr<PairRuns>> parts;
  // Each key's pieces summed in run order, and how many there were.
  std::map<std::uint64_t, std::pair<double, int>> sums;
  std::vector<WordVertex> words;
};

}  // namespace pair_merge_test

namespace pm = pair_merge_test;

BOOST_AUTO_TEST_SUITE(PairMerging)

BOOST_AUTO_TEST_CASE(runs_merged_in_passes_sum_as_one_pass_and_in_run_order) {
  corvane_test::ScratchFolder folder("pair-merge");
  const pm::SpilledRuns runs(folder.path(), 300);
  const FrequencyMinimums keep{2, 0.5};
  const double exactBelow = 1000.0;

  // Independently: each key's pieces summed in run order, the writer's
  // minimums applied, and the sums of several pieces at the bound or beyond.
  std::vector<pm::Merged> want;
  std::size_t wantInexact = 0;
  for (const auto& entry : runs.sums) {
    const double weight = entry.second.first;
    if (entry.second.second > 1 && weight >= exactBelow) ++wantInexact;
    if (runs.words[pairSource(entry.first)].frequency >= 2 && runs.words[pairTarget(entry.first)].frequency >= 2 &&
        weight >= 0.5) {
      want.push_back(pm::Merged{entry.first, weight});
    }
  }
  BOOST_TEST(want.size() > 300u);
  BOOST_TEST(wantInexact > 100u);

  PairMerge onePass(runs.partList(), runs.words.size(), std::size_t(1) << 30);
  PairMerge inPasses(runs.partList(), runs.words.size(), PairMerge::leastBytes());
  pm::Collect first;
  pm::Collect again;
  pm::Collect whole;
  const std::size_t before = pm::Collect::heapInUse();
  const std::size_t inexact = inPasses.mergeTo(first, keep, runs.words, exactBelow);
  const std::size_t lastPassBytes = first.firstTakeInUse - before;
  BOOST_TEST(inPasses.mergeTo(again, keep, runs.words, exactBelow) == inexact);
  BOOST_TEST(onePass.mergeTo(whole, keep, runs.words, exactBelow) == inexact);
  BOOST_TEST(inexact == wantInexact);
  BOOST_TEST(onePass.passes() == 0u);
  // 600 runs: one pass of all of them, then one of a few groups.
  BOOST_TEST(inPasses.passes() == 2u);
#ifndef __SANITIZE_ADDRESS__
  // The allocator of the sanitizers keeps its own count.
  BOOST_TEST(lastPassBytes <= PairMerge::leastBytes() + 64 * 1024);
#else
  (void)lastPassBytes;
#endif
  for (const std::vector<pm::Merged>* got : {&first.pairs, &again.pairs, &whole.pairs}) {
    BOOST_REQUIRE(got->size() == want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      BOOST_TEST((*got)[i].key == want[i].key);
      BOOST_TEST(pm::sameBits((*got)[i].weight, want[i].weight));
    }
  }
}

BOOST_AUTO_TEST_CASE(a_run_file_that_ends_early_is_an_error_naming_its_folder) {
  corvane_test::ScratchFolder folder("pair-reader");
  PairRuns runs(folder.path(), 4096);
  runs.openRun();
  for (std::uint32_t target = 1; target < 200; ++target) runs.add(PairCount{pairKey(0, target), 1.0});
  runs.closeRun();
  const PairRuns::Run longer{runs.runs().back().begin, runs.runs().back().end + 100};
  PairRunReader reader(runs, longer, 256, 200);
  std::string message;
  try {
    PairCount pair{};
    while (reader.next(pair)) {
    }
  } catch (const io_error& error) {
    message = error.what();
  }
  BOOST_TEST(message.find("The run file of the pair counts could not be read in " + folder.path() +
                          ". (Input/output error)") != std::string::npos,
             message);
}

BOOST_AUTO_TEST_SUITE_END()
