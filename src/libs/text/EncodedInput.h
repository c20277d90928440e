// An input read once from its current position, never sought: its first
// bytes name its encoding, and they are kept and read again as the start of
// its text. So pipes, FIFOs and /dev/stdin read like files.
#ifndef CORVANE_TEXT_ENCODEDINPUT_H
#define CORVANE_TEXT_ENCODEDINPUT_H

#include <cstddef>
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
  // blocks.
  class Source : public std::streambuf {
   public:
    Source(std::streambuf* rest, std::string kept);

   protected:
    int_type underflow() override;

   private:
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
