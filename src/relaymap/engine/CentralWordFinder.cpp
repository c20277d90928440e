#include "relaymap/engine/CentralWordFinder.h"

#include <algorithm>
#include <cfloat>
#include <limits>
#include <numeric>

#include "exceptions/Assert.h"
#include "relaymap/engine/RelaymapGraph.h"

namespace {

const double kInfinity = std::numeric_limits<double>::infinity();
const int kPassThreeCount = 30;
const int kMinimumRadius = 30;

enum VertexState : std::uint8_t { kUnseen = 0, kQueued = 1, kSettled = 2 };

// A binary heap of vertices over an outside key table, with each vertex's slot
// kept in `position`. Nearer (the min-heap) or farther (the max-heap) first;
// the order of equal keys does not matter to the sums these heaps serve.
template <bool kFarthestFirst>
class VertexHeap {
 public:
  VertexHeap(std::vector<int>& items, std::vector<int>& position, const std::vector<double>& key)
      : items(items), position(position), key(key) {}

  bool empty() const { return items.empty(); }
  std::size_t size() const { return items.size(); }
  int top() const { return items.front(); }
  bool contains(int v) const { return position[at(v)] >= 0; }

  void push(int v) {
    position[at(v)] = static_cast<int>(items.size());
    items.push_back(v);
    up(items.size() - 1);
  }

  // The vertex's key got smaller.
  void lowered(int v) {
    const std::size_t slot = static_cast<std::size_t>(position[at(v)]);
    if (kFarthestFirst) {
      down(slot);
    } else {
      up(slot);
    }
  }

  int popTop() {
    const int v = items.front();
    removeAt(0);
    return v;
  }

  // Puts v in the place of the top vertex, which leaves the heap.
  void replaceTop(int v) {
    position[at(items.front())] = -1;
    place(0, v);
    down(0);
  }

  void remove(int v) { removeAt(static_cast<std::size_t>(position[at(v)])); }

  void clear() {
    for (int v : items) position[at(v)] = -1;
    items.clear();
  }

 private:
  static std::size_t at(int v) { return static_cast<std::size_t>(v); }
  bool before(int a, int b) const { return kFarthestFirst ? key[at(a)] > key[at(b)] : key[at(a)] < key[at(b)]; }

  void place(std::size_t slot, int v) {
    items[slot] = v;
    position[at(v)] = static_cast<int>(slot);
  }

  void up(std::size_t slot) {
    const int v = items[slot];
    while (slot > 0) {
      const std::size_t parent = (slot - 1) / 2;
      if (!before(v, items[parent])) break;
      place(slot, items[parent]);
      slot = parent;
    }
    place(slot, v);
  }

  void down(std::size_t slot) {
    const int v = items[slot];
    const std::size_t count = items.size();
    for (;;) {
      std::size_t child = 2 * slot + 1;
      if (child >= count) break;
      if (child + 1 < count && before(items[child + 1], items[child])) ++child;
      if (!before(items[child], v)) break;
      place(slot, items[child]);
      slot = child;
    }
    place(slot, v);
  }

  void removeAt(std::size_t slot) {
    position[at(items[slot])] = -1;
    const int last = items.back();
    items.pop_back();
    if (slot == items.size()) return;
    place(slot, last);
    up(slot);
    down(static_cast<std::size_t>(position[at(last)]));
  }

  std::vector<int>& items;
  std::vector<int>& position;
  const std::vector<double>& key;
};

// A value no smaller than the final sum of a run that has added `sum` so far
// and still settles `remaining` vertices, each at least `last` away: the
// floating-point sum of those additions cannot fall below this by more than
// the rounding of `total` additions, which the factor takes off.
double sumLowerBound(double sum, int remaining, double last, int total) {
  const double estimate = sum + static_cast<double>(remaining) * last;
  return estimate * (1.0 - (static_cast<double>(total) + 4.0) * DBL_EPSILON);
}

}  // namespace

CentralWordFinder::CentralWordFinder(const RelaymapGraph& graph)
    : vertexCount(graph.vertexCount()), pruneFactor(4.0), mostLinks(0) {
  buildLinks(graph);
  measureComponents();
  const std::size_t n = static_cast<std::size_t>(vertexCount);
  distance.assign(n, 0.0);
  state.assign(n, kUnseen);
  nearPosition.assign(n, -1);
  farPosition.assign(n, -1);
}

// Centrality counts every link both ways: a vertex's neighbours are its out-
// and in-neighbours, each at the lighter of the two weights when both exist
// (relaxing with both gives that minimum anyway).
void CentralWordFinder::buildLinks(const RelaymapGraph& graph) {
  offsets.assign(static_cast<std::size_t>(vertexCount) + 1, 0);
  std::vector<Link> merged;
  for (int v = 0; v < vertexCount; ++v) {
    merged.clear();
    const RelaymapGraph::EdgeRange out = graph.outEdges(v);
    const RelaymapGraph::EdgeRange in = graph.inEdges(v);
    const RelaymapGraph::Edge* a = out.begin();
    const RelaymapGraph::Edge* b = in.begin();
    while (a != out.end() || b != in.end()) {
      if (b == in.end() || (a != out.end() && a->neighbour < b->neighbour)) {
        merged.push_back(Link{a->neighbour, a->weight});
        ++a;
      } else if (a == out.end() || b->neighbour < a->neighbour) {
        merged.push_back(Link{b->neighbour, b->weight});
        ++b;
      } else {
        merged.push_back(Link{a->neighbour, std::min(a->weight, b->weight)});
        ++a;
        ++b;
      }
    }
    std::stable_sort(merged.begin(), merged.end(), [](const Link& x, const Link& y) { return x.weight < y.weight; });
    links.insert(links.end(), merged.begin(), merged.end());
    mostLinks = std::max(mostLinks, static_cast<int>(merged.size()));
    offsets[static_cast<std::size_t>(v) + 1] = static_cast<int>(links.size());
  }
}

void CentralWordFinder::measureComponents() {
  const std::size_t n = static_cast<std::size_t>(vertexCount);
  componentOf.assign(n, -1);
  componentSizes.clear();
  std::vector<int> stack;
  for (int start = 0; start < vertexCount; ++start) {
    if (componentOf[static_cast<std::size_t>(start)] >= 0) continue;
    const int component = static_cast<int>(componentSizes.size());
    int size = 0;
    componentOf[static_cast<std::size_t>(start)] = component;
    stack.push_back(start);
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      ++size;
      for (int i = offsets[static_cast<std::size_t>(v)]; i < offsets[static_cast<std::size_t>(v) + 1]; ++i) {
        const int t = links[static_cast<std::size_t>(i)].to;
        if (componentOf[static_cast<std::size_t>(t)] < 0) {
          componentOf[static_cast<std::size_t>(t)] = component;
          stack.push_back(t);
        }
      }
    }
    componentSizes.push_back(size);
  }
}

// A Dijkstra run that settles the `limit` nearest vertices. When it prunes
// (see setPruneFactor; never while fewer than `limit` vertices are reachable)
// the max-heap `far` holds the nearest queued vertices, at most as many as are
// still to be settled; once it is full, its largest key bounds every distance
// still to be settled, so a link that does not come below it cannot matter,
// and neither can any heavier link of the same vertex.
CentralWordFinder::Run CentralWordFinder::measure(int v, int limit, double abandonAbove) {
  CORVANE_ASSERT(v >= 0 && v < vertexCount);
  VertexHeap<false> near(nearHeap, nearPosition, distance);
  VertexHeap<true> far(farHeap, farPosition, distance);
  const int reachable = componentSize(v);
  const bool capped = limit < reachable && static_cast<double>(mostLinks) >= pruneFactor * limit;
  const int total = std::min(limit, reachable);

  // A vertex whose key was set below the far heap's top (when it is full).
  auto enqueue = [&](int t, std::size_t capacity) {
    if (!capped) return;
    if (far.contains(t)) {
      far.lowered(t);
    } else if (far.size() < capacity) {
      far.push(t);
    } else {
      far.replaceTop(t);
    }
  };

  Run run;
  distance[static_cast<std::size_t>(v)] = 0.0;
  state[static_cast<std::size_t>(v)] = kQueued;
  touched.push_back(v);
  near.push(v);
  if (capped) far.push(v);

  while (run.settled < limit && !near.empty()) {
    const int u = near.popTop();
    const double d = distance[static_cast<std::size_t>(u)];
    state[static_cast<std::size_t>(u)] = kSettled;
    run.sum += d;
    ++run.settled;
    run.lastDistance = d;
    if (run.settled == limit) break;
    const std::size_t capacity = static_cast<std::size_t>(limit - run.settled);
    if (capped) {
      if (far.contains(u)) far.remove(u);
      while (far.size() > capacity) far.popTop();
    }
    if (abandonAbove < kInfinity &&
        sumLowerBound(run.sum, total - run.settled, d, total) > abandonAbove) {
      run.complete = false;
      break;
    }
    for (int i = offsets[static_cast<std::size_t>(u)]; i < offsets[static_cast<std::size_t>(u) + 1]; ++i) {
      const Link& link = links[static_cast<std::size_t>(i)];
      const std::size_t t = static_cast<std::size_t>(link.to);
      if (state[t] == kSettled) continue;
      const double candidate = d + link.weight;
      if (capped && far.size() == capacity && candidate >= distance[static_cast<std::size_t>(far.top())]) break;
      if (state[t] == kQueued) {
        if (!(distance[t] > candidate)) continue;
        distance[t] = candidate;
        near.lowered(link.to);
      } else {
        state[t] = kQueued;
        distance[t] = candidate;
        touched.push_back(link.to);
        near.push(link.to);
      }
      enqueue(link.to, capacity);
    }
  }

  near.clear();
  far.clear();
  for (int t : touched) state[static_cast<std::size_t>(t)] = kUnseen;
  touched.clear();
  return run;
}

double CentralWordFinder::boundedDistanceSum(int v, int& limit) {
  const Run run = measure(v, limit, kInfinity);
  limit = run.settled;
  return run.sum;
}

int CentralWordFinder::mostCentral() {
  if (vertexCount == 0) return -1;
  int radius = 0;
  for (int n = vertexCount; n > 1; n /= 2) ++radius;
  radius = std::max(kMinimumRadius, radius);

  std::vector<Candidate> candidates;
  int widest = 0;
  for (int v = 0; v < vertexCount; ++v) widest = std::max(widest, std::min(radius, componentSize(v)));
  for (int v = 0; v < vertexCount; ++v) {
    if (std::min(radius, componentSize(v)) == widest) candidates.push_back(Candidate{v, 0, Run()});
  }
  if (candidates.size() == 1) return candidates.front().vertex;

  const std::vector<Candidate> picks = passTwo(passOne(candidates, radius), radius * radius);
  if (picks.empty()) return -1;
  if (picks.size() == 1) return picks.front().vertex;
  return passThree(picks, radius * radius);
}

// Pass 1 measures the candidates of the widest reach with the small radius;
// those whose sum is below four times the smallest go on to pass 2.
std::vector<CentralWordFinder::Candidate> CentralWordFinder::passOne(std::vector<Candidate>& candidates,
                                                                     int radius) {
  double smallest = DBL_MAX;
  for (Candidate& candidate : candidates) {
    candidate.run = measure(candidate.vertex, radius, kInfinity);
    if (candidate.run.sum < smallest) smallest = candidate.run.sum;
  }
  std::vector<Candidate> list;
  for (const Candidate& candidate : candidates) {
    if (4.0 * smallest > candidate.run.sum) list.push_back(candidate);
  }
  return list;
}

// Pass 2 over the list with the radius squared. Returns the picks of pass 3:
// the (at most 30) candidates of the widest reach with the smallest sums,
// ascending by sum and, for equal sums, by their order in the list; or the
// one candidate when there is only one.
std::vector<CentralWordFinder::Candidate> CentralWordFinder::passTwo(const std::vector<Candidate>& list,
                                                                     int radius) {
  int widest = 0;
  for (const Candidate& candidate : list) widest = std::max(widest, std::min(radius, componentSize(candidate.vertex)));
  std::vector<Candidate> candidates;
  for (const Candidate& candidate : list) {
    if (std::min(radius, componentSize(candidate.vertex)) == widest) {
      candidates.push_back(candidate);
      candidates.back().position = static_cast<int>(candidates.size()) - 1;
    }
  }
  if (candidates.size() <= 1) return candidates;

  // The first settles of a pass-2 run repeat its pass-1 run, so that run gives
  // a lower bound, or the exact sum when it already settled the component.
  std::vector<double> bounds(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Run& earlier = candidates[i].run;
    const int total = std::min(radius, componentSize(candidates[i].vertex));
    bounds[i] = earlier.settled >= total
                    ? earlier.sum
                    : sumLowerBound(earlier.sum, total - earlier.settled, earlier.lastDistance, total);
  }
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&bounds](std::size_t a, std::size_t b) { return bounds[a] < bounds[b]; });

  const std::size_t keep = std::min<std::size_t>(kPassThreeCount, candidates.size());
  auto better = [](const Candidate& a, const Candidate& b) {
    return a.run.sum != b.run.sum ? a.run.sum < b.run.sum : a.position < b.position;
  };
  std::vector<Candidate> best;  // ascending by (sum, position), at most `keep`
  for (std::size_t i : order) {
    const bool full = best.size() == keep;
    if (full && bounds[i] > best.back().run.sum) break;
    Candidate candidate = candidates[i];
    const int total = std::min(radius, componentSize(candidate.vertex));
    if (candidate.run.settled < total) {
      candidate.run = measure(candidate.vertex, radius, full ? best.back().run.sum : kInfinity);
      if (!candidate.run.complete) continue;
    }
    if (full && !better(candidate, best.back())) continue;
    best.insert(std::upper_bound(best.begin(), best.end(), candidate, better), candidate);
    if (best.size() > keep) best.pop_back();
  }
  return best;
}

// Pass 3 runs over the whole network for the picks in pick order; the
// smallest sum wins, the earlier pick on equal sums.
int CentralWordFinder::passThree(const std::vector<Candidate>& picks, int passTwoRadius) {
  int widest = 0;
  for (const Candidate& pick : picks) widest = std::max(widest, componentSize(pick.vertex));
  int bestVertex = -1;
  double bestSum = DBL_MAX;
  for (const Candidate& pick : picks) {
    const int total = componentSize(pick.vertex);
    if (total != widest) continue;
    double sum = pick.run.sum;
    if (total > passTwoRadius) {
      const double bound = sumLowerBound(pick.run.sum, total - pick.run.settled, pick.run.lastDistance, total);
      if (bestVertex >= 0 && bound > bestSum) continue;
      const Run run = measure(pick.vertex, vertexCount, bestVertex >= 0 ? bestSum : kInfinity);
      if (!run.complete) continue;
      sum = run.sum;
    }
    if (bestVertex < 0 || sum < bestSum) {
      bestVertex = pick.vertex;
      bestSum = sum;
    }
  }
  return bestVertex;
}
