// An input read from its current position without seeking back: its first
// bytes name its encoding, and they are kept and read again as the start of
// its text. So pipes, FIFOs and /dev/stdin read like files.
#ifndef CORVANE_TEXT_ENCODEDINPUT_H
#define CORVANE_TEXT_ENCODEDINPUT_H

#include <cstddef>
#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace corvane {

class EncodedInput {
 public:
  // Reads up to eight bytes of `in`, which must be good and at its start
  // (else std::invalid_argument, as from getEncoding). `in` must outlive this
  // object and is not to be read by anyone else meanwhile.
  explicit EncodedInput(std::istream& in);

  EncodedInput(const EncodedInput&) = delete;
  EncodedInput& operator=(const EncodedInput&) = delete;

  // As getEncoding names it: "ASCII" for an empty input, the empty string
  // when it cannot tell.
  const std::string& encoding() const { return name; }

  // The input from after its byte-order mark (a UTF-7 mark stays, as its
  // last bits belong to the first character).
  std::istream& text() { return stream; }

 private:
  // The encoding named by the first bytes, and those bytes without the mark.
  struct Start {
    std::string name;
    std::string kept;
  };
  static Start readStart(std::istream& in);
  EncodedInput(std::istream& in, Start start);

  // Hands out the kept bytes, then the rest of the underlying input in
  // blocks. Over an input that can seek it seeks too, in the input's own
  // positions, so that a reader may learn the size of what is left: a
  // move drops the kept bytes and reads on from the input itself.
  class Source : public std::streambuf {
   public:
    Source(std::streambuf* rest, std::string kept);

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;

   private:
    // Forgets what is buffered after the input itself was moved.
    void drop();

    std::streambuf* rest;
    std::string kept;
    bool keptServed = false;
    std::vector<char> block;
  };

  std::string name;
  Source source;
  std::istream stream;
};

}  // namespace corvane

#endif
