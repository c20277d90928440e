/*
 * Filters a text word by word against a normalised list. Construction fills an ordered set, which
 * the list getters copy out, and a hash set with the same words for the filter's lookups. The
 * filter alternates between copying whitespace and collecting a word, which then meets the
 * sentence mark test, the digit rule and the list in that order.
 */
#include "streamfilters/DropFilter.h"

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/ByteClass.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

DropFilter::DropFilter(std::istream& wordList, bool include, bool dropDigitWords)
    : include(include), dropDigitWords(dropDigitWords) {
  std::string word;
  while (wordList.good()) {
    readWord(wordList, word);
    trimPunctRef(word);
    // An entry of punctuation alone is empty after trimming and is no word.
    if (word.empty()) continue;
    toLowerCaseRef(word);
    words.insert(word);
  }
  lookup.insert(words.begin(), words.end());
}

DropFilter::DropFilter(bool dropDigitWords) : include(false), dropDigitWords(dropDigitWords) {}

std::vector<std::string> DropFilter::getIncludeList() const {
  if (!include) return std::vector<std::string>();
  return std::vector<std::string>(words.begin(), words.end());
}

std::vector<std::string> DropFilter::getDropList() const {
  if (include) return std::vector<std::string>();
  return std::vector<std::string>(words.begin(), words.end());
}

bool DropFilter::isListed(const std::string& loweredWord) const { return lookup.count(loweredWord) != 0; }

void DropFilter::filter(std::istream& in, std::ostream& out) {
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  std::string word;
  std::string lowered;
  for (;;) {
    int next;
    while ((next = source.peek()) >= 0 && corvane::isSpaceByte(static_cast<char>(next))) {
      sink.put(static_cast<char>(source.get()));
    }
    if (next < 0) break;  // the input ended after the whitespace: no word

    // A word: the bytes up to the next whitespace byte; bytes from 0x80 up
    // belong to words.
    word.clear();
    while ((next = source.peek()) >= 0 && !corvane::isSpaceByte(static_cast<char>(next))) {
      word.push_back(static_cast<char>(source.get()));
    }

    if (word == SENTENCE_MARK) {
      sink.write(word);
      sink.put(' ');
      continue;
    }
    // This comes before the list, so in include mode even a listed word with a digit goes.
    if (dropDigitWords && containsNums(word)) continue;
    lowered = word;
    toLowerCaseRef(lowered);
    // Equality serves both modes: include keeps listed words, exclude unlisted ones. Excluding
    // "the" turns "The cat" into " cat ", as the space after the dropped word was already input
    // whitespace.
    if (isListed(lowered) == include) {
      sink.write(word);
      sink.put(' ');
    }
  }
  source.finish(std::ios::eofbit | std::ios::failbit);
  sink.flush();
}
