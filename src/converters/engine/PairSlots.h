// An index from ordered pairs of vertex numbers to the numbers of their
// entries, for readers that must notice a repeated pair among millions: open
// addressing in one array, so a lookup costs about one cache miss and no
// allocation of its own.
#ifndef CORVANE_CONVERTERS_ENGINE_PAIRSLOTS_H
#define CORVANE_CONVERTERS_ENGINE_PAIRSLOTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

class PairSlots {
 public:
  PairSlots();

  // The entry number of the pair (first, second). A pair not seen before is
  // entered with `entry`, and `entered` is set; otherwise `entered` is cleared
  // and the earlier entry number comes back.
  std::size_t findOrEnter(std::uint64_t first, std::uint64_t second, std::size_t entry, bool& entered);

 private:
  struct Slot {
    std::uint64_t first;
    std::uint64_t second;
    std::size_t entry;  // kEmpty in a free slot
  };
  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

  std::size_t slotOf(std::uint64_t first, std::uint64_t second) const;
  void grow();

  std::vector<Slot> slots;
  std::size_t used;
};

#endif
