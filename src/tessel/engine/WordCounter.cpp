#include "tessel/engine/WordCounter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <boost/throw_exception.hpp>

#include "exceptions/ExceptionBase.h"
#include "utils/ByteClass.h"
#include "utils/SentenceMark.h"
#include "utils/StreamFunc.h"

namespace {

// The weight a link adds for each distance, computed once per distance and
// kept. LINEAR and EXPONENTIAL are computed in single precision on purpose:
// the output files show those float values, widened to double.
class LinkWeights {
 public:
  explicit LinkWeights(const TesselConfig& config)
      : strength(config.strength), linkSteps(config.linkSteps), table(1, 0.0) {}

  // Makes sure the weights of the distances 1 to `distance` are known.
  void extendTo(std::size_t distance) {
    while (table.size() <= distance) {
      table.push_back(next(table.size()));
    }
  }

  double at(std::size_t distance) const { return table[distance]; }

 private:
  double next(std::size_t distance) {
    switch (strength) {
      case LINEAR: {
        float weight = 1.0f - (static_cast<float>(distance) - 1.0f) / static_cast<float>(linkSteps);
        return weight;
      }
      case EXPONENTIAL:
        // Halving one float step by step reaches 0 after 150 steps, which
        // is the value repeated multiplication gives for every distance.
        if (distance > 1) {
          halving *= 0.5f;
        }
        return halving;
      default:
        return 1.0;
    }
  }

  int strength;
  int linkSteps;
  float halving = 1.0f;
  std::vector<double> table;  // index 0 unused
};

// The last words read, newest at position 0, at most linkSteps + 1 of them.
// A ring buffer that grows only as far as the text needs: linkSteps may be
// as large as an int goes.
class LinkWindow {
 public:
  explicit LinkWindow(int linkSteps) : limit(static_cast<std::uint64_t>(linkSteps) + 1) {}

  void clear() {
    head = 0;
    count = 0;
  }

  std::size_t size() const { return count; }

  // Puts a word in front; once the window is full the oldest word drops out.
  void pushFront(WordVertexId vertex) {
    if (count == ring.size() && count < limit) {
      grow();
    }
    head = (head == 0 ? ring.size() : head) - 1;
    ring[head] = vertex;
    if (count < ring.size()) {
      ++count;
    }
  }

  // The word `position` words back from the newest.
  WordVertexId at(std::size_t position) const {
    std::size_t index = head + position;
    return ring[index < ring.size() ? index : index - ring.size()];
  }

 private:
  void grow() {
    std::uint64_t wanted = ring.empty() ? 8 : static_cast<std::uint64_t>(ring.size()) * 2;
    std::vector<WordVertexId> larger(static_cast<std::size_t>(wanted < limit ? wanted : limit));
    for (std::size_t i = 0; i < count; ++i) {
      larger[i] = at(i);
    }
    ring.swap(larger);
    head = 0;
  }

  std::uint64_t limit;
  std::vector<WordVertexId> ring;
  std::size_t head = 0;   // slot of the newest word
  std::size_t count = 0;  // words in the window
};

// The weights of the pairs linked during one call of count. Links are summed
// here, in the order they occur, and handed to the graph once at the end in
// ascending pair order: a hash probe per link instead of a search of the
// source's ordered out-edge set, and edge insertions that walk each set in
// order. Open addressing on the two vertex numbers packed in 64 bits.
class PairTable {
 public:
  struct Entry {
    std::uint64_t key;  // source number in the high half, target in the low
    double weight;
  };

  PairTable() : entries(kInitialSize, Entry{kEmpty, 0.0}) {}

  // Whether the two numbers fit a key; beyond that the caller uses the graph.
  static bool fits(WordVertexId source, WordVertexId target) {
    return ((static_cast<std::uint64_t>(source) | static_cast<std::uint64_t>(target)) >> 32) == 0;
  }

  static WordVertexId sourceOf(const Entry& entry) { return static_cast<WordVertexId>(entry.key >> 32); }
  static WordVertexId targetOf(const Entry& entry) {
    return static_cast<WordVertexId>(entry.key & 0xFFFFFFFFu);
  }

  // Starts loading the pair's slot into the cache: the links of one word are
  // looked up together, so that their memory accesses overlap.
  void prefetch(WordVertexId source, WordVertexId target) const {
    __builtin_prefetch(&entries[slotOf(keyOf(source, target))]);
  }

  // The entry of the pair; `isNew` tells whether this call met it before.
  Entry& entry(WordVertexId source, WordVertexId target, bool& isNew) {
    const std::uint64_t key = keyOf(source, target);
    std::size_t index = find(key);
    isNew = entries[index].key == kEmpty;
    if (isNew) {
      if ((used + 1) * 2 > entries.size()) {
        grow();
        index = find(key);
      }
      entries[index] = Entry{key, 0.0};
      ++used;
    }
    return entries[index];
  }

  // Empties the table into the list of its pairs, ordered by source number,
  // then target number; the list reuses the table's memory.
  std::vector<Entry> takeSorted() {
    std::vector<Entry> pairs;
    pairs.swap(entries);
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [](const Entry& entry) { return entry.key == kEmpty; }),
                pairs.end());
    std::sort(pairs.begin(), pairs.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    entries.assign(kInitialSize, Entry{kEmpty, 0.0});
    used = 0;
    shift = kInitialShift;
    return pairs;
  }

 private:
  // No pair runs from a vertex to itself, so this key is never a pair's.
  static const std::uint64_t kEmpty = ~static_cast<std::uint64_t>(0);
  static const std::size_t kInitialSize = 1024;
  static const unsigned kInitialShift = 64 - 10;

  static std::uint64_t keyOf(WordVertexId source, WordVertexId target) {
    return (static_cast<std::uint64_t>(source) << 32) | static_cast<std::uint64_t>(target);
  }

  // Fibonacci hashing: the top bits of the product depend on every key bit.
  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
  }

  std::size_t find(std::uint64_t key) const {
    const std::size_t mask = entries.size() - 1;
    std::size_t index = slotOf(key);
    while (entries[index].key != kEmpty && entries[index].key != key) {
      index = (index + 1) & mask;
    }
    return index;
  }

  void grow() {
    std::vector<Entry> old(entries.size() * 2, Entry{kEmpty, 0.0});
    old.swap(entries);
    --shift;
    for (const Entry& entry : old) {
      if (entry.key != kEmpty) {
        entries[find(entry.key)] = entry;
      }
    }
  }

  std::vector<Entry> entries;  // a power of two in size, at most half full
  std::size_t used = 0;
  unsigned shift = kInitialShift;  // 64 - log2 of the size
};

// Calls onWord with every run of non-whitespace bytes of the stream, in
// order, reading it in large blocks. Whitespace is the C locale's, whatever
// locale the stream carries.
template <class OnWord>
void forEachWord(std::istream& in, OnWord&& onWord) {
  std::vector<char> block(1 << 16);
  std::string partial;  // a word cut by the end of a block
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got == 0) {
      break;
    }
    const char* data = block.data();
    std::size_t pos = 0;
    if (!partial.empty()) {
      while (pos < got && !corvane::isSpaceByte(data[pos])) {
        ++pos;
      }
      partial.append(data, pos);
      if (pos == got) {
        continue;
      }
      onWord(std::string_view(partial));
      partial.clear();
    }
    while (pos < got) {
      while (pos < got && corvane::isSpaceByte(data[pos])) {
        ++pos;
      }
      std::size_t start = pos;
      while (pos < got && !corvane::isSpaceByte(data[pos])) {
        ++pos;
      }
      if (pos == got) {
        partial.assign(data + start, pos - start);
      } else {
        onWord(std::string_view(data + start, pos - start));
      }
    }
  }
  if (!partial.empty()) {
    onWord(std::string_view(partial));
  }
}

}  // namespace

WordCounter::WordCounter() {}

WordVertexId WordCounter::vertexFor(const std::string& word) {
  auto found = vertexByWord.find(word);
  if (found != vertexByWord.end()) {
    return found->second;
  }
  WordVertexId vertex = boost::add_vertex(graph);
  graph[vertex].word = word;
  vertexByWord.emplace(word, vertex);
  return vertex;
}

WordEdgeId WordCounter::edgeFor(WordVertexId source, WordVertexId target) {
  // add_edge hands back the existing edge of a pair that has one.
  return boost::add_edge(source, target, graph).first;
}

void WordCounter::count(std::istream& text, const TesselConfig& config) {
  if (!hasValidLinkage(config)) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("Invalid configuration."));
  }
  readBOM(text);

  LinkWeights weights(config);
  LinkWindow window(config.linkSteps);
  const bool preserveOrder = config.preserveOrder;
  // Pairs from earlier calls continue from their weight so far, so every
  // weight is summed link by link in text order, as if added to the edge.
  const bool hadEdges = boost::num_edges(graph) > 0;
  PairTable pairs;

  auto addLink = [&](WordVertexId source, WordVertexId target, double weight) {
    if (!PairTable::fits(source, target)) {
      graph[edgeFor(source, target)].frequency += weight;
      return;
    }
    bool isNew = false;
    PairTable::Entry& pair = pairs.entry(source, target, isNew);
    if (isNew && hadEdges) {
      std::pair<WordEdgeId, bool> earlier = boost::edge(source, target, graph);
      if (earlier.second) {
        pair.weight = graph[earlier.first].frequency;
      }
    }
    pair.weight += weight;
  };

  auto storePairs = [&]() {
    for (const PairTable::Entry& pair : pairs.takeSorted()) {
      graph[edgeFor(PairTable::sourceOf(pair), PairTable::targetOf(pair))].frequency = pair.weight;
    }
  };

  struct Link {
    WordVertexId source;
    WordVertexId target;
    std::size_t distance;
  };
  std::vector<Link> links;  // the links of the current word, in text order
  std::string word;
  auto countWord = [&](std::string_view token) {
    if (token == SENTENCE_MARK) {
      // The mark is no word: it only ends the window.
      window.clear();
      return;
    }
    word.assign(token.data(), token.size());
    WordVertexId current = vertexFor(word);
    ++graph[current].frequency;
    window.pushFront(current);

    std::size_t reach = window.size();
    weights.extendTo(reach - 1);
    links.clear();
    for (std::size_t distance = 1; distance < reach; ++distance) {
      WordVertexId older = window.at(distance);
      if (older == current) {
        continue;
      }
      Link link = {older, current, distance};
      if (!preserveOrder && graph[older].word > graph[current].word) {
        std::swap(link.source, link.target);
      }
      if (PairTable::fits(link.source, link.target)) {
        pairs.prefetch(link.source, link.target);
      }
      links.push_back(link);
    }
    for (const Link& link : links) {
      addLink(link.source, link.target, weights.at(link.distance));
    }
  };

  try {
    forEachWord(text, countWord);
  } catch (...) {
    // What was read stays counted, pairs included.
    storePairs();
    throw;
  }
  storePairs();
}
