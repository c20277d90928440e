// The learned nouns of a dictionary, stored as a trie of the runs read from
// their last word back to their first. Every trailing part of a run is then a
// path from the root, so a run of n words costs n nodes however many trailing
// parts it has, and one backward pass over a text with failure links (as in
// multi-pattern matching) gives the longest noun that starts at every word.
#ifndef CORVANE_NAMEFIND_ENGINE_NOUNINDEX_H
#define CORVANE_NAMEFIND_ENGINE_NOUNINDEX_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "namefind/engine/ChildTable.h"

class NounIndex {
 public:
  // A word no noun holds; and "no noun" where a node is expected.
  static constexpr std::uint32_t kNoWord = ~std::uint32_t(0);
  static constexpr std::uint32_t kNoNoun = 0;

  NounIndex();

  NounIndex(const NounIndex&) = delete;
  NounIndex& operator=(const NounIndex&) = delete;

  // Stores every trailing part of the run that is not stored yet under
  // `group`; a part that is one word of one byte is not a noun.
  void addRun(const std::vector<std::string>& run, int group);

  // The number of a word that some noun holds, or kNoWord.
  std::uint32_t wordNumber(const std::string& word) const;

  // For every position of `words` (word numbers of one section), the longest
  // noun made of the words from there on, or kNoNoun.
  void longestNouns(const std::vector<std::uint32_t>& words, std::vector<std::uint32_t>& nounAt);

  // Facts of a noun returned by longestNouns or listed by nouns().
  int groupOf(std::uint32_t noun) const { return nodes[noun].group; }
  std::uint32_t wordCount(std::uint32_t noun) const { return nodes[noun].depth; }
  // Its words joined by single spaces.
  std::string text(std::uint32_t noun) const;

  // Every stored noun, in no particular order.
  std::vector<std::uint32_t> nouns() const;

  std::size_t nodeCount() const { return nodes.size(); }

 private:
  struct Node {
    std::uint32_t parent;  // the node of the noun without its first word
    std::uint32_t word;    // the noun's first word
    std::uint32_t depth;   // the noun's number of words
    std::uint32_t link;    // the longest shorter leading part of the noun that is a node too
    int group;             // -1: not a noun (the root, a lone one-byte word)
  };

  std::uint32_t addWord(const std::string& word);
  void buildLinks();

  std::vector<Node> nodes;  // node 0 is the root, the empty noun
  ChildTable children;
  std::unordered_map<std::string, std::uint32_t> wordNumbers;
  std::vector<const std::string*> wordTexts;  // keys of wordNumbers, by number
  bool linksValid;
};

#endif
