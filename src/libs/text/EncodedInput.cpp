/*
 * Takes the first bytes off an input to name its encoding, then presents those bytes and the rest
 * as one continuous stream. readStart does the first step and cuts the mark off what it keeps;
 * Source then serves the kept bytes and, after them, blocks read straight from the input's buffer.
 * A successful move of the input discards both.
 */
#include "text/EncodedInput.h"

#include <utility>

#include "utils/StreamFunc.h"

namespace corvane {

namespace {

const std::size_t kBlockSize = 1 << 16;

}  // namespace

EncodedInput::Source::Source(std::streambuf* rest, std::string kept) : rest(rest), kept(std::move(kept)) {}

EncodedInput::Source::int_type EncodedInput::Source::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // The flag is set even when nothing was kept, so the kept bytes get one turn and later calls go
  // on to the input.
  if (!keptServed) {
    keptServed = true;
    if (!kept.empty()) {
      setg(&kept[0], &kept[0], &kept[0] + kept.size());
      return traits_type::to_int_type(*gptr());
    }
  }
  if (rest == nullptr) return traits_type::eof();
  block.resize(kBlockSize);
  const std::streamsize got = rest->sgetn(block.data(), static_cast<std::streamsize>(block.size()));
  if (got <= 0) return traits_type::eof();
  setg(block.data(), block.data(), block.data() + got);
  return traits_type::to_int_type(*gptr());
}

EncodedInput::Source::pos_type EncodedInput::Source::seekoff(off_type offset, std::ios::seekdir direction,
                                                            std::ios::openmode which) {
  const pos_type failed(off_type(-1));
  if ((which & std::ios::in) == 0 || rest == nullptr) return failed;
  if (direction == std::ios::cur) {
    const pos_type here = rest->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == failed) return failed;
    // The input stands past what is buffered here and not yet handed out.
    const off_type pending = static_cast<off_type>(egptr() - gptr()) +
                             static_cast<off_type>(keptServed ? 0 : kept.size());
    // With 8 bytes taken from the input, a 3-byte mark cut off and the other 5 not yet served,
    // here is 8 and pending is 5, so the position told is 3, just after the mark. Once served, the
    // kept bytes count through the get area instead.
    const pos_type position = here - pending;
    return offset == 0 ? position : seekpos(position + offset, which);
  }
  // The buffers are dropped only after the input has moved, so a failed seek leaves reading where
  // it was.
  const pos_type moved = rest->pubseekoff(offset, direction, std::ios::in);
  if (moved != failed) drop();
  return moved;
}

EncodedInput::Source::pos_type EncodedInput::Source::seekpos(pos_type position, std::ios::openmode which) {
  const pos_type failed(off_type(-1));
  if ((which & std::ios::in) == 0 || rest == nullptr) return failed;
  const pos_type moved = rest->pubseekpos(position, std::ios::in);
  if (moved != failed) drop();
  return moved;
}

void EncodedInput::Source::drop() {
  keptServed = true;
  kept.clear();
  // An empty get area sends the next read to underflow, which goes to the input because keptServed
  // is set.
  setg(nullptr, nullptr, nullptr);
}

EncodedInput::Start EncodedInput::readStart(std::istream& in) {
  Start start;
  start.kept = readEncodingProbe(in);
  std::size_t markLength = 0;
  start.name = encodingOfStart(start.kept, markLength);
  // The mark is cut only now, as encodingOfStart needs to see it.
  start.kept.erase(0, markLength);
  return start;
}

EncodedInput::EncodedInput(std::istream& in) : EncodedInput(in, readStart(in)) {}

EncodedInput::EncodedInput(std::istream& in, Start start)
    : name(std::move(start.name)), source(in.rdbuf(), std::move(start.kept)), stream(&source) {
  // A read of the input that fails is not its end.
  throwWhenBad(stream);
}

}  // namespace corvane
