// A hash table with open addressing: linear probing over a power-of-two array
// of slots that is never more than three quarters full, grown by doubling.
// The one implementation of probing, growth and rehash behind the word
// counter's tables; the slot type and its policy say what a slot's hash is,
// and every lookup brings its own test of a match. A slot of zero bytes is a
// free one, so a new table is free memory straight from the system (in huge
// pages where it is large), with no pass to fill it.
#ifndef CORVANE_TESSEL_ENGINE_OPENTABLE_H
#define CORVANE_TESSEL_ENGINE_OPENTABLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/LargeBlock.h"

// Policy: static bool isFree(const Slot&), true for the all-zero slot; and
// static std::uint64_t hashOf(const Slot&) for a taken slot. Hashes must be
// mixed well in their top bits, which pick a slot's home.
template <class Slot, class Policy>
class OpenTable {
  static_assert(std::is_trivially_copyable<Slot>::value, "slots are moved as bytes");

 public:
  // Where a slot is.
  typedef std::size_t Place;

  OpenTable() { allocate(std::size_t(1) << kInitialLog2); }

  // The slot that `matches` accepts among those probed from the home of
  // `hash`, or the free slot that ends the probe: where such a slot goes.
  template <class Matches>
  Place find(std::uint64_t hash, Matches&& matches) const {
    const std::size_t mask = size - 1;
    std::size_t index = homeOf(hash);
    while (!Policy::isFree(slots[index]) && !matches(slots[index])) index = (index + 1) & mask;
    return index;
  }

  Slot& at(Place place) { return slots[place]; }
  const Slot& at(Place place) const { return slots[place]; }

  // Puts `slot` into the free slot that find returned for it. When the table
  // would be more than three quarters full it doubles first, and the slot
  // goes where the grown table has room for it. Returns where it went.
  Slot& insert(Place free, const Slot& slot) {
    ++used;
    if (overfull(used, size)) {
      resize(size * 2);
      free = freeSlotFor(Policy::hashOf(slot));
    }
    slots[free] = slot;
    return slots[free];
  }

  // Makes room for `count` slots at once, so that filling them grows nothing.
  void reserve(std::size_t count) {
    std::size_t wanted = size;
    while (overfull(count, wanted)) wanted *= 2;
    if (wanted != size) resize(wanted);
  }

  // Starts loading the home slot of `hash` into the cache, so that the
  // lookups of several keys can overlap their memory accesses.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots[homeOf(hash)], 1); }

  // Calls visit(slot) for every taken slot, in no particular order.
  template <class Visit>
  void forEachTaken(Visit&& visit) const {
    for (std::size_t i = 0; i < size; ++i) {
      if (!Policy::isFree(slots[i])) visit(slots[i]);
    }
  }

  // The number of taken slots.
  std::size_t count() const { return used; }

  // Hands every taken slot to take(begin, end) at once, gathered at the
  // front of the table, where take may reorder them; then empties the table,
  // which keeps its size, so that it fills again without growing. The table
  // is emptied also when take throws: gathered, the slots are no longer
  // where a lookup finds them.
  template <class Take>
  void drain(Take&& take) {
    struct Emptied {
      OpenTable& table;
      ~Emptied() {
        std::memset(static_cast<void*>(table.slots), 0, table.size * sizeof(Slot));
        table.used = 0;
      }
    } emptied{*this};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (!Policy::isFree(slots[i])) slots[kept++] = slots[i];
    }
    take(slots, slots + kept);
  }

  // Empty again, at the first size; the memory goes back to the system.
  void clear() {
    allocate(std::size_t(1) << kInitialLog2);
    used = 0;
  }

 private:
  static const unsigned kInitialLog2 = 10;

  // Three quarters full keeps probes short (a few slots, mostly within one or
  // two cache lines) while a large table takes a third less memory than at
  // half full.
  static bool overfull(std::size_t count, std::size_t slotCount) { return count * 4 > slotCount * 3; }

  std::size_t homeOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift); }

  std::size_t freeSlotFor(std::uint64_t hash) const {
    const std::size_t mask = size - 1;
    std::size_t index = homeOf(hash);
    while (!Policy::isFree(slots[index])) index = (index + 1) & mask;
    return index;
  }

  void allocate(std::size_t slotCount) {
    block = platform::LargeBlock(slotCount * sizeof(Slot));
    slots = static_cast<Slot*>(block.data());
    size = slotCount;
    shift = 64;
    while ((std::size_t(1) << (64 - shift)) < slotCount) --shift;
  }

  void resize(std::size_t slotCount) {
    platform::LargeBlock old = std::move(block);
    const Slot* const oldSlots = slots;
    const std::size_t oldSize = size;
    allocate(slotCount);
    for (std::size_t i = 0; i < oldSize; ++i) {
      if (!Policy::isFree(oldSlots[i])) slots[freeSlotFor(Policy::hashOf(oldSlots[i]))] = oldSlots[i];
    }
  }

  platform::LargeBlock block;
  Slot* slots = nullptr;
  std::size_t size = 0;
  unsigned shift = 64;  // 64 - log2 of the size
  std::size_t used = 0;
};

#endif
