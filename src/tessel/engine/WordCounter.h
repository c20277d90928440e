// Counts how often each word of a filtered text occurs and how strongly every
// two different words within a few words of each other are linked, building
// the word network that the writer filters and writes.
#ifndef CORVANE_TESSEL_ENGINE_WORDCOUNTER_H
#define CORVANE_TESSEL_ENGINE_WORDCOUNTER_H

#include <istream>
#include <string>
#include <unordered_map>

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
  // The vertex of a word, created with frequency 0 when it is new.
  WordVertexId vertexFor(const std::string& word);
  // The edge from source to target, added with weight 0 when it is new.
  WordEdgeId edgeFor(WordVertexId source, WordVertexId target);

  WordGraph graph;
  // The vertex of every word. Hashed: its order is never used.
  std::unordered_map<std::string, WordVertexId> vertexByWord;
};

#endif
