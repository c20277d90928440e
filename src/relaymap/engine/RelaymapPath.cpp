/*
 * Grows a word chain one vertex at a time and keeps running sums, so that the weight and both
 * averages need no walk over the chain. Both ways of building a chain go through addWord, which
 * reads the graph; the text of the words comes from the shared table.
 */
#include "relaymap/engine/RelaymapPath.h"

#include "exceptions/Assert.h"
#include "relaymap/engine/RelaymapGraph.h"

RelaymapPath::RelaymapPath(const RelaymapGraph* graph)
    : lexicon(graph != nullptr ? graph->wordTable() : nullptr),
      graph(graph),
      weight(0.0),
      wordFreqSum(0.0),
      pairFreqSum(0.0) {}

// The result of addWord is ignored: a refused vertex is left out, and the next one is paired with
// the last accepted word.
RelaymapPath::RelaymapPath(const RelaymapGraph* graph, const std::vector<int>& vertices) : RelaymapPath(graph) {
  ids.reserve(vertices.size());
  for (int vertex : vertices) addWord(vertex);
}

bool RelaymapPath::addWord(int vertex) {
  // Every test that can refuse the vertex comes before the first change, which is what leaves the
  // path untouched on false.
  if (graph == nullptr || vertex < 0 || vertex >= graph->vertexCount()) return false;
  const std::string& text = graph->word(vertex);
  if (text.empty()) return false;
  const int frequency = graph->frequency(vertex);
  if (frequency < 0) return false;
  double pair = 0.0;
  if (!ids.empty()) {
    pair = graph->pairFrequency(ids.back(), vertex);
    if (pair < 0) return false;
  }
  ids.push_back(vertex);
  wordFreqSum += frequency;
  // The first word adds no link. Pair frequencies 4 and 10 over three words give a weight of 0.25
  // + 0.1 = 0.35 and an average pair frequency of 14 / 2 = 7.
  if (ids.size() > 1) {
    weight += 1.0 / pair;
    pairFreqSum += pair;
  }
  checkInvariants();
  return true;
}

double RelaymapPath::averagePairFrequency() const {
  return ids.size() < 2 ? 0.0 : pairFreqSum / static_cast<double>(ids.size() - 1);
}

double RelaymapPath::averageWordFrequency() const {
  return ids.empty() ? 0.0 : wordFreqSum / static_cast<double>(ids.size());
}

std::string RelaymapPath::toString(const std::string& separator) const {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += separator;
    text += word(i);
  }
  return text;
}

void RelaymapPath::checkInvariants() const {
  CORVANE_ASSERT(ids.empty() || lexicon != nullptr);
  CORVANE_ASSERT(weight >= 0.0);
  CORVANE_ASSERT(wordFreqSum >= 0);
  CORVANE_ASSERT(pairFreqSum >= 0);
}
