// One part of the counted pairs, those whose hash picks it: the hash table
// their link weights are summed in, and, under a memory bound, the run file
// the table's pairs go to, sorted, whenever it holds its share. A part is
// filled and spilled by one thread at a time, so that two threads can link
// at once, each into a part of its own. A part takes cache lines of its own,
// so that the thread filling one part never slows the other's.
#ifndef CORVANE_TESSEL_ENGINE_PAIRPART_H
#define CORVANE_TESSEL_ENGINE_PAIRPART_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tessel/engine/OpenTable.h"
#include "tessel/engine/PairCount.h"
#include "tessel/engine/PairRuns.h"

class alignas(64) PairPart {
 public:
  // The pairs fall into two parts by the top bit of their mix.
  static const unsigned kParts = 2;

  // Fibonacci hashing: the top bits of the product depend on every bit of
  // the key, which packs source and target (so a network holds at most
  // 2^32 - 1 words).
  static std::uint64_t mixOf(std::uint64_t key) { return key * kGolden; }
  static unsigned partOf(std::uint64_t mix) { return static_cast<unsigned>(mix >> 63); }

  // No bound: the table never spills. Else it spills whenever it holds
  // `spillAt` pairs, to a run file in `folder` written in blocks of
  // `writeBlockBytes`, made at the first spill.
  void limit(std::size_t spillAt, const std::string& folder, std::size_t writeBlockBytes);

  // Adds the weight to the pair's slot, which it takes when it is new; a
  // table that then holds its share spills. `mix` is mixOf(key), and picks
  // this part. Runs once per link: inlined into the loop over a batch.
  [[gnu::always_inline]] void add(std::uint64_t key, std::uint64_t mix, double weight) {
    const Table::Place place = table.find(mix << 1, [key](const PairCount& slot) { return slot.key == key; });
    PairCount& slot = table.at(place);
    if (SlotPolicy::isFree(slot)) {
      table.insert(place, PairCount{key, weight});
      if (table.count() >= spillAt) spill();
    } else {
      slot.weight += weight;
    }
  }

  // Starts loading the slot of the pair of this mix into the cache.
  void prefetch(std::uint64_t mix) const { table.prefetch(mix << 1); }

  // Puts back a pair that the part does not hold, with its weight so far,
  // without spilling.
  void reinsert(std::uint64_t key, std::uint64_t mix, double weight) {
    table.insert(table.find(mix << 1, [](const PairCount&) { return false; }), PairCount{key, weight});
  }

  // The pairs in the table, and each of them, in no particular order.
  std::size_t count() const { return table.count(); }
  template <class Visit>
  void forEachTaken(Visit&& visit) const {
    table.forEachTaken(visit);
  }

  // The table's pairs to the run file, sorted; the table starts empty, at
  // its size. Throws io_error when the run file cannot be made (the table
  // stays as it is) or written (the table is empty).
  void spill();
  // Empties the table, at its first size: its memory goes back.
  void clear() { table.clear(); }

  // The run file, once the part has spilled; else null.
  PairRuns* runFile() const { return runs.get(); }

 private:
  static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

  struct SlotPolicy {
    // No pair runs from a vertex to itself, so key 0 (from word 0 to word 0)
    // is never a pair's: it marks a free slot.
    static bool isFree(const PairCount& slot) { return slot.key == 0; }
    // The hash within a part: the bit that chose the part is shifted out.
    static std::uint64_t hashOf(const PairCount& slot) { return mixOf(slot.key) << 1; }
  };
  typedef OpenTable<PairCount, SlotPolicy> Table;

  Table table;
  std::size_t spillAt = ~static_cast<std::size_t>(0);
  std::string folder;
  std::size_t writeBlockBytes = 0;
  std::unique_ptr<PairRuns> runs;
};

#endif
