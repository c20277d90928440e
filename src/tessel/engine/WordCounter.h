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

#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/LinkWeights.h"
#include "tessel/engine/OpenTable.h"
#include "tessel/engine/PairMerge.h"
#include "tessel/engine/PairBudget.h"
#include "tessel/engine/PairPart.h"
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
  // them anew and hands on only the pairs that `keep`, the writer's
  // minimums, keeps, so that what the writer writes is the same as without
  // a bound, and the kept pairs are never held at once. Call before
  // counting.
  void limitPairMemory(const PairBudget& budget, const FrequencyMinimums& keep);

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
  // minimums keep; each call hands them all again (merging the run files
  // again).
  void passPairs(PairSink& sink) override;

  // The counted words and pairs as a network: after a spill, the merged
  // pairs the minimums keep, all held at once.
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

  // The pairs fall into two parts by their hash, each summed in a part of
  // its own, so that two threads can link at once: each sees every link,
  // and adds those of its part, in text order. Or one thread adds to both.
  static const unsigned kParts = PairPart::kParts;

  // Links batches of words into the parts it is handed, keeping the words
  // whose windows are still open from one batch to the next.
  class Linker;
  // The parts a linker adds to: one, on a linker thread of its own; all, on
  // the counting thread.
  class OnePart;
  class AllParts;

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
  void storePairs();
  // Over the budget, a part's table goes to its run file as it fills (in
  // PairPart); at the end, every table's rest too, and the merge of the runs
  // made ready; each pass over the pairs merges them.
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

  // Links are summed in the parts' tables in the order they occur, and
  // handed to the network once, when it is asked for, in ascending pair
  // order: a hash probe per link, and no allocation per pair. Each part's
  // table goes to its run file whenever it holds its share of the budget.
  PairPart parts[kParts];
  // The link settings of the words read so far; every call's until they
  // change.
  std::size_t linkSteps = 0;
  int strength = 0;
  bool preserveOrder = true;

  // The memory bound, and the minimums of the pairs a merge hands on.
  PairBudget budget = PairBudget::unbounded();
  FrequencyMinimums keep;
  // Once pairs have gone to disk and counting has ended: their merge, the
  // weight below which its sums are exact, and whether a pass has warned
  // of inexact sums; and whether the network holds the merged pairs.
  std::unique_ptr<PairMerge> merge;
  double exactBelow = 0.0;
  bool inexactReported = false;
  bool pairsMerged = false;

  // Linking outlasts a call, so that a text of many short parts (a section
  // of a line or a paragraph each) is linked in full batches, by threads
  // started once, as one long part would be: the vertices read and not yet
  // linked, each call's behind a sentence mark, so that no window reaches
  // back into the call before; this thread's linker when it links; the
  // linker threads once started (declared after every member they use, so
  // that they end first); and whether starting them was decided.
  std::vector<WordVertexId> pending;
  std::unique_ptr<Linker> linker;
  std::unique_ptr<Linkers> linkers;
  bool threadsTried = false;
  // The block the text is read in, kept from call to call.
  std::vector<char> readBlock;
};

#endif
