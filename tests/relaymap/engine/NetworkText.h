// Builds the word-tag and pair-tag text of small test networks, in the layout
// Tessel writes, and reads them into a RelaymapGraph.
#ifndef CORVANE_TESTS_RELAYMAP_NETWORKTEXT_H
#define CORVANE_TESTS_RELAYMAP_NETWORKTEXT_H

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "relaymap/engine/RelaymapGraph.h"

namespace relaymaptest {

struct Pair {
  int id1;
  int id2;
  double frequency;
};

// Words get the ids 1, 2, 3, ... and frequency 3 unless given.
inline std::string wtgText(const std::vector<std::string>& words, const std::vector<int>& frequencies = {}) {
  std::string text = "WORD      ID NUMBER         FREQUENCY\r\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "  %010d        %010d\r\n", static_cast<int>(i + 1),
                  i < frequencies.size() ? frequencies[i] : 3);
    text += words[i] + line;
  }
  return text;
}

inline std::string ptgText(const std::vector<Pair>& pairs) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << "WORD 1            WORD 2            FREQUENCY\r\n";
  for (const Pair& pair : pairs) text << pair.id1 << "        " << pair.id2 << "        " << pair.frequency << "\r\n";
  return text.str();
}

inline std::unique_ptr<RelaymapGraph> makeGraph(const std::string& wtg, const std::string& ptg, int mode = 2,
                                                std::ostream* problems = nullptr) {
  std::istringstream wtgStream(wtg);
  std::istringstream ptgStream(ptg);
  std::ostringstream ignored;
  return std::unique_ptr<RelaymapGraph>(
      new RelaymapGraph(wtgStream, ptgStream, mode, problems != nullptr ? *problems : ignored));
}

// Words w0, w1, ... with the given pairs (ids are word numbers + 1).
inline std::unique_ptr<RelaymapGraph> makeGraph(int wordCount, const std::vector<Pair>& pairs, int mode = 2) {
  std::vector<std::string> words;
  for (int i = 0; i < wordCount; ++i) words.push_back("w" + std::to_string(i));
  return makeGraph(wtgText(words), ptgText(pairs), mode);
}

// A random network: `links` random pairs among `words` words, frequencies
// drawn from `frequencies` (few distinct values make many equal distances).
// With `bothWays` some pairs are also listed the other way round, which makes
// the network directed.
inline std::vector<Pair> randomPairs(std::mt19937& random, int words, int links,
                                     const std::vector<double>& frequencies, bool bothWays) {
  std::vector<Pair> pairs;
  std::uniform_int_distribution<int> word(1, words);
  std::uniform_int_distribution<std::size_t> pick(0, frequencies.size() - 1);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int i = 0; i < links; ++i) {
    const int a = word(random);
    const int b = word(random);
    if (a == b) continue;
    pairs.push_back(Pair{a, b, frequencies[pick(random)]});
    if (bothWays && coin(random) == 0) pairs.push_back(Pair{b, a, frequencies[pick(random)]});
  }
  return pairs;
}

}  // namespace relaymaptest

#endif
