// One word chain found by the search: its vertices and words, seed first, with
// the sums the path lists print: the chain's weight (the sum of 1 / pair
// frequency over its links), its words' frequencies and its pairs' frequencies.
// Its words are the graph's, shared (RelaymapGraph::wordTable): a chain stays
// readable after its graph is gone, and a million chains hold no copies.
#ifndef CORVANE_RELAYMAP_ENGINE_RELAYMAPPATH_H
#define CORVANE_RELAYMAP_ENGINE_RELAYMAPPATH_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class RelaymapGraph;

class RelaymapPath {
 public:
  explicit RelaymapPath(const RelaymapGraph* graph);
  // The vertices added one by one with addWord, seed first.
  RelaymapPath(const RelaymapGraph* graph, const std::vector<int>& vertices);

  // Appends the vertex; false, with the path unchanged, when it has no word or
  // frequency in the graph, or when the pair from the last word has a
  // negative frequency.
  bool addWord(int vertex);

  double getWeight() const { return weight; }
  // pairFreqSum / links; 0.0 with fewer than two words.
  double averagePairFrequency() const;
  // wordFreqSum / words; 0.0 when empty.
  double averageWordFrequency() const;

  std::size_t size() const { return ids.size(); }
  // The network the chain was built in; null without one.
  const RelaymapGraph* getGraph() const { return graph; }
  int id(std::size_t i) const { return ids[i]; }
  const std::string& word(std::size_t i) const { return (*lexicon)[static_cast<std::size_t>(ids[i])]; }

  // The words joined by the separator; "" for an empty path.
  std::string toString(const std::string& separator) const;

 private:
  void checkInvariants() const;

  std::vector<int> ids;
  // The graph's words, by vertex; null without a graph.
  std::shared_ptr<const std::vector<std::string>> lexicon;
  const RelaymapGraph* graph;
  double weight;
  double wordFreqSum;
  double pairFreqSum;
};

#endif
