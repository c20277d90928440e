// Finds the network's most central word: closeness (the sum of shortest
// distances, links counted both ways) among the words that reach the most
// others, measured first within 30 settled words around every word, then
// within 900 around the best of them, and over the whole network for the 30
// best of those. The early passes judge by sums over near words only, so they
// can drop the word whose sum over the whole network is the least.
//
// The answer depends only on the sums and reaches the three passes define, and
// a bounded Dijkstra run settles the `limit` smallest distances in ascending
// order whatever its heap does with ties, so each sum is exactly the sum of
// those distances added smallest first. That leaves room to skip work without
// touching a single bit of any sum: links are kept sorted by weight, and in a
// network with hub words a run that already holds enough unsettled words below
// some distance relaxes no link beyond it (hubs would otherwise push thousands
// of neighbours that can never be settled); reaches come from the component
// sizes; and a run whose sum can no longer come below the sums that already
// decide the pass is abandoned, with its lower bound taken from its earlier,
// smaller run.
#ifndef CORVANE_RELAYMAP_ENGINE_CENTRALWORDFINDER_H
#define CORVANE_RELAYMAP_ENGINE_CENTRALWORDFINDER_H

#include <cstdint>
#include <vector>

class RelaymapGraph;

class CentralWordFinder {
 public:
  explicit CentralWordFinder(const RelaymapGraph& graph);

  // The most central vertex, -1 when there is none.
  int mostCentral();

  // The sum of the distances the first `limit` settled vertices of a run from
  // v have; limit becomes the number settled.
  double boundedDistanceSum(int v, int& limit);

  // Runs prune links only when some vertex has at least factor x limit links
  // (by default 4): keeping the bound costs more than it saves when no vertex
  // has many more links than the run settles vertices. 0 prunes in every run
  // that cannot reach its whole component, infinity never. The sums are the
  // same either way.
  void setPruneFactor(double factor) { pruneFactor = factor; }

 private:
  struct Link {
    int to;
    double weight;
  };
  // What one bounded run found. An abandoned run has a partial sum only.
  struct Run {
    double sum = 0.0;
    int settled = 0;
    double lastDistance = 0.0;  // the distance of the last settled vertex
    bool complete = true;
  };
  // A pass-2 candidate: its pass-1 run and place in the pass-2 order.
  struct Candidate {
    int vertex;
    int position;
    Run run;
  };

  void buildLinks(const RelaymapGraph& graph);
  void measureComponents();
  int componentSize(int v) const {
    return componentSizes[static_cast<std::size_t>(componentOf[static_cast<std::size_t>(v)])];
  }

  // One run from v that settles up to `limit` vertices. Stops early, marked
  // incomplete, once its sum is bound to exceed abandonAbove.
  Run measure(int v, int limit, double abandonAbove);

  std::vector<Candidate> passOne(std::vector<Candidate>& candidates, int radius);
  std::vector<Candidate> passTwo(const std::vector<Candidate>& list, int radius);
  int passThree(const std::vector<Candidate>& picks, int radius);

  int vertexCount;
  double pruneFactor;
  int mostLinks;             // the largest number of links of one vertex
  std::vector<int> offsets;  // links of v: links[offsets[v] .. offsets[v + 1]), ascending by weight
  std::vector<Link> links;
  std::vector<int> componentOf;
  std::vector<int> componentSizes;

  // Scratch of one run, reset through `touched` when the run ends.
  std::vector<double> distance;
  std::vector<std::uint8_t> state;
  std::vector<int> nearPosition;  // slot in the min-heap, -1 outside
  std::vector<int> farPosition;   // slot in the max-heap, -1 outside
  std::vector<int> touched;
  std::vector<int> nearHeap;
  std::vector<int> farHeap;
};

#endif
