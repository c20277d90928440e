/*
 * Replaces listed characters in two phases: construction builds the tables, and filtering only
 * reads them. Both constructors hand a stream to init, which collects the units in a set and
 * derives two per-byte tables from it. The filter cuts its input into units of the same shape,
 * decides one-byte units by table alone and looks longer ones up in the set.
 */
#include "streamfilters/CharacterFilter.h"

#include <sstream>
#include <utility>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/ByteClass.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

CharacterFilter::CharacterFilter(std::istream& characterList, std::string replacement) {
  init(characterList, std::move(replacement));
}

CharacterFilter::CharacterFilter(const std::string& characters, std::string replacement) {
  std::stringstream list(characters);
  init(list, std::move(replacement));
}

void CharacterFilter::init(std::istream& characterList, std::string replacement) {
  this->replacement = std::move(replacement);
  std::string unit;
  while (characterList.good()) {
    readChar(characterList, unit);
    // The empty unit ends the list; a whitespace byte only separates entries.
    if (isspace(unit)) continue;
    characters.insert(unit);
  }
  // The arrays have no initialisers, so they are cleared before the loop below sets single flags.
  for (int b = 0; b < 256; ++b) {
    singleListed[b] = false;
    startsLonger[b] = false;
  }
  for (const std::string& c : characters) {
    // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
    unsigned char first = static_cast<unsigned char>(c[0]);
    if (c.size() == 1) {
      singleListed[first] = true;
    } else {
      startsLonger[first] = true;
    }
  }
}

void CharacterFilter::filter(std::istream& in, std::ostream& out) {
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  std::string unit;
  int lead;
  while ((lead = source.get()) >= 0) {
    if (!corvane::isContinuationByte(static_cast<char>(source.peek()))) {
      if (singleListed[lead]) {
        sink.write(replacement);
      } else {
        sink.put(static_cast<char>(lead));
      }
      continue;
    }
    unit.assign(1, static_cast<char>(lead));
    while (corvane::isContinuationByte(static_cast<char>(source.peek()))) unit.push_back(static_cast<char>(source.get()));
    // With only C3 A9 listed, C3 A8 passes the flag for C3, misses in the set and is written
    // unchanged.
    if (startsLonger[lead] && characters.count(unit) != 0) {
      sink.write(replacement);
    } else {
      sink.write(unit);
    }
  }
  source.finish(std::ios::eofbit);
  sink.flush();
}
