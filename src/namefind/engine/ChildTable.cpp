/*
 * Maps a node and a word to a child node by hashing with linear probing. Lookup and insertion
 * share slotOf, which stops at the key or at the first empty slot. Since insert keeps half the
 * slots empty, that search always ends.
 */
#include "namefind/engine/ChildTable.h"

#include "exceptions/Assert.h"

namespace {

const unsigned kInitialBits = 6;

}  // namespace

ChildTable::ChildTable()
    : slots(std::size_t(1) << kInitialBits, Slot{kEmpty, kNone}), shift(64 - kInitialBits), count(0) {}

std::size_t ChildTable::slotOf(std::uint64_t key) const {
  // Fibonacci hashing: the high bits of the product spread the consecutive
  // node and word numbers that make up the keys over the whole table.
  const std::size_t mask = slots.size() - 1;
  std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
  while (slots[at].key != kEmpty && slots[at].key != key) at = (at + 1) & mask;
  return at;
}

std::uint32_t ChildTable::find(std::uint32_t node, std::uint32_t word) const {
  const Slot& slot = slots[slotOf(keyOf(node, word))];
  return slot.key == kEmpty ? kNone : slot.child;
}

void ChildTable::insert(std::uint32_t node, std::uint32_t word, std::uint32_t child) {
  CORVANE_ASSERT(child != kNone);
  // Growing comes before the slot is chosen: with 64 slots, the 33rd edge first doubles the table
  // to 128.
  if ((count + 1) * 2 > slots.size()) grow();
  const std::uint64_t key = keyOf(node, word);
  Slot& slot = slots[slotOf(key)];
  CORVANE_ASSERT(slot.key == kEmpty);
  slot = Slot{key, child};
  ++count;
}

void ChildTable::grow() {
  std::vector<Slot> old(slots.size() * 2, Slot{kEmpty, kNone});
  old.swap(slots);
  // slotOf works with the new size and shift, so both must be set before the old entries are
  // placed again.
  --shift;
  for (const Slot& slot : old) {
    if (slot.key != kEmpty) slots[slotOf(slot.key)] = slot;
  }
}
