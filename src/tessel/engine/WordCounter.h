// Counts how often each word of a filtered text occurs and how strongly every
// two different words within a few words of each other are linked, building
// the word network that the writer filters and writes.
#ifndef CORVANE_TESSEL_ENGINE_WORDCOUNTER_H
#define CORVANE_TESSEL_ENGINE_WORDCOUNTER_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string_view>
#include <vector>

#include "tessel/engine/LinkWeights.h"
#include "tessel/engine/OpenTable.h"
#include "tessel/engine/TesselConfig.h"
#include "tessel/engine/WordGraph.h"

class WordCounter {
 public:
  WordCounter();

  // Adds the words and pairs of the whole stream, read from where it stands
  // (a UTF-8 byte-order mark there is skipped). Uses linkSteps, strength and
  // preserveOrder of the configuration; throws invalid_argument_error
  // "Invalid configuration." when the link settings are out of range. Counts
  // of several calls add up; no pair spans two calls.
  void count(std::istream& text, const TesselConfig& config);

  const WordGraph& getGraph() const { return graph; }

 private:
  // A slot of the word index: the word's hash and its vertex number plus one
  // (0 when the slot is free). The hash settles almost every mismatch
  // without reading the word, which lives only in the graph.
  struct WordSlot {
    std::uint64_t hash;
    std::uint64_t vertexPlusOne;
  };
  struct WordSlotPolicy {
    static WordSlot freeSlot() { return WordSlot{0, 0}; }
    static bool isFree(const WordSlot& slot) { return slot.vertexPlusOne == 0; }
    static std::uint64_t hashOf(const WordSlot& slot) { return slot.hash; }
  };

  // A slot of the pair table: source and target packed in one key, and the
  // weight summed so far.
  struct PairSlot {
    std::uint64_t key;
    double weight;
  };
  struct PairSlotPolicy {
    // No pair runs from a vertex to itself, so neither key is ever a pair's:
    // a free slot, and the slot of a pair taken out of the table, which
    // stays taken so that the pairs after it are still found.
    static constexpr std::uint64_t kFreeKey = ~static_cast<std::uint64_t>(0);
    static constexpr std::uint64_t kTakenKey = 0;
    // Fibonacci hashing: the top bits of the product depend on every bit.
    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

    static PairSlot freeSlot() { return PairSlot{kFreeKey, 0.0}; }
    static bool isFree(const PairSlot& slot) { return slot.key == kFreeKey; }
    static std::uint64_t hashOf(const PairSlot& slot) { return hashOfKey(slot.key); }
    static std::uint64_t hashOfKey(std::uint64_t key) { return key * kGolden; }
  };

  // The steps of count: earlier pairs into the pair table, each token read
  // into the batch of words, the links of each full batch counted, and the
  // pairs handed back to the graph.
  void startPairs();
  [[gnu::always_inline]] inline void addToken(std::string_view token, LinkWeights& weights);
  void linkBatch(LinkWeights& weights);
  // Runs once per link: inlined into the loop over a batch.
  [[gnu::always_inline]] inline void addPairWeight(std::uint64_t key, double weight);
  [[gnu::always_inline]] inline std::size_t pairSlotOf(std::uint64_t key) const;
  void addLinkToGraph(WordVertexId source, WordVertexId target, double weight);
  void storePairs();

  // The vertex of a word, created with frequency 0 when it is new.
  WordVertexId vertexFor(std::string_view word);

  WordGraph graph;
  // The vertex of every word. Its order is never used.
  OpenTable<WordSlot, WordSlotPolicy> wordIndex;

  // What one call of count keeps as it reads. Links are summed in the pair
  // table in the order they occur, and handed to the graph once, at the
  // end, in ascending pair order: a hash probe per link instead of a search
  // of the source's ordered out-edge set, and edge insertions that walk each
  // set in order.
  OpenTable<PairSlot, PairSlotPolicy> pairs;
  bool hadEdges = false;
  // The vertices of the words read (kNoWord for a sentence mark); those
  // before `linked` have had their links counted and stay only as far back
  // as the window of the next words reaches. Words are linked in batches, so
  // that the pair slots of words a little ahead can be loaded meanwhile.
  std::vector<WordVertexId> words;
  std::size_t linked = 0;
  std::size_t linkSteps = 0;
  bool preserveOrder = true;
};

#endif
