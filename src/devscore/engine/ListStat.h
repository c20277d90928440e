// Two frequency lists, one per group of a comparison, and the figures that
// compare a key across them: its frequency and proportion in each list, the
// pooled two-proportion z-score of the difference and a chi-square value.
#ifndef CORVANE_DEVSCORE_ENGINE_LISTSTAT_H
#define CORVANE_DEVSCORE_ENGINE_LISTSTAT_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exceptions/Assert.h"

template <class Key>
class ListStat {
 public:
  // Only two lists make a comparison; the count is asked for so that a caller
  // states which comparison it means.
  explicit ListStat(std::size_t listCount) {
    CORVANE_ASSERT(listCount > 0);
    CORVANE_ASSERT(listCount == 2);
    freqLists.resize(listCount);
    freqSum.assign(listCount, 0.0);
    CORVANE_ASSERT(freqLists.size() == freqSum.size());
  }

  // Sets (or replaces) the key's frequency; the list's sum follows the change.
  void setFrequency(Key key, double frequency, std::size_t listIdx) {
    CORVANE_ASSERT(listIdx < freqLists.size());
    CORVANE_ASSERT(frequency >= 0);
    double& stored = freqLists[listIdx].try_emplace(std::move(key), 0.0).first->second;
    freqSum[listIdx] += frequency - stored;
    stored = frequency;
  }

  // Room for `count` keys in the list, so that filling it does not rehash.
  void reserve(std::size_t listIdx, std::size_t count) {
    CORVANE_ASSERT(listIdx < freqLists.size());
    freqLists[listIdx].reserve(count);
  }

  // 0 for a key the list does not hold.
  double getFrequency(Key key, std::size_t listIdx) const {
    CORVANE_ASSERT(listIdx < freqLists.size());
    const auto found = freqLists[listIdx].find(key);
    return found == freqLists[listIdx].end() ? 0.0 : found->second;
  }

  double getProportion(Key key, std::size_t listIdx) const {
    CORVANE_ASSERT(listIdx < freqLists.size());
    return proportionOf(getFrequency(key, listIdx), listIdx);
  }

  // Positive when the key is relatively more frequent in list 0.
  double getZScore(Key key) const {
    CORVANE_ASSERT(freqLists.size() == 2);
    return zScoreOf(getFrequency(key, 0), getFrequency(key, 1));
  }

  double getChiSquare(Key key) const { return chiSquareOf(getFrequency(key, 0), getFrequency(key, 1)); }

  // Every key of either list, once, ascending.
  std::set<Key> getKeys() const {
    std::set<Key> keys;
    for (const auto& list : freqLists) {
      for (const auto& entry : list) keys.insert(entry.first);
    }
    return keys;
  }

  // Hands visit(key, frequency in list 0, frequency in list 1) every key of
  // either list once, in no particular order: the way to tabulate large
  // lists without a lookup per figure.
  template <class Visit>
  void forEachKey(Visit visit) const {
    CORVANE_ASSERT(freqLists.size() == 2);
    const auto& first = freqLists[0];
    const auto& second = freqLists[1];
    for (const auto& entry : first) {
      const auto found = second.find(entry.first);
      visit(entry.first, entry.second, found == second.end() ? 0.0 : found->second);
    }
    for (const auto& entry : second) {
      if (first.find(entry.first) == first.end()) visit(entry.first, 0.0, entry.second);
    }
  }

  // The figures from a key's two frequencies. Plain double arithmetic: an
  // empty list or a pooled proportion of 0 or 1 gives infinities or NaN.
  double proportionOf(double frequency, std::size_t listIdx) const {
    CORVANE_ASSERT(listIdx < freqSum.size());
    return frequency / freqSum[listIdx];
  }

  double zScoreOf(double first, double second) const {
    const double n1 = freqSum[0];
    const double n2 = freqSum[1];
    const double pooled = (first + second) / (n1 + n2);
    return (first / n1 - second / n2) / std::sqrt(pooled * (1 - pooled) * (1 / n1 + 1 / n2));
  }

  // Against the mean of the two frequencies; the list sums play no part.
  static double chiSquareOf(double first, double second) {
    const double mean = (first + second) / 2;
    if (mean == 0) return std::numeric_limits<double>::quiet_NaN();
    return (mean - first) * (mean - first) / mean + (mean - second) * (mean - second) / mean;
  }

  // How many keys the list holds.
  std::size_t keyCount(std::size_t listIdx) const {
    CORVANE_ASSERT(listIdx < freqLists.size());
    return freqLists[listIdx].size();
  }

  double getSum(std::size_t listIdx) const {
    CORVANE_ASSERT(listIdx < freqSum.size());
    return freqSum[listIdx];
  }

 private:
  // Hashed, not ordered: the lists are filled in the inputs' order and large,
  // and the only ordered walks (getKeys, the result table) sort once.
  std::vector<std::unordered_map<Key, double>> freqLists;
  std::vector<double> freqSum;
};

#endif
