#include "relaymap/engine/ChainRanking.h"

#include <algorithm>

#include "relaymap/engine/ChainEstimates.h"
#include "relaymap/engine/WorkBudget.h"

namespace {

std::size_t sharedWords(const std::vector<int>& a, const std::vector<int>& b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// Word by word, by their place in the network; a chain before its extensions.
bool wordsBefore(const std::vector<int>& a, const std::vector<int>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// The same, counting the words compared.
bool wordsBefore(const std::vector<int>& a, const std::vector<int>& b, std::uint64_t& wordsCompared) {
  wordsCompared += sharedWords(a, b) + 1;
  return wordsBefore(a, b);
}

// Sorting `count` chains, as a heap that sorts them takes it.
std::uint64_t sortUnits(std::size_t count) { return 2 * WorkBudget::kStep * count; }

// Takes the units of the ranking's next part; false when the budget cannot
// pay them and the ranking may stop.
bool paid(WorkBudget& work, std::uint64_t units, bool mayStop) {
  if (work.take(units)) return true;
  work.spend(units);
  return !mayStop;
}

// A ranking that stopped: no positions, and the list is not fixed.
std::vector<std::size_t> stopped(bool& fixed) {
  fixed = false;
  return {};
}

// The most words `chain` shares from the seed on with any chain of
// `sorted` (word by word ascending): a chain that shares the most lies next
// to it in that order.
std::size_t mostSharedWords(const std::vector<int>& chain, const std::vector<const std::vector<int>*>& sorted) {
  const auto next = std::lower_bound(sorted.begin(), sorted.end(), &chain,
                                     [](const std::vector<int>* a, const std::vector<int>* b) { return wordsBefore(*a, *b); });
  std::size_t most = 0;
  if (next != sorted.end()) most = sharedWords(chain, **next);
  if (next != sorted.begin()) most = std::max(most, sharedWords(chain, **(next - 1)));
  return most;
}

}  // namespace

std::vector<std::size_t> ChainRanking::rank(const std::vector<FoundChain>& chains, std::uint32_t wanted, bool stopAtTie,
                                            WorkBudget& work, bool& fixed) const {
  if (!paid(work, sortUnits(chains.size()), stopAtTie)) return stopped(fixed);
  std::uint64_t wordsCompared = 0;
  const std::vector<std::size_t> order = acceptanceOrder(chains, wordsCompared);
  if (!paid(work, wordsCompared, stopAtTie)) return stopped(fixed);
  fixed = true;
  std::vector<std::size_t> listed;
  // The chains of the tightening key accepted up to the tightening, word by
  // word: the partial chains on their way left the heap before it.
  std::vector<const std::vector<int>*> before;
  double tightenedAt = 0.0;
  bool tightened = false;
  double worst = -1.0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const FoundChain& chain = chains[order[k]];
    if (!tightened) {
      listed.push_back(order[k]);
      worst = std::max(worst, chain.distance);
      if (listed.size() != wanted) continue;
      tightened = true;
      tightenedAt = chain.key;
      // The next chain of the same key could have been the last wanted one.
      if (k + 1 < order.size() && chains[order[k + 1]].key == chain.key) fixed = false;
      for (std::size_t j = k + 1; j-- > 0 && chains[order[j]].key == tightenedAt;) before.push_back(&chains[order[j]].vertices);
      wordsCompared = 0;
      std::sort(before.begin(), before.end(), [&wordsCompared](const std::vector<int>* a, const std::vector<int>* b) {
        return wordsBefore(*a, *b, wordsCompared);
      });
      if (!paid(work, sortUnits(before.size()) + wordsCompared, stopAtTie)) return stopped(fixed);
    } else if (chain.distance <= worst) {
      if (!paid(work, chain.vertices.size() - 1, stopAtTie)) return stopped(fixed);
      if (survivesTightening(chain, before, tightenedAt, worst, fixed)) listed.push_back(order[k]);
    }
    if (!fixed && stopAtTie) return {};
  }
  std::size_t sorted = 0;
  if (equalWeightsOfEqualKey(chains, listed, sorted)) fixed = false;
  if (!paid(work, sortUnits(sorted), stopAtTie)) return stopped(fixed);
  if (!fixed && stopAtTie) return {};
  if (!paid(work, sortUnits(listed.size()), stopAtTie)) return stopped(fixed);
  wordsCompared = 0;
  sortByWeight(chains, fixed, listed, wordsCompared);
  work.spend(wordsCompared);
  return listed;
}

// By key; chains of equal key, which the heap may take in any order, the
// lighter first and then word by word.
std::vector<std::size_t> ChainRanking::acceptanceOrder(const std::vector<FoundChain>& chains,
                                                       std::uint64_t& wordsCompared) {
  std::vector<std::size_t> order(chains.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&chains, &wordsCompared](std::size_t a, std::size_t b) {
    if (chains[a].key != chains[b].key) return chains[a].key < chains[b].key;
    if (chains[a].distance != chains[b].distance) return chains[a].distance < chains[b].distance;
    return wordsBefore(chains[a].vertices, chains[b].vertices, wordsCompared);
  });
  return order;
}

// A partial chain that entered the heap after the bound tightened was pushed
// only within the new bound; one that entered before was within the old.
// One that entered as the bound tightened, among entries of that priority,
// entered before it when its beginning lies on the way to a chain accepted
// by then; otherwise it may have entered after, and is taken to.
bool ChainRanking::survivesTightening(const FoundChain& chain, const std::vector<const std::vector<int>*>& before,
                                      double tightenedAt, double worst, bool& fixed) const {
  const ChainEstimates estimates(graph, table, chain.vertices);
  std::size_t shared = 0;
  bool sharedKnown = false;
  for (std::size_t i = 1; i <= estimates.links(); ++i) {
    if (estimates.estimate(i) <= worst || estimates.entersAt(i) < tightenedAt) continue;
    if (estimates.entersAt(i) > tightenedAt) return false;
    if (!sharedKnown) {
      shared = mostSharedWords(chain.vertices, before);
      sharedKnown = true;
    }
    if (i <= shared) continue;
    fixed = false;
    return false;
  }
  return true;
}

// Whether two listed chains of equal key have equal weights: the heap's
// order between them decides their order in the list. The listed chains
// come by key. `sorted` counts the chains it sorts by weight.
bool ChainRanking::equalWeightsOfEqualKey(const std::vector<FoundChain>& chains,
                                          const std::vector<std::size_t>& listed, std::size_t& sorted) {
  std::vector<double> weights;
  for (std::size_t i = 0; i < listed.size();) {
    std::size_t end = i + 1;
    while (end < listed.size() && chains[listed[end]].key == chains[listed[i]].key) ++end;
    if (end - i > 1) {
      sorted += end - i;
      weights.clear();
      for (std::size_t j = i; j < end; ++j) weights.push_back(chains[listed[j]].path.getWeight());
      std::sort(weights.begin(), weights.end());
      if (std::adjacent_find(weights.begin(), weights.end()) != weights.end()) return true;
    }
    i = end;
  }
  return false;
}

// The list goes by weight, as the path list prints it. Fixed, chains of
// equal weight keep the order they were accepted in, which is the order of
// their keys; otherwise they go by the search's own sums and word by word.
void ChainRanking::sortByWeight(const std::vector<FoundChain>& chains, bool fixed, std::vector<std::size_t>& listed,
                                std::uint64_t& wordsCompared) {
  if (fixed) {
    std::stable_sort(listed.begin(), listed.end(), [&chains](std::size_t a, std::size_t b) {
      return chains[a].path.getWeight() < chains[b].path.getWeight();
    });
    return;
  }
  std::sort(listed.begin(), listed.end(), [&chains, &wordsCompared](std::size_t a, std::size_t b) {
    if (chains[a].path.getWeight() != chains[b].path.getWeight()) {
      return chains[a].path.getWeight() < chains[b].path.getWeight();
    }
    if (chains[a].distance != chains[b].distance) return chains[a].distance < chains[b].distance;
    return wordsBefore(chains[a].vertices, chains[b].vertices, wordsCompared);
  });
}
