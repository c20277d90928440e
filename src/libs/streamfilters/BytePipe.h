// A bounded pipe for a byte stream between two threads: one writes through
// the pipe's writing stream buffer, the other reads through its reading one.
// Bytes travel in large blocks that go round between the two ends, so the
// pipe holds a few blocks at most and touches no fresh memory once running.
#ifndef CORVANE_STREAMFILTERS_BYTEPIPE_H
#define CORVANE_STREAMFILTERS_BYTEPIPE_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <streambuf>
#include <ios>
#include <vector>

namespace corvane {

class BytePipe {
  // A block of bytes on its way: its data, and where the written part ends.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t end = 0;
  };

 public:
  // The bytes one block carries.
  static constexpr std::size_t kBytesPerBlock = (1 << 18) - 16;

  BytePipe();
  BytePipe(const BytePipe&) = delete;
  BytePipe& operator=(const BytePipe&) = delete;

  // The writing end. close() hands over what is buffered and ends the
  // stream; the reader then meets its end after the last byte.
  class Writer : public std::streambuf {
   public:
    explicit Writer(BytePipe& pipe) : pipe(pipe) {}
    void close();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;

   private:
    // Hands the filled block to the reader (or, once abandoned, drops its
    // bytes) and takes the next block to fill.
    void handOver(bool last);

    BytePipe& pipe;
    std::unique_ptr<Block> block;
    long long handedOver = 0;
  };

  // The reading end. abandon() tells the writer that nobody reads any more:
  // from then on its bytes are dropped, so it never waits for room.
  class Reader : public std::streambuf {
   public:
    explicit Reader(BytePipe& pipe) : pipe(pipe) {}
    void abandon();

   protected:
    int_type underflow() override;
    // Tells the read position only, as a filter that checks where its input
    // stands asks.
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;

   private:
    BytePipe& pipe;
    std::unique_ptr<Block> block;
    long long consumedBefore = 0;  // bytes of the blocks before this one
  };

  Writer& writer() { return writeEnd; }
  Reader& reader() { return readEnd; }

 private:
  friend class Writer;
  friend class Reader;

  // A block's first bytes stay free: the reader copies the end of the block
  // before into them, so that what it just read can be put back.
  static constexpr std::size_t kPutback = 16;
  static constexpr std::size_t kBlockSize = kBytesPerBlock + kPutback;
  static constexpr std::size_t kBlocksInFlight = 4;

  // A block to fill: a spare one, or a new one while fewer than
  // kBlocksInFlight exist; waits for the reader to give one back otherwise.
  std::unique_ptr<Block> takeSpare(std::unique_lock<std::mutex>& lock);

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<Block>> full;   // written, not yet read
  std::vector<std::unique_ptr<Block>> spare;  // read, to be written again
  std::size_t blocksMade = 0;
  bool closed = false;
  bool abandoned = false;

  Writer writeEnd;
  Reader readEnd;
};

}  // namespace corvane

#endif
