// The edges of the noun trie: which node follows a node on a given word. One
// open-addressing table for all nodes keeps an edge at sixteen bytes, where a
// map per node would cost several times that on long runs of names.
#ifndef CORVANE_NAMEFIND_ENGINE_CHILDTABLE_H
#define CORVANE_NAMEFIND_ENGINE_CHILDTABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

class ChildTable {
 public:
  static constexpr std::uint32_t kNone = 0;  // node 0 is the root, never a child

  ChildTable();

  // The child of `node` on `word`, or kNone.
  std::uint32_t find(std::uint32_t node, std::uint32_t word) const;

  // Records a new edge; the pair must not have a child yet.
  void insert(std::uint32_t node, std::uint32_t word, std::uint32_t child);

 private:
  struct Slot {
    std::uint64_t key;  // node in the high half, word in the low half
    std::uint32_t child;
  };

  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);

  static std::uint64_t keyOf(std::uint32_t node, std::uint32_t word) {
    return (std::uint64_t(node) << 32) | word;
  }
  std::size_t slotOf(std::uint64_t key) const;
  void grow();

  std::vector<Slot> slots;  // a power of two, at most half full
  unsigned shift;           // 64 minus the bits of a slot index
  std::size_t count;
};

#endif
