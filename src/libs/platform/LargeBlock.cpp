#include "platform/LargeBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <sys/mman.h>

#include "platform/PageRelease.h"

namespace platform {

namespace {

// Below one huge page a block comes from the ordinary heap: small tables
// gain nothing from a mapping of their own.
const std::size_t kMappedFrom = kHugePageBytes;

}  // namespace

LargeBlock::LargeBlock(std::size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
  if (bytes < kMappedFrom) {
    data_ = std::calloc(bytes, 1);
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  // Only advice: where huge pages are off, the block works the same.
  madvise(mapping, bytes, MADV_HUGEPAGE);
  data_ = mapping;
  mapped_ = true;
}

LargeBlock::~LargeBlock() {
  if (data_ == nullptr) return;
  if (mapped_) {
    munmap(data_, size_);
  } else {
    std::free(data_);
  }
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(other.data_), size_(other.size_), mapped_(other.mapped_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    LargeBlock gone(std::move(other));
    std::swap(data_, gone.data_);
    std::swap(size_, gone.size_);
    std::swap(mapped_, gone.mapped_);
  }
  return *this;
}

}  // namespace platform
