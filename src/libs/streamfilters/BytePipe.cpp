/*
 * Passes bytes from a writing thread to a reading thread in blocks that the writer fills, the full
 * queue carries and the reader returns through the spare list. The queue, the spare list, the
 * block count and the two flags are shared under one mutex and one condition variable; the block
 * an end holds is used by that end alone, without need of the lock. A flush of the writing stream
 * moves nothing, so a partly filled block reaches the reader only through close.
 */
#include "streamfilters/BytePipe.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvane {

BytePipe::BytePipe() : writeEnd(*this), readEnd(*this) {}

std::unique_ptr<BytePipe::Block> BytePipe::takeSpare(std::unique_lock<std::mutex>& lock) {
  // Called with the mutex held; the wait releases it, so the reader can return a block meanwhile.
  changed.wait(lock, [this] { return !spare.empty() || blocksMade < kBlocksInFlight || abandoned; });
  if (!spare.empty()) {
    std::unique_ptr<Block> block = std::move(spare.back());
    spare.pop_back();
    return block;
  }
  ++blocksMade;
  std::unique_ptr<Block> block(new Block);
  block->bytes.reset(new char[kBlockSize]);
  return block;
}

// ---------------------------------------------------------------- writing end

void BytePipe::Writer::handOver(bool last) {
  std::unique_lock<std::mutex> lock(pipe.mutex);
  // An empty block is not queued: underflow takes the first byte of a block without checking that
  // there is one.
  if (block && pptr() > pbase()) {
    handedOver += pptr() - pbase();
    if (pipe.abandoned) {
      // Nobody reads: the block is kept for the next bytes, which go the same way.
      setp(pbase(), epptr());
    } else {
      // Counted from the start of the allocation, putback space included: 100 bytes written give
      // 116.
      block->end = static_cast<std::size_t>(pptr() - block->bytes.get());
      pipe.full.push_back(std::move(block));
      pipe.changed.notify_all();
    }
  }
  if (last) {
    pipe.closed = true;
    pipe.changed.notify_all();
    block.reset();
    setp(nullptr, nullptr);
    return;
  }
  if (!block) block = pipe.takeSpare(lock);
  char* begin = block->bytes.get() + kPutback;
  setp(begin, block->bytes.get() + kBlockSize);
}

void BytePipe::Writer::close() { handOver(true); }

BytePipe::Writer::int_type BytePipe::Writer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (pptr() == epptr()) handOver(false);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize BytePipe::Writer::xsputn(const char* s, std::streamsize n) {
  std::streamsize left = n;
  while (left > 0) {
    if (pptr() == epptr()) handOver(false);
    const std::streamsize room = std::min<std::streamsize>(left, epptr() - pptr());
    std::memcpy(pptr(), s, static_cast<std::size_t>(room));
    // At most one block's 262128 bytes, so the count fits the int that pbump takes.
    pbump(static_cast<int>(room));
    s += room;
    left -= room;
  }
  return n;
}

BytePipe::Writer::pos_type BytePipe::Writer::seekoff(off_type offset, std::ios::seekdir direction,
                                                     std::ios::openmode which) {
  if (offset != 0 || direction != std::ios::cur || (which & std::ios::out) == 0) return pos_type(off_type(-1));
  return pos_type(static_cast<off_type>(handedOver + (pptr() - pbase())));
}

// ---------------------------------------------------------------- reading end

BytePipe::Reader::int_type BytePipe::Reader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  std::unique_ptr<Block> next;
  {
    std::unique_lock<std::mutex> lock(pipe.mutex);
    pipe.changed.wait(lock, [this] { return !pipe.full.empty() || pipe.closed; });
    // Blocks still queued are read before the end is reported, even once closed is set.
    if (pipe.full.empty()) return traits_type::eof();
    next = std::move(pipe.full.front());
    pipe.full.pop_front();
  }
  char* const data = next->bytes.get() + kPutback;
  std::size_t kept = 0;
  if (block) {
    // The end of the block before goes in front, for what is put back.
    const char* const previous = block->bytes.get() + kPutback;
    const std::size_t length = block->end - kPutback;
    kept = std::min(length, kPutback);
    // Must come before the return to the spare list, after which the writer may overwrite the old
    // block. A previous block of 5 bytes leaves 5 to put back, not 16.
    std::memcpy(data - kept, previous + length - kept, kept);
    consumedBefore += static_cast<long long>(length);
    std::lock_guard<std::mutex> lock(pipe.mutex);
    pipe.spare.push_back(std::move(block));
    pipe.changed.notify_all();
  }
  block = std::move(next);
  setg(data - kept, data, block->bytes.get() + block->end);
  return traits_type::to_int_type(*gptr());
}

BytePipe::Reader::pos_type BytePipe::Reader::seekoff(off_type offset, std::ios::seekdir direction,
                                                     std::ios::openmode which) {
  if (offset != 0 || direction != std::ios::cur || (which & std::ios::in) == 0) return pos_type(off_type(-1));
  // Negative after a step back into the copied bytes: 100 consumed before and 2 put back give
  // position 98.
  const off_type inBlock = block ? gptr() - (block->bytes.get() + kPutback) : 0;
  return pos_type(static_cast<off_type>(consumedBefore) + inBlock);
}

void BytePipe::Reader::abandon() {
  std::lock_guard<std::mutex> lock(pipe.mutex);
  pipe.abandoned = true;
  // Queued blocks go back unread, so a writer waiting in takeSpare finds one.
  for (std::unique_ptr<Block>& dropped : pipe.full) pipe.spare.push_back(std::move(dropped));
  pipe.full.clear();
  pipe.changed.notify_all();
}

}  // namespace corvane
