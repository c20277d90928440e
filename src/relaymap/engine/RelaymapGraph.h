// The word network Relaymap searches, read from a word-tag stream (word, id,
// frequency) and a pair-tag stream (id, id, frequency). Words are vertices in
// the order they are accepted; a pair is an edge whose weight is 1 / its
// frequency, so frequent pairs are short links. When no pair is listed in both
// directions the network counts as undirected and every edge is mirrored.
// Read-only once built; neighbours are always listed in ascending order.
#ifndef CORVANE_RELAYMAP_ENGINE_RELAYMAPGRAPH_H
#define CORVANE_RELAYMAP_ENGINE_RELAYMAPGRAPH_H

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

class RelaymapGraph {
 public:
  // One (neighbour, weight) entry of a vertex's outgoing or incoming links.
  struct Edge {
    int neighbour;
    double weight;
  };
  // The entries of one vertex, ascending by neighbour.
  class EdgeRange {
   public:
    EdgeRange(const Edge* first, const Edge* last) : first(first), last(last) {}
    const Edge* begin() const { return first; }
    const Edge* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }

   private:
    const Edge* first;
    const Edge* last;
  };

  // The names of the two files, for the errors that name a record they
  // cannot read; empty when there is no file.
  struct InputNames {
    std::string wtg;
    std::string ptg;
  };

  // Reads both streams to their end. mode 2 decides the direction from the
  // data, 1 makes the network undirected, 0 directed. Out-of-range records
  // are dropped, and a pair naming an unknown id is dropped and reported on
  // `problems` ("... caused problem!"; the first hundred, then "... and N
  // more."). A record that a stream ends in, or whose number is not a number
  // of its type (abc, 2e308, an id beyond int), throws read_error naming
  // the line, what could not be read, the file's description ("word-tag
  // file", "pair-tag file") and its name: a network of the records before it
  // would pass for the whole.
  RelaymapGraph(std::istream& wtg, std::istream& ptg, int mode, std::ostream& problems,
                const InputNames& names = InputNames());

  int vertexCount() const { return static_cast<int>(words->size()); }
  // 1 undirected (every edge mirrored), 0 directed.
  int getMode() const { return mode; }
  std::vector<int> vertices() const;

  // The vertex of the word (byte for byte), -1 when absent; a word listed
  // twice names its later vertex.
  int indexOf(const std::string& word) const;
  // The vertex of a word-tag id, -1 when no word has it.
  int indexOfId(int id) const;
  // v must be a vertex.
  const std::string& word(int v) const;
  // Every vertex's word, by vertex; it outlives the graph for whoever holds
  // it, so chains name their words without copies of their own.
  std::shared_ptr<const std::vector<std::string>> wordTable() const { return words; }
  // The word's frequency; -1 when v is not below the vertex count.
  int frequency(int id) const;

  // 1 / the weight of the edge u -> v; 0.0 when there is none.
  double pairFrequency(int u, int v) const;
  // The frequency the pair-tag file lists for the pair u -> v (the later
  // record of a pair listed twice; in an undirected network, that of the
  // record the weight both ways comes from); 0.0 when there is no edge.
  double listedFrequency(int u, int v) const;
  // The listed frequency of every edge, in no particular order.
  const std::vector<double>& listedFrequencies() const { return outFrequencies; }
  // The weight of the edge u -> v; +infinity when there is none.
  double edgeWeight(int u, int v) const;

  EdgeRange outEdges(int v) const;
  EdgeRange inEdges(int v) const;
  std::vector<int> outNeighbours(int v) const;
  std::vector<int> inNeighbours(int v) const;

  // The most central vertex (closeness measured in three passes of growing
  // radius, edges counted both ways), -1 when there is none.
  int mostCentral() const;
  // The sum of the shortest distances (both directions) from v to the first
  // `limit` vertices a Dijkstra run settles, v included; limit becomes the
  // number settled.
  double boundedDistanceSum(int v, int& limit) const;

 private:
  struct PairRecord {
    int from;
    int to;
    double weight;
    double frequency;
  };

  void readWords(std::istream& wtg);
  void readPairs(std::istream& ptg, std::ostream& problems, std::vector<PairRecord>& records);
  void buildEdges(std::vector<PairRecord>& records);
  static void fillAdjacency(const std::vector<PairRecord>& records, int vertexCount, bool byTarget,
                            std::vector<int>& offsets, std::vector<Edge>& edges, std::vector<double>* frequencies);
  const Edge* findOut(int u, int v) const;

  int mode;
  std::vector<int> frequencies;
  std::shared_ptr<std::vector<std::string>> words;
  std::unordered_map<std::string, int> wordToIndex;
  std::unordered_map<int, int> idToIndex;
  // Outgoing and incoming links of vertex v: edges[offsets[v] .. offsets[v + 1]).
  std::vector<int> outOffsets;
  std::vector<Edge> outLinks;
  // Per out-link, at its place in outLinks: the frequency listed for it.
  std::vector<double> outFrequencies;
  std::vector<int> inOffsets;
  std::vector<Edge> inLinks;
};

#endif
