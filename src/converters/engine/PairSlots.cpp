#include "converters/engine/PairSlots.h"

namespace {

const std::size_t kInitialSlots = 1024;  // a power of two, as every size after it

// Spreads the two numbers over all bits (the finaliser of SplitMix64), so
// that consecutive vertex numbers do not crowd into neighbouring slots.
std::uint64_t mix(std::uint64_t first, std::uint64_t second) {
  std::uint64_t x = first * 0x9E3779B97F4A7C15ull ^ second;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

}  // namespace

PairSlots::PairSlots() : slots(kInitialSlots, Slot{0, 0, kEmpty}), used(0) {}

std::size_t PairSlots::slotOf(std::uint64_t first, std::uint64_t second) const {
  const std::size_t mask = slots.size() - 1;
  std::size_t at = static_cast<std::size_t>(mix(first, second)) & mask;
  while (slots[at].entry != kEmpty && (slots[at].first != first || slots[at].second != second)) {
    at = (at + 1) & mask;
  }
  return at;
}

std::size_t PairSlots::findOrEnter(std::uint64_t first, std::uint64_t second, std::size_t entry, bool& entered) {
  std::size_t at = slotOf(first, second);
  if (slots[at].entry != kEmpty) {
    entered = false;
    return slots[at].entry;
  }
  // At most half full, so probe runs stay short.
  if (2 * (used + 1) > slots.size()) {
    grow();
    at = slotOf(first, second);
  }
  slots[at] = Slot{first, second, entry};
  ++used;
  entered = true;
  return entry;
}

void PairSlots::grow() {
  std::vector<Slot> old(2 * slots.size(), Slot{0, 0, kEmpty});
  old.swap(slots);
  for (const Slot& slot : old) {
    if (slot.entry != kEmpty) slots[slotOf(slot.first, slot.second)] = slot;
  }
}
