// Removes words by a word list: in exclude mode the listed words go (a stop
// list), in include mode only the listed words stay; words holding a digit
// can be dropped too. Whitespace and the sentence mark always pass.
#ifndef CORVANE_STREAMFILTERS_DROPFILTER_H
#define CORVANE_STREAMFILTERS_DROPFILTER_H

#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "streamfilters/StreamFilter.h"

class DropFilter : public StreamFilter {
 public:
  // The list holds whitespace-separated words; each is trimmed of whitespace
  // and ASCII punctuation and lower-cased (ASCII letters) before it is kept.
  DropFilter(std::istream& wordList, bool include, bool dropDigitWords);
  // An empty list in exclude mode: only the digit rule can drop words.
  explicit DropFilter(bool dropDigitWords);

  // The list in ascending byte order in include mode, else empty.
  std::vector<std::string> getIncludeList() const;
  // The list in ascending byte order in exclude mode, else empty.
  std::vector<std::string> getDropList() const;

  // Every word written is followed by one space of its own; the whitespace of
  // the input, also around dropped words, is copied as it is.
  void filter(std::istream& in, std::ostream& out) override;

 private:
  bool isListed(const std::string& loweredWord) const;

  std::set<std::string> words;
  bool include;
  bool dropDigitWords;
  // The same words hashed: one lookup per word of a large text.
  std::unordered_set<std::string> lookup;
};

#endif
