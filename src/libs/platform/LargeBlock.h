// Memory for one large table that lives briefly and is touched all over: it
// comes straight from the system, in huge pages where the system offers them,
// so that filling it costs a page fault per two megabytes rather than per
// four kilobytes, and random lookups into it miss the address cache far less.
#ifndef CORVANE_PLATFORM_LARGEBLOCK_H
#define CORVANE_PLATFORM_LARGEBLOCK_H

#include <cstddef>

namespace platform {

class LargeBlock {
 public:
  LargeBlock() = default;
  // At least `bytes` bytes, zero-filled; throws std::bad_alloc when the
  // system has no memory for them.
  explicit LargeBlock(std::size_t bytes);
  ~LargeBlock();

  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  void* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace platform

#endif
