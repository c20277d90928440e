// Namefind's noun dictionary on any text. Beyond crashes it checks: every
// noun found is a noun learned, each group's found nouns among them; learning
// from a text read a few bytes at a time gives the same nouns.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "namefind/engine/NounDictionary.h"

namespace {

// Hands over its text a few bytes per underflow, as a pipe does.
class PieceBuffer : public std::streambuf {
 public:
  PieceBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

 protected:
  int_type underflow() override {
    if (pos_ >= text_.size()) return traits_type::eof();
    std::size_t n = std::min(piece_, text_.size() - pos_);
    setg(&text_[0], &text_[pos_], &text_[pos_] + n);
    pos_ += n;
    return traits_type::to_int_type(text_[pos_ - n]);
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::size_t piece = 1 + input.below(9);
  const std::string first = input.until(0);
  const std::string second = input.rest();

  NounDictionary dictionary;
  for (const std::string* section : {&first, &second}) {
    std::istringstream text(*section);
    dictionary.learn(text);
  }
  for (const std::string* section : {&first, &second}) {
    std::istringstream text(*section);
    dictionary.extract(text);
  }
  const std::set<std::string> learned = dictionary.getLearned();
  for (const std::string& noun : dictionary.getExtracted()) {
    FUZZ_CHECK(learned.count(noun) == 1, "found but not learned: " + fuzz::show(noun));
  }
  for (const auto& group : dictionary.getFoundGroups()) {
    FUZZ_CHECK(!group.empty(), "an empty group among the found ones");
    for (const std::string& noun : group) FUZZ_CHECK(learned.count(noun) == 1, fuzz::show(noun));
  }

  NounDictionary piecewise;
  for (const std::string* section : {&first, &second}) {
    PieceBuffer buffer(*section, piece);
    std::istream text(&buffer);
    piecewise.learn(text);
  }
  FUZZ_CHECK(piecewise.getLearned() == learned, "learning depends on the read pieces");
  return 0;
}
