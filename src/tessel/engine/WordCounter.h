// Counts how often each word of a filtered text occurs and how strongly every
// two different words within a few words of each other are linked, building
// the word network that the writer filters and writes.
#ifndef CORVANE_TESSEL_ENGINE_WORDCOUNTER_H
#define CORVANE_TESSEL_ENGINE_WORDCOUNTER_H

#include <cstdint>
#include <istream>
#include <string_view>
#include <vector>

#include "tessel/engine/TesselConfig.h"
#include "tessel/engine/WordGraph.h"

class WordCounter {
 public:
  WordCounter();

  // Adds the words and pairs of the whole stream, read from where it stands
  // (a UTF-8 byte-order mark there is skipped). Uses linkSteps, strength and
  // preserveOrder of the configuration; throws invalid_argument_error
  // "Invalid configuration." when the link settings are out of range. Counts
  // of several calls add up; no pair spans two calls.
  void count(std::istream& text, const TesselConfig& config);

  const WordGraph& getGraph() const { return graph; }

 private:
  // One slot of the word index: the vertex number plus one (0 when the slot
  // is free) and the low half of the word's hash, which settles almost every
  // mismatch without reading the word itself.
  struct WordSlot {
    std::uint64_t vertexPlusOne;
    std::uint32_t hash;
  };

  // The vertex of a word, created with frequency 0 when it is new.
  WordVertexId vertexFor(std::string_view word);
  // The edge from source to target, added with weight 0 when it is new.
  WordEdgeId edgeFor(WordVertexId source, WordVertexId target);
  void growWordIndex();

  WordGraph graph;
  // The vertex of every word: open addressing on the word's hash, the words
  // themselves kept only in the graph. A power of two in size, at most half
  // full. Its order is never used.
  std::vector<WordSlot> wordIndex;
  unsigned wordShift;  // 64 - log2 of the index size
};

#endif
