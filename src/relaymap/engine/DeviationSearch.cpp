#include "relaymap/engine/DeviationSearch.h"

#include <algorithm>
#include <cfloat>

#include "relaymap/engine/ChainEstimates.h"
#include "relaymap/engine/ChainQuery.h"
#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/RelaymapGraph.h"
#include "relaymap/engine/SearchMemory.h"
#include "relaymap/engine/SeedDistances.h"

namespace {

// How far, relative to it, a key the deviation search computes can lie from
// where it belongs through rounding. Along a chain the best-first search's
// estimate can fall below its parent's by about two units of rounding
// (DBL_EPSILON) per link, and so lie below the chain's weight, and a way on
// can come out heavier than the lightest one its run should have found by
// as much again, since its run takes each word's links in an order rounded
// once more. The margin allows sixteen units per link, and two links more.
double roundingMargin(int maxPathSize, int vertexCount) {
  const double links = std::min(std::max(maxPathSize, 0), vertexCount);
  return 16.0 * (links + 2.0) * DBL_EPSILON;
}

}  // namespace

DeviationSearch::DeviationSearch(const RelaymapGraph& graph, const DistanceTable& table, const HopTable& hops,
                                 LinkOrder& order)
    : graph(graph),
      table(table),
      waySearch(graph, table, hops, order),
      detours(graph, table),
      avoided(graph.vertexCount()),
      barred(graph.vertexCount()) {}

DeviationSearch::End DeviationSearch::run(int seed, const ChainQuery& asked, std::uint64_t bound, bool stopAtTie) {
  start(asked, bound);
  const SeedDistances fromSeed(graph, seed);
  waySearch.setSeedDistances(&fromSeed);
  End end = collect(seed, stopAtTie);
  if (end == End::Finished && !withinMemory()) end = End::Outgrew;
  waySearch.setSeedDistances(nullptr);
  if (end != End::Finished) std::vector<FoundChain>().swap(found);
  std::vector<PendingPart>().swap(parts);
  std::vector<CandidateChain>().swap(candidateChains);
  std::vector<TrieNode>().swap(trie);
  return end;
}

void DeviationSearch::start(const ChainQuery& asked, std::uint64_t bound) {
  detours.reopen();
  query = asked;
  wanted = asked.wanted();
  memoryBound = bound;
  margin = roundingMargin(asked.maxLinks, graph.vertexCount());
  std::vector<FoundChain>().swap(found);
  std::vector<PendingPart>().swap(parts);
  std::vector<CandidateChain>().swap(candidateChains);
  std::vector<TrieNode>().swap(trie);
  takenKeys = std::priority_queue<double>();
  knownKeys = std::priority_queue<double>();
  candidatesMade = 0;
  heldBytes = 0;
  searches = 1;
  weightsAtLastKey.clear();
}

// The lightest chain, then the lightest candidate again and again: a part
// gets its shortest-path run, a chain is taken and leaves its parts.
DeviationSearch::End DeviationSearch::collect(int seed, bool stopAtTie) {
  trie.push_back(TrieNode{seed, -1, -1});
  avoided.renew();
  barred.renew();
  if (waySearch.find(WayOnSearch::Start{seed, 0.0, 0}, avoided, barred, query.maxLinks, query.maxWeight, nullptr, wayOn) ==
      WayOnSearch::Outcome::Found) {
    addCandidateChain(CandidateChain{0.0, 0, wayOn, 0.0, 0, 0});
  }
  while (!finished()) {
    if (!withinMemory()) return End::Outgrew;
    if (partComesFirst()) {
      searchWayOn(takePart());
      continue;
    }
    const CandidateChain lightest = takeCandidateChain();
    takeChain(lightest);
    if (stopAtTie && (wanted == 0 || found.size() <= wanted) && tiesWithTaken(found.back())) return End::Tied;
    addParts(lightest, addToTrie(lightest));
  }
  return End::Finished;
}

void DeviationSearch::takeChain(const CandidateChain& chain) {
  found.push_back(FoundChain{chain.vertices, RelaymapPath(&graph, chain.vertices), chain.distance, chain.key});
  heldBytes += searchmemory::foundChainBytes(found.back().path) + searchmemory::arrayBytes(found.back().vertices);
  keepIfAmongWanted(takenKeys, chain.key);
}

// The chains are taken by key, so those of one key come one after another.
bool DeviationSearch::tiesWithTaken(const FoundChain& chain) {
  if (weightsAtLastKey.empty() || chain.key != lastKey) {
    weightsAtLastKey.clear();
    lastKey = chain.key;
  }
  const double weight = chain.path.getWeight();
  const auto at = std::lower_bound(weightsAtLastKey.begin(), weightsAtLastKey.end(), weight);
  if (at != weightsAtLastKey.end() && *at == weight) return true;
  weightsAtLastKey.insert(at, weight);
  return false;
}

std::vector<FoundChain> DeviationSearch::takeChains() {
  std::vector<FoundChain> taken;
  taken.swap(found);
  return taken;
}

// Every chain not yet taken lies in the part of the chains some candidate
// holds or stands for, so its key is at least the lightest candidate's, and
// its weight at least its key, both less rounding. Once that lies above the
// wanted-th key taken, no such chain can be listed or change the list.
bool DeviationSearch::finished() const {
  if (parts.empty() && candidateChains.empty()) return true;
  if (wanted == 0 || found.size() < wanted) return false;
  const double lightest = partComesFirst() ? parts.front().key : candidateChains.front().key;
  return lightest * (1.0 - 3.0 * margin) > takenKeys.top();
}

// How heavy an estimate the runs still need to follow: the wanted-th key
// known, taken or not, lies at or above the wanted-th key of all chains, the
// moment the best-first search tightens its bound, and a chain with an
// estimate above it (and the margin) is accepted neither before nor after.
double DeviationSearch::keyBound() const {
  if (wanted == 0 || knownKeys.size() < wanted) return query.maxWeight;
  return std::min(query.maxWeight, knownKeys.top() * (1.0 + 2.0 * margin));
}

bool DeviationSearch::partComesFirst() const {
  if (parts.empty()) return false;
  return candidateChains.empty() || Heavier()(candidateChains.front(), parts.front());
}

DeviationSearch::PendingPart DeviationSearch::takePart() {
  std::pop_heap(parts.begin(), parts.end(), Heavier());
  const PendingPart part = parts.back();
  parts.pop_back();
  return part;
}

DeviationSearch::CandidateChain DeviationSearch::takeCandidateChain() {
  std::pop_heap(candidateChains.begin(), candidateChains.end(), Heavier());
  CandidateChain chain = std::move(candidateChains.back());
  candidateChains.pop_back();
  heldBytes -= searchmemory::arrayBytes(chain.vertices);
  return chain;
}

// The chain's new words go below its branch; returns the trie node of each
// of its beginnings from the branch on.
std::vector<int> DeviationSearch::addToTrie(const CandidateChain& chain) {
  std::vector<int> nodes(chain.vertices.size(), -1);
  nodes[static_cast<std::size_t>(chain.deviation)] = chain.branch;
  for (std::size_t i = static_cast<std::size_t>(chain.deviation) + 1; i < chain.vertices.size(); ++i) {
    TrieNode& parent = trie[static_cast<std::size_t>(nodes[i - 1])];
    const TrieNode child{chain.vertices[i], -1, parent.firstChild};
    parent.firstChild = static_cast<int>(trie.size());
    nodes[i] = parent.firstChild;
    trie.push_back(child);
  }
  return nodes;
}

// The parts of the chains not yet taken that the chain just taken leaves:
// one per word of it from its deviation on, the target excepted, holding the
// chains that begin as this one does up to that word and then go on to a
// word no chain taken went on to from that beginning. Beyond its deviation
// the chain is the only one taken with its beginnings, so only its own next
// word is barred there.
void DeviationSearch::addParts(const CandidateChain& chain, const std::vector<int>& nodes) {
  const ChainEstimates estimates(graph, table, chain.vertices);
  const int parent = static_cast<int>(found.size()) - 1;
  for (std::size_t i = static_cast<std::size_t>(chain.deviation); i + 1 < chain.vertices.size(); ++i) {
    const double bound = keyBound();
    // Every chain with this beginning has a key at least this large, and
    // the beginnings further on only larger ones.
    const double beginning = estimates.entersAt(i + 1);
    if (beginning > bound) break;
    markBeginning(chain.vertices, i, nodes[i]);
    const WayOnSearch::Start start{chain.vertices[i], estimates.distance(i), static_cast<int>(i)};
    const double first = waySearch.firstEstimate(start, avoided, barred, query.maxLinks, bound,
                                            detours.without(chain.vertices, i + 1, detourRoom()));
    if (first <= bound) {
      addPart(PendingPart{std::max(beginning, first), 0, parent, static_cast<int>(i), nodes[i], estimates.distance(i)});
    }
  }
}

// The shortest-path run of a part that came first among the candidates: its
// lightest chain within the key bound becomes a candidate.
void DeviationSearch::searchWayOn(const PendingPart& part) {
  const double bound = keyBound();
  if (part.key > bound) return;
  const std::vector<int>& beginning = found[static_cast<std::size_t>(part.parent)].vertices;
  const std::size_t deviation = static_cast<std::size_t>(part.deviation);
  markBeginning(beginning, deviation, part.branch);
  const WayOnSearch::Start start{beginning[deviation], part.distance, part.deviation};
  ++searches;
  DetourTables::Table* detour = detours.without(beginning, deviation + 1, detourRoom());
  if (waySearch.find(start, avoided, barred, query.maxLinks, bound, detour, wayOn) == WayOnSearch::Outcome::Found) {
    std::vector<int> vertices(beginning.begin(), beginning.begin() + static_cast<std::ptrdiff_t>(deviation));
    vertices.insert(vertices.end(), wayOn.begin(), wayOn.end());
    addCandidateChain(CandidateChain{0.0, 0, std::move(vertices), 0.0, part.deviation, part.branch});
  }
}

// A way on from word `deviation` of `beginning` avoids the words before it
// and may not go on to a word the chains taken went on to from trie node
// `branch`.
void DeviationSearch::markBeginning(const std::vector<int>& beginning, std::size_t deviation, int branch) {
  avoided.renew();
  for (std::size_t j = 0; j < deviation; ++j) avoided.insert(beginning[j]);
  barred.renew();
  for (int child = trie[static_cast<std::size_t>(branch)].firstChild; child >= 0;
       child = trie[static_cast<std::size_t>(child)].nextSibling) {
    barred.insert(trie[static_cast<std::size_t>(child)].vertex);
  }
}

void DeviationSearch::addPart(PendingPart part) {
  part.order = candidatesMade++;
  parts.push_back(part);
  std::push_heap(parts.begin(), parts.end(), Heavier());
}

// A chain found gets its weight and key as the best-first search computes
// them.
void DeviationSearch::addCandidateChain(CandidateChain chain) {
  const ChainEstimates estimates(graph, table, chain.vertices);
  chain.distance = estimates.distance(estimates.links());
  chain.key = estimates.key();
  keepIfAmongWanted(knownKeys, chain.key);
  chain.order = candidatesMade++;
  heldBytes += searchmemory::arrayBytes(chain.vertices);
  candidateChains.push_back(std::move(chain));
  std::push_heap(candidateChains.begin(), candidateChains.end(), Heavier());
}

void DeviationSearch::keepIfAmongWanted(std::priority_queue<double>& keys, double key) {
  if (wanted == 0) return;
  keys.push(key);
  if (keys.size() > wanted) keys.pop();
}

// The chains and candidates with their words, the trie, the keys, the
// shortest-path run's lists, for the ranking that follows two positions per
// chain taken, and the detour tables. The tables only speed the runs up:
// where they would take the search past its bound, they go, and the runs go
// without them for the rest of the run, so that they never end a search.
bool DeviationSearch::withinMemory() {
  using searchmemory::arrayBytes;
  using searchmemory::listBytes;
  const std::uint64_t keys = listBytes(takenKeys.size() + knownKeys.size(), sizeof(double));
  const std::uint64_t marks = 2 * arrayBytes(static_cast<std::uint64_t>(graph.vertexCount()), sizeof(std::uint32_t));
  const std::uint64_t ranking = 2 * arrayBytes(found.size(), sizeof(std::size_t));
  const std::uint64_t held = heldBytes + listBytes(found) + listBytes(parts) + listBytes(candidateChains) +
                             listBytes(trie) + listBytes(weightsAtLastKey) + keys + marks + ranking + waySearch.bytes();
  if (held <= memoryBound && detours.bytes() <= memoryBound - held) return true;
  detours.release();
  return held <= memoryBound;
}

// The detour tables take a small part of the bound, and no more than a few
// dozen megabytes whatever the bound: beyond that the runs go without.
std::uint64_t DeviationSearch::detourRoom() const { return std::min(memoryBound / 8, kDetourRoom); }
