// Checks of the pair counts' spill to run files and their merge: the run
// form reads back every key and weight bit for bit, and a counter held to a
// tiny budget ends with exactly the pairs, and weights, that a plain
// link-by-link count gives and the writer's minimums keep.
#include <boost/test/unit_test.hpp>

#include <dirent.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "exceptions/IoErrors.h"
#include "tessel/engine/OpenTable.h"
#include "tessel/engine/PairRunCodec.h"
#include "tessel/engine/WordCounter.h"
#include "utils/SentenceMark.h"
#include "text/StringStreams.h"

namespace {

// Compares the bytes, because == would call a NaN different from itself and would let 0.0 pass for
// -0.0.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The pairs of a network as (source word, target word, weight).
struct Pair {
  std::string source;
  std::string target;
  double weight;
};

// Walks the flat pair arrays: the pairs of one source lie from firstPair[source] up to, but not
// including, firstPair[source + 1]. Both words and the pair itself must reach their minimums, and
// the result keeps the network's order, which the comparison below relies on.
std::vector<Pair> pairsOf(const WordNetwork& network, int minWordFreq, double minPairFreq) {
  std::vector<Pair> pairs;
  for (std::size_t source = 0; source < network.vertexCount(); ++source) {
    for (std::size_t pair = network.firstPair[source]; pair < network.firstPair[source + 1]; ++pair) {
      const std::size_t target = network.targets[pair];
      // The weight test is negated so that a NaN, for which >= is false, is left out as well.
      if (network.vertices[source].frequency < minWordFreq || network.vertices[target].frequency < minWordFreq ||
          !(network.weights[pair] >= minPairFreq)) {
        continue;
      }
      pairs.push_back({network.vertices[source].word, network.vertices[target].word, network.weights[pair]});
    }
  }
  return pairs;
}

// A folder that cannot be opened counts as 0, just like an empty one, so a zero means something
// only if the folder exists.
std::size_t entriesIn(const std::string& folder) {
  std::size_t count = 0;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(PairSpill)

BOOST_AUTO_TEST_CASE(the_run_form_reads_back_bit_for_bit) {
  const std::vector<PairCount> pairs = {
      {pairKey(0, 1), 1.0},
      {pairKey(0, 2), 0.0},
      {pairKey(0, 0xFFFFFFFFu), 4503599627370495.0},  // the greatest weight kept as a number
      {pairKey(1, 0), 4503599627370496.0},            // the least kept as its bytes
      {pairKey(1, 7), 0.6666666269302368},
      {pairKey(70000, 3), 1e300},
      {pairKey(0xFFFFFFFEu, 0xFFFFFFFFu), std::numeric_limits<double>::quiet_NaN()},
      {pairKey(0xFFFFFFFFu, 0), std::ldexp(1.0, -149)},
  };
  // encode is given no end of the buffer, so room for the longest record is set aside for every
  // pair beforehand.
  std::vector<char> bytes(pairs.size() * pairrun::kMostRecordBytes);
  char* out = bytes.data();
  std::uint64_t previous = 0;
  // Each record is encoded against the key before it, starting from 0; the decoding loop has to
  // use the same order and the same start.
  for (const PairCount& pair : pairs) {
    char* const after = pairrun::encode(out, previous, pair);
    BOOST_TEST(static_cast<std::size_t>(after - out) <= pairrun::kMostRecordBytes);
    out = after;
    previous = pair.key;
  }
  const char* in = bytes.data();
  previous = 0;
  for (const PairCount& pair : pairs) {
    PairCount back{};
    in = pairrun::decode(in, out, previous, std::uint64_t(1) << 32, back);
    // Ends the test on a null, which the next round would otherwise take as its reading position.
    BOOST_REQUIRE(in != nullptr);
    // Carries on with the key just read rather than the expected one, as a reader of a run has
    // nothing else.
    previous = back.key;
    BOOST_TEST(back.key == pair.key);
    BOOST_TEST(sameBits(back.weight, pair.weight));
  }
  BOOST_TEST(in == out);
}

BOOST_AUTO_TEST_CASE(a_tiny_budget_keeps_the_pairs_an_unbounded_count_keeps) {
  // Thousands of distinct pairs against a budget of a few hundred: the
  // tables spill many times over three calls, on the linker threads where
  // the pair order is kept.
  const std::string folder = "spill-runs";
  mkdir(folder.c_str(), 0700);
  // The fixed seed gives the same texts on every run. The generator is shared by all six
  // combinations, so each of them counts different words.
  std::mt19937 random(45);
  for (int strength : {CONSTANT, LINEAR, EXPONENTIAL}) {
    for (bool ordered : {true, false}) {
      TesselConfig config;
      config.strength = strength;
      config.linkSteps = 5;
      config.preserveOrder = ordered;
      std::vector<std::string> parts(3);
      for (std::string& part : parts) {
        for (int i = 0; i < 10000; ++i) {
          // Multiples of 7 are folded onto w0 to w12, which makes a few words very frequent: 21
          // becomes w8 (21 % 13), while 22 stays w22. A sentence mark follows every 40th word, the
          // last one of the part included.
          const unsigned pick = static_cast<unsigned>(random() % 4000);
          part += "w" + std::to_string(pick % 7 == 0 ? pick % 13 : pick) +
                  (i % 40 == 39 ? " " + SENTENCE_MARK + " " : " ");
        }
      }
      const int minWordFreq = 2;
      const double minPairFreq = 1.5;
      WordCounter unbounded;
      WordCounter bounded;
      // The limit is set before the first count, with the same minimums that pairsOf applies to
      // the unbounded network.
      bounded.limitPairMemory(PairBudget{10000, folder}, FrequencyMinimums{minWordFreq, minPairFreq});
      for (std::string& part : parts) {
        corvane::StringInput a(part);
        unbounded.count(a, config);
        corvane::StringInput b(part);
        bounded.count(b, config);
      }
      const std::vector<Pair> want = pairsOf(unbounded.getNetwork(), minWordFreq, minPairFreq);
      const WordNetwork& network = bounded.getNetwork();
      // Minimums of 0 and -1.0 filter nothing here, so a pair that the bounded counter should have
      // dropped shows up as a difference in size.
      const std::vector<Pair> got = pairsOf(network, 0, -1.0);
      BOOST_TEST_CONTEXT("strength " << strength << (ordered ? ", ordered" : ", unordered")) {
        // Guards against texts that leave hardly any pairs, with which the comparison would prove
        // little.
        BOOST_TEST(want.size() > 1000u);
        BOOST_TEST(network.vertexCount() == unbounded.getNetwork().vertexCount());
        // The loop indexes both lists by the size of one, so unequal sizes must end the test here.
        BOOST_REQUIRE(got.size() == want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
          BOOST_TEST(got[i].source == want[i].source);
          BOOST_TEST(got[i].target == want[i].target);
          BOOST_TEST(sameBits(got[i].weight, want[i].weight));
        }
        // Checked while the bounded counter is still alive: the run files must be gone once the
        // network is built, not just after destruction.
        BOOST_TEST(entriesIn(folder) == 0u);
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(a_missing_run_folder_is_an_error_naming_it) {
  TesselConfig config;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "w" + std::to_string(i % 3001) + " ";
  WordCounter counter;
  counter.limitPairMemory(PairBudget{20000, "no-such-folder"}, FrequencyMinimums{});
  corvane::StringInput in(text);
  bool failed = false;
  // Both calls stand inside the try, so the error may come from a spill during counting or from
  // building the network.
  try {
    counter.count(in, config);
    counter.getNetwork();
  } catch (const io_error& error) {
    // An io_error with another text leaves the flag false, so the check covers the folder's name
    // and the system's reason together.
    failed = std::string(error.what()).find("no-such-folder. (No such file or directory)") != std::string::npos;
  }
  BOOST_TEST(failed);
}

BOOST_AUTO_TEST_CASE(a_spill_that_fails_leaves_its_table_empty_and_whole) {
  struct Policy {
    // Key 0 marks a free slot, which is why the keys below start at 1.
    static bool isFree(const PairCount& slot) { return slot.key == 0; }
    static std::uint64_t hashOf(const PairCount& slot) { return slot.key * 0x9E3779B97F4A7C15ull; }
  };
  OpenTable<PairCount, Policy> table;
  // Must hash exactly as Policy::hashOf does, or a lookup could start at a different slot from the
  // one the table chose. For an absent key the result is a free slot, ready for insert.
  auto find = [&table](std::uint64_t key) {
    return table.find(key * 0x9E3779B97F4A7C15ull, [key](const PairCount& slot) { return slot.key == key; });
  };
  for (std::uint64_t key = 1; key <= 700; ++key) table.insert(find(key), PairCount{key, 1.0});
  bool thrown = false;
  try {
    table.drain([](PairCount*, PairCount*) { throw std::runtime_error("the disk is full"); });
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  BOOST_TEST(thrown);
  // The pairs gathered for the spill are gone, and none is found where it
  // no longer is: counting on adds every pair afresh, once.
  BOOST_TEST(table.count() == 0u);
  // The weight is now 2.0 instead of 1.0, so a slot left over from before the failed drain can be
  // told from a new one.
  for (std::uint64_t key = 1; key <= 700; ++key) {
    BOOST_TEST(Policy::isFree(table.at(find(key))));
    table.insert(find(key), PairCount{key, 2.0});
  }
  std::size_t taken = 0;
  table.forEachTaken([&taken](const PairCount& slot) { taken += slot.weight == 2.0; });
  BOOST_TEST(taken == 700u);
  BOOST_TEST(table.count() == 700u);
}

BOOST_AUTO_TEST_SUITE_END()
