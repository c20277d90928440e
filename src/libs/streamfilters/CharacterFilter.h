// Replaces every listed character of a UTF-8 text by a fixed string, usually
// the empty one, so that the characters vanish. The list is any text: each
// character in it other than a whitespace byte is one entry.
#ifndef CORVANE_STREAMFILTERS_CHARACTERFILTER_H
#define CORVANE_STREAMFILTERS_CHARACTERFILTER_H

#include <istream>
#include <ostream>
#include <set>
#include <string>

#include "streamfilters/StreamFilter.h"

class CharacterFilter : public StreamFilter {
 public:
  CharacterFilter(std::istream& characterList, std::string replacement);
  CharacterFilter(const std::string& characters, std::string replacement);

  void filter(std::istream& in, std::ostream& out) override;

 private:
  void init(std::istream& characterList, std::string replacement);

  std::string replacement;
  // Listed units: a first byte and the bytes 80-BF after it; never empty,
  // never a single whitespace byte.
  std::set<std::string> characters;
  // Quick answers per first byte, so most units need no set lookup: whether
  // the one-byte unit is listed, and whether any longer unit starts with it.
  bool singleListed[256];
  bool startsLonger[256];
};

#endif
