// Learns the proper nouns of a text and finds them again, in two passes that
// the caller drives section by section. Learning takes each run of capitalised
// words (without the first word when the run begins a sentence) and keeps
// every trailing part of it as a noun of the run's group; finding records, at
// each word, the longest learned noun that starts there and goes on after it.
// Text is UTF-8 bytes; only ASCII bytes are letters, punctuation or blanks.
#ifndef CORVANE_NAMEFIND_ENGINE_NOUNDICTIONARY_H
#define CORVANE_NAMEFIND_ENGINE_NOUNDICTIONARY_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <vector>

#include "namefind/engine/NounIndex.h"

class NounDictionary {
 public:
  NounDictionary();

  NounDictionary(const NounDictionary&) = delete;
  NounDictionary& operator=(const NounDictionary&) = delete;

  // Learns from one section's text; every call begins at a sentence start
  // and adds to what earlier calls learned. Reads the stream to its end.
  void learn(std::istream& text);

  // Finds the learned nouns in one section's text and adds them to the found
  // nouns of their groups. Reads nothing while nothing has been learned.
  void extract(std::istream& text);

  // Every learned noun, in byte order.
  std::set<std::string> getLearned() const;
  // The found nouns of every group, one set per run learned, in group order.
  std::vector<std::set<std::string>> getExtractedVector() const;
  // The found nouns of all groups together.
  std::set<std::string> getExtracted() const;
  // The groups that found at least one noun, in group order, each with its
  // found nouns in byte order: what the writers need, without an empty set
  // for every run of a long text.
  std::vector<std::vector<std::string>> getFoundGroups() const;

  // The number of words of the longest run learned so far (0 before any).
  std::size_t getMaxWords() const { return maxWords; }
  // The number of runs learned so far, which numbers the next run's group.
  int getGroupCount() const { return groupCount; }

 private:
  // The next non-empty run of the stream, and whether it began a sentence.
  void readSequence(std::istream& in, std::vector<std::string>& run, bool& sentenceStart);
  // One attempt at a run: it ends at a word that is not capitalised or is
  // all capitals (that word consumed), after a word that ends in
  // punctuation, at a sentence mark or at the end of the stream.
  void readCapitalisedRun(std::istream& in, std::vector<std::string>& run, bool& sentenceStart);
  // Stores the trailing parts of a run under the next group number.
  void storeRun(const std::vector<std::string>& run);
  // Reads the searchable words of a section as word numbers.
  void readSearchWords(std::istream& text, std::vector<std::uint32_t>& words) const;
  void recordFound(std::uint32_t noun);

  bool atSentenceStart;
  NounIndex learned;
  std::size_t maxWords;
  int groupCount;
  std::vector<std::uint8_t> isFound;    // by node of `learned`
  std::vector<std::uint32_t> found;     // found nouns, in the order first found
};

#endif
