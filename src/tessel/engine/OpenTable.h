// A hash table with open addressing: linear probing over a power-of-two array
// of slots that is never more than half full, grown by doubling. The one
// implementation of probing, growth and rehash behind the word counter's
// tables; the slot type and its policy say which slot is free and what a
// slot's hash is, and every lookup brings its own test of a match.
#ifndef CORVANE_TESSEL_ENGINE_OPENTABLE_H
#define CORVANE_TESSEL_ENGINE_OPENTABLE_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Policy: static Slot freeSlot(); static bool isFree(const Slot&);
// static std::uint64_t hashOf(const Slot&) for a taken slot. Hashes must be
// mixed well in their top bits, which pick a slot's home.
template <class Slot, class Policy>
class OpenTable {
 public:
  OpenTable() : slots(std::size_t(1) << kInitialLog2, Policy::freeSlot()), shift(64 - kInitialLog2) {}

  // The slot that `matches` accepts among those probed from the home of
  // `hash`, or the free slot that ends the probe: where such a slot goes.
  template <class Matches>
  std::size_t find(std::uint64_t hash, Matches&& matches) const {
    const std::size_t mask = slots.size() - 1;
    std::size_t index = homeOf(hash);
    while (!Policy::isFree(slots[index]) && !matches(slots[index])) index = (index + 1) & mask;
    return index;
  }

  Slot& at(std::size_t index) { return slots[index]; }
  const Slot& at(std::size_t index) const { return slots[index]; }

  // Puts `slot` into the free slot that find returned for it. When the table
  // would be more than half full it doubles first, and the slot goes where
  // the grown table has room for it. Returns where it went.
  Slot& insert(std::size_t freeIndex, const Slot& slot) {
    ++used;
    if (used * 2 > slots.size()) {
      resize(slots.size() * 2);
      freeIndex = freeSlotFor(Policy::hashOf(slot));
    }
    slots[freeIndex] = slot;
    return slots[freeIndex];
  }

  // Makes room for `count` slots at once, so that filling them grows nothing.
  void reserve(std::size_t count) {
    std::size_t size = slots.size();
    while (count * 2 > size) size *= 2;
    if (size != slots.size()) resize(size);
  }

  // Starts loading the home slot of `hash` into the cache, so that the
  // lookups of several keys can overlap their memory accesses.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots[homeOf(hash)], 1); }

  // Hands over every slot, free ones included, and starts afresh, empty.
  std::vector<Slot> release() {
    std::vector<Slot> all;
    all.swap(slots);
    slots.assign(std::size_t(1) << kInitialLog2, Policy::freeSlot());
    shift = 64 - kInitialLog2;
    used = 0;
    return all;
  }

 private:
  static const unsigned kInitialLog2 = 10;

  std::size_t homeOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift); }

  std::size_t freeSlotFor(std::uint64_t hash) const {
    return find(hash, [](const Slot&) { return false; });
  }

  void resize(std::size_t size) {
    std::vector<Slot> old(size, Policy::freeSlot());
    old.swap(slots);
    while ((std::size_t(1) << (64 - shift)) < size) --shift;
    for (const Slot& slot : old) {
      if (!Policy::isFree(slot)) slots[freeSlotFor(Policy::hashOf(slot))] = slot;
    }
  }

  std::vector<Slot> slots;
  unsigned shift;  // 64 - log2 of the size
  std::size_t used = 0;
};

#endif
