// Counts how often each word of a filtered text occurs and how strongly every
// two different words within a few words of each other are linked, and hands
// the counted words and pairs to the writer, which filters and writes them.
#ifndef CORVANE_TESSEL_ENGINE_WORDCOUNTER_H
#define CORVANE_TESSEL_ENGINE_WORDCOUNTER_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>
#include <vector>

#include "tessel/engine/LinkWeights.h"
#include "tessel/engine/OpenTable.h"
#include "tessel/engine/PairMerge.h"
#include "tessel/engine/PairBudget.h"
#include "tessel/engine/PairCount.h"
#include "tessel/engine/PairRuns.h"
#include "tessel/engine/PairSource.h"
#include "tessel/engine/TesselConfig.h"
#include "tessel/engine/WordGraph.h"
#include "tessel/engine/WordNetwork.h"

class WordCounter : public PairSource {
 public:
  WordCounter();
  ~WordCounter();
  WordCounter(const WordCounter&) = delete;
  WordCounter& operator=(const WordCounter&) = delete;

  // Adds the words and pairs of the whole stream, read from where it stands
  // (a UTF-8 byte-order mark there is skipped). Uses linkSteps, strength and
  // preserveOrder of the configuration; throws invalid_argument_error
  // "Invalid configuration." when the link settings are out of range. Counts
  // of several calls add up; no pair spans two calls.
  void count(std::istream& text, const TesselConfig& config);

  // Bounds the memory of the pair tables by the budget: whenever a table
  // reaches its share, its pairs go sorted to a run file and it starts
  // empty. When pairs have gone to disk, each pass over the pairs merges
  // them anew and hands on only the pairs the budget's minimums (the
  // writer's) keep, so that what the writer writes is the same as without a
  // bound, and the kept pairs are never held at once. Call before counting.
  void limitPairMemory(const PairBudget& budget);

  // The most threads a count starts beside the calling one.
  static unsigned threadsAtMost() { return kParts; }

  // Ends the counting so far and puts the pairs in order: links still on
  // their way from the calls before are added first (an error a linker
  // thread met is thrown here); the pairs, summed in hash tables while
  // counting goes on, are sorted in memory, or, when some have gone to
  // disk, the tables' rest joins them there, ready to be merged. Counting
  // may go on afterwards while nothing went to disk. The steps below take
  // it first.
  void finishCounting();

  // The counted words, by vertex number.
  const std::vector<WordVertex>& words() override;
  // Every counted pair in order, or after a spill the merged pairs the
  // budget keeps; each call hands them all again (merging the run files
  // again).
  void passPairs(PairSink& sink) override;

  // The counted words and pairs as a network: after a spill, the merged
  // pairs the budget keeps, all held at once.
  const WordNetwork& getNetwork();

  // The same as a Boost graph, made when first asked for after a count.
  const WordGraph& getGraph();

 private:
  // A slot of the word index: the word's hash, its vertex number plus one
  // (0 when the slot is free), its length, and a word of up to kShortWord
  // bytes itself. The hash settles almost every mismatch, and a short word,
  // which most are, is confirmed in the slot without a second trip to
  // memory for its vertex.
  static const std::size_t kShortWord = 16;
  struct WordSlot {
    std::uint64_t hash;
    std::uint32_t vertexPlusOne;
    std::uint32_t length;
    char text[kShortWord];
  };
  struct WordSlotPolicy {
    static bool isFree(const WordSlot& slot) { return slot.vertexPlusOne == 0; }
    static std::uint64_t hashOf(const WordSlot& slot) { return slot.hash; }
  };

  // A slot of the pair table: source and target packed in one key (so a
  // network holds at most 2^32 - 1 words), and the weight summed so far.
  typedef PairCount PairSlot;
  struct PairSlotPolicy {
    // No pair runs from a vertex to itself, so key 0 (from word 0 to word 0)
    // is never a pair's: it marks a free slot.
    static constexpr std::uint64_t kFreeKey = 0;
    // Fibonacci hashing: the top bits of the product depend on every bit.
    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

    static bool isFree(const PairSlot& slot) { return slot.key == kFreeKey; }
    // The hash within a part: the bit that chose the part is shifted out.
    static std::uint64_t hashOf(const PairSlot& slot) { return mixOf(slot.key) << 1; }
    static std::uint64_t mixOf(std::uint64_t key) { return key * kGolden; }
    static unsigned partOf(std::uint64_t mix) { return static_cast<unsigned>(mix >> 63); }
  };
  typedef OpenTable<PairSlot, PairSlotPolicy> PairTable;

  // The pairs fall into two parts by their hash, each summed in a table of
  // its own, so that two threads can link at once: each sees every link,
  // and adds those of its part, in text order. kAllParts: one thread does
  // both.
  static const unsigned kParts = 2;
  static const int kAllParts = -1;

  // What a linker keeps as it goes: the vertices of the words read
  // (kNoWord for a sentence mark), of which those before `linked` have had
  // their links counted and stay only as far back as the windows of the next
  // words reach; and the weights by distance.
  struct Window {
    Window(int strength, std::size_t linkSteps) : weights(strength, static_cast<int>(linkSteps)) {}
    std::vector<WordVertexId> words;
    std::size_t linked = 0;
    LinkWeights weights;
  };

  // The steps of counting: the link settings of the call (links of other
  // settings still on their way are added first); pairs already in the
  // network back into the pair tables (when counting goes on after they were
  // asked for); each token read becomes its vertex, collected in batches
  // that run on from call to call; the links of each full batch are counted,
  // on threads of their own where the pair order needs no word comparisons;
  // what is left is linked, and the threads end, when the network is asked
  // for; the pairs then go into the network.
  void useSettings(const TesselConfig& config);
  void reopenPairs();
  template <class Take>
  void readVertices(std::istream& text, Take&& take);
  void countWords(std::istream& text);
  class Linkers;
  void linkPending(std::vector<WordVertexId>& batch);
  void linkHere(std::vector<WordVertexId>& batch);
  void settle();
  void linkWords(Window& window, const std::vector<WordVertexId>& batch, int part) const;
  void linkBatch(Window& window, int part) const;
  // Runs once per link: inlined into the loop over a batch.
  [[gnu::always_inline]] inline void addPairWeight(std::uint64_t key, std::uint64_t mix, double weight) const;
  void storePairs();
  // Over the budget: a table's pairs to its run file; at the end, every
  // table's rest too, and the merge of the runs made ready; each pass over
  // the pairs merges them.
  void spill(unsigned part) const;
  bool spilled() const;
  void prepareMerge();
  void passMerged(PairSink& sink);

  // The vertex of a word, created with frequency 0 when it is new.
  WordVertexId vertexFor(std::string_view word);

  // The network, whose pairs are current only when pairsStored is set and
  // nothing went to disk; until then they are in the pair tables.
  WordNetwork network;
  bool pairsStored = true;
  // getGraph's copy of the network, and whether it is up to date.
  WordGraph graph;
  bool graphCurrent = true;
  // The vertex of every word. Its order is never used.
  OpenTable<WordSlot, WordSlotPolicy> wordIndex;

  // Links are summed in the pair tables in the order they occur, and handed
  // to the network once, when it is asked for, in ascending pair order: a
  // hash probe per link, and no allocation per pair.
  mutable PairTable pairTables[kParts];
  // The link settings of the words read so far; every call's until they
  // change.
  std::size_t linkSteps = 0;
  int strength = 0;
  bool preserveOrder = true;

  // The memory bound, the pairs a table holds when it spills (a table never
  // grows past the size that holds them), and each table's run file once
  // it has spilled.
  PairBudget budget = PairBudget::unbounded();
  std::size_t spillAt = ~static_cast<std::size_t>(0);
  mutable std::unique_ptr<PairRuns> runs[kParts];
  // Once pairs have gone to disk and counting has ended: their merge, the
  // minimums and rounding bound it keeps to, and whether a pass has warned
  // of inexact sums; and whether the network holds the merged pairs.
  std::unique_ptr<PairMerge> merge;
  PairMerge::Keep keep{0, 0.0, 0.0};
  bool inexactReported = false;
  bool pairsMerged = false;

  // Linking outlasts a call, so that a text of many short parts (a section
  // of a line or a paragraph each) is linked in full batches, by threads
  // started once, as one long part would be: the vertices read and not yet
  // linked, each call's behind a sentence mark, so that no window reaches
  // back into the call before; this thread's window when it links; the
  // linker threads once started (declared after every member they use, so
  // that they end first); and whether starting them was decided.
  std::vector<WordVertexId> pending;
  std::unique_ptr<Window> window;
  std::unique_ptr<Linkers> linkers;
  bool threadsTried = false;
  // The block the text is read in, kept from call to call.
  std::vector<char> readBlock;
};

#endif
