// Checks of a run file whose bytes are not those written: a run read back
// whole gives its pairs; a bit flipped in a block, a block overwritten with
// 0xFF or zeros, a run cut inside a block, a record that runs past its
// block's end, a word beyond those counted and a key that comes again in a
// spill's run each end the read with an io_error that names the run files'
// folder as damaged, never with a pair of the damage or a crash.
#include <boost/test/unit_test.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "exceptions/IoErrors.h"
#include "tessel/engine/PairRunCodec.h"
#include "tessel/engine/PairRunReader.h"
#include "tessel/engine/PairRuns.h"

namespace {

const std::uint64_t kWords = 400;

// A spill's run of every pair (source, target) of sources below 40 and
// targets below kWords with source + target even, weights mixed so that
// some take their eight bytes: many blocks.
std::vector<PairCount> spillPairs() {
  std::vector<PairCount> pairs;
  for (std::uint32_t source = 0; source < 40; ++source) {
    for (std::uint32_t target = 0; target < kWords; ++target) {
      if ((source + target) % 2 == 0) pairs.push_back(PairCount{pairKey(source, target), target % 3 == 0 ? 0.5 : 2.0});
    }
  }
  return pairs;
}

// The bytes of the one run a spill of `pairs` writes.
std::string spilledBytes(const std::string& folder, std::vector<PairCount> pairs) {
  PairRuns runs(folder, 64 * 1024);
  runs.spill(pairs.data(), pairs.data() + pairs.size());
  std::string bytes(runs.file().size(), '\0');
  BOOST_REQUIRE(runs.file().readAt(0, &bytes[0], bytes.size()) == static_cast<long long>(bytes.size()));
  return bytes;
}

// One block of the given record bytes, sealed as a writer seals it.
std::string sealed(const std::string& records) {
  std::string block(pairrun::kBlockHeaderBytes, '\0');
  block += records;
  pairrun::sealBlock(&block[0], &block[0] + block.size());
  return block;
}

std::string record(std::uint64_t previous, std::uint64_t key, double weight) {
  char bytes[pairrun::kMostRecordBytes];
  return std::string(bytes, pairrun::encode(bytes, previous, PairCount{key, weight}));
}

// Reads `bytes` as one run (of a spill when keysOnce) and gives its pairs;
// `message` is the io_error's, if one came.
std::vector<PairCount> readRun(const std::string& folder, const std::string& bytes, bool keysOnce,
                               std::string& message) {
  PairRuns runs(folder, 64 * 1024);
  BOOST_REQUIRE(runs.file().append(bytes.data(), bytes.size()));
  PairRuns::Run run{0, bytes.size(), keysOnce};
  std::vector<PairCount> pairs;
  message.clear();
  try {
    PairRunReader reader(runs, run, 16 * 1024, kWords);
    PairCount pair{};
    while (reader.next(pair)) pairs.push_back(pair);
  } catch (const io_error& error) {
    message = error.what();
  }
  return pairs;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(RunFileDamage)

BOOST_AUTO_TEST_CASE(a_run_read_back_whole_gives_every_pair) {
  corvane_test::ScratchFolder folder("run-damage");
  const std::vector<PairCount> pairs = spillPairs();
  const std::string bytes = spilledBytes(folder.path(), pairs);
  BOOST_TEST(bytes.size() > 4 * 4096u);
  std::string message;
  const std::vector<PairCount> back = readRun(folder.path(), bytes, true, message);
  BOOST_TEST(message == "");
  BOOST_REQUIRE(back.size() == pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    BOOST_TEST(back[i].key == pairs[i].key);
    BOOST_TEST(back[i].weight == pairs[i].weight);
  }
}

BOOST_AUTO_TEST_CASE(damaged_bytes_are_an_error_naming_the_folder) {
  corvane_test::ScratchFolder folder("run-damage");
  const std::vector<PairCount> pairs = spillPairs();
  const std::string good = spilledBytes(folder.path(), pairs);
  const std::size_t middle = good.size() / 2;
  struct Case {
    const char* what;
    std::string bytes;
    bool keysOnce;
  };
  std::vector<Case> cases;
  for (unsigned bit = 0; bit < 8; ++bit) {
    std::string flipped = good;
    flipped[middle] = static_cast<char>(flipped[middle] ^ (1 << bit));
    cases.push_back({"a bit flipped in a block's middle", flipped, true});
  }
  {
    std::string ones = good;
    for (std::size_t at = 4096; at < 2 * 4096; ++at) ones[at] = '\xFF';
    cases.push_back({"a block of 0xFF", ones, true});
    std::string zeros = good;
    for (std::size_t at = 4096; at < 2 * 4096; ++at) zeros[at] = '\0';
    cases.push_back({"a block of zeros", zeros, true});
    cases.push_back({"a run whose first block is 0xFF", std::string(4096, '\xFF'), true});
    cases.push_back({"a run cut inside a block", good.substr(0, middle), true});
    cases.push_back({"a run cut inside a header", good.substr(0, 5), true});
  }
  {
    // Checksums intact, records not: a record whose weight's bytes, or whose
    // last number, lie past its block's end; a word beyond those counted; a
    // key that comes again in a spill's run.
    const std::string first = record(0, pairKey(3, 4), 0.25);
    cases.push_back({"a record past its block's end", sealed(first.substr(0, first.size() - 3)), false});
    cases.push_back({"a number past its block's end", sealed(record(0, pairKey(3, 4), 2.0) + "\x85"), false});
    cases.push_back({"a number of eleven bytes", sealed(std::string(10, '\x80') + "\x01"), false});
    cases.push_back({"a source past the word count", sealed(record(0, pairKey(kWords, 1), 1.0)), false});
    cases.push_back({"a target past the word count", sealed(record(0, pairKey(1, kWords), 1.0)), false});
    cases.push_back({"a target step past the word count",
                     sealed(record(0, pairKey(1, 2), 1.0) + record(pairKey(1, 2), pairKey(1, kWords + 2), 1.0)),
                     false});
    cases.push_back({"a key again in a spill's run",
                     sealed(record(0, pairKey(1, 2), 1.0) + record(pairKey(1, 2), pairKey(1, 2), 1.0)), true});
    cases.push_back({"a key again at a block's start in a spill's run",
                     sealed(record(0, pairKey(1, 2), 1.0)) + sealed(record(pairKey(1, 2), pairKey(1, 2), 1.0)),
                     true});
    cases.push_back({"an empty block", sealed(""), false});
  }
  for (const Case& c : cases) {
    std::string message;
    const std::vector<PairCount> back = readRun(folder.path(), c.bytes, c.keysOnce, message);
    BOOST_TEST(message == "The run files of the pair counts in " + folder.path() +
                              " were damaged: they no longer hold what was written.",
               c.what << ": " << message);
    // Whatever came before the damage was read as written.
    BOOST_TEST(back.size() < pairs.size(), c.what);
    for (std::size_t i = 0; i < back.size() && i < pairs.size() && c.keysOnce && c.bytes.size() > 4096; ++i) {
      BOOST_TEST((back[i].key == pairs[i].key && back[i].weight == pairs[i].weight), c.what << " at " << i);
    }
  }
}

BOOST_AUTO_TEST_CASE(a_merged_run_may_hold_a_key_again) {
  corvane_test::ScratchFolder folder("run-damage");
  std::string message;
  const std::vector<PairCount> back = readRun(
      folder.path(),
      sealed(record(0, pairKey(1, 2), 1.0) + record(pairKey(1, 2), pairKey(1, 2), 3.0)) +
          sealed(record(pairKey(1, 2), pairKey(1, 2), 5.0) + record(pairKey(1, 2), pairKey(2, 0), 7.0)),
      false, message);
  BOOST_TEST(message == "");
  BOOST_REQUIRE(back.size() == 4u);
  BOOST_TEST(back[2].key == pairKey(1, 2));
  BOOST_TEST(back[2].weight == 5.0);
  BOOST_TEST(back[3].key == pairKey(2, 0));
}

BOOST_AUTO_TEST_SUITE_END()
