#include "tessel/engine/WordCounter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  typedef std::vector<Entry> Entries;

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
    __builtin_prefetch(&entries[slotOf(keyOf(source, target))], 1);
  }

  // The entry of the pair, added with weight 0 when it is new.
  Entry& entry(WordVertexId source, WordVertexId target) {
    const std::uint64_t key = keyOf(source, target);
    std::size_t index = find(key);
    if (entries[index].key == kEmpty) {
      if ((used + 1) * 2 > entries.size()) {
        grow();
        index = find(key);
      }
      entries[index] = Entry{key, 0.0};
      ++used;
    }
    return entries[index];
  }

  // Makes room for `count` pairs at once, so loading them grows nothing.
  void reserve(std::size_t count) {
    std::size_t size = entries.size();
    unsigned newShift = shift;
    while (count * 2 > size) {
      size *= 2;
      --newShift;
    }
    if (size != entries.size()) {
      Entries old(size, Entry{kEmpty, 0.0});
      old.swap(entries);
      shift = newShift;
      rehash(old);
    }
  }

  // Takes the pair out of the table and gives back its weight; the pair
  // must be in the table. Its slot stays taken, so that the pairs after it
  // are still found, but by a key that no pair has.
  double take(WordVertexId source, WordVertexId target) {
    Entry& found = entries[find(keyOf(source, target))];
    found.key = kTaken;
    return found.weight;
  }

  // Empties the table into the list of its pairs, ordered by source number,
  // then target number. The list holds no more memory than its pairs need:
  // the table's free half is given back before the graph takes its edges.
  Entries takeSorted() {
    Entries pairs;
    pairs.swap(entries);
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [](const Entry& entry) { return entry.key == kEmpty || entry.key == kTaken; }),
                pairs.end());
    pairs.shrink_to_fit();
    std::sort(pairs.begin(), pairs.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    entries.assign(kInitialSize, Entry{kEmpty, 0.0});
    used = 0;
    shift = kInitialShift;
    return pairs;
  }

 private:
  // No pair runs from a vertex to itself, so these keys are never a pair's.
  static const std::uint64_t kEmpty = ~static_cast<std::uint64_t>(0);
  static const std::uint64_t kTaken = 0;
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
    Entries old(entries.size() * 2, Entry{kEmpty, 0.0});
    old.swap(entries);
    --shift;
    rehash(old);
  }

  void rehash(const Entries& old) {
    for (const Entry& entry : old) {
      if (entry.key != kEmpty) {
        entries[find(entry.key)] = entry;
      }
    }
  }

  Entries entries;  // a power of two in size, at most half full
  std::size_t used = 0;
  unsigned shift = kInitialShift;  // 64 - log2 of the size
};

// A 64-bit hash of a word's bytes, eight at a time: words are short, so a
// multiply per eight bytes and a final mix are all it takes.
std::uint64_t hashWord(std::string_view word) {
  const std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = static_cast<std::uint64_t>(word.size()) * kMultiplier;
  const char* data = word.data();
  std::size_t left = word.size();
  while (left >= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, data, 8);
    hash = (hash ^ chunk) * kMultiplier;
    hash ^= hash >> 32;
    data += 8;
    left -= 8;
  }
  if (left > 0) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, data, left);
    hash = (hash ^ chunk) * kMultiplier;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  hash ^= hash >> 32;
  return hash;
}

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

namespace {

const std::size_t kInitialWordIndexSize = 1024;
const unsigned kInitialWordShift = 64 - 10;

// Words whose links are counted together: their vertices are known ahead,
// so the pair slots a few words on can be loaded while this word is counted.
const std::size_t kBatchWords = 4096;
// How many words ahead the pair slots are requested.
const std::size_t kPrefetchAhead = 8;
// Stands for the sentence mark in a batch: it ends every window.
const WordVertexId kNoWord = ~static_cast<WordVertexId>(0);

}  // namespace

WordCounter::WordCounter()
    : wordIndex(kInitialWordIndexSize, WordSlot{0, 0}), wordShift(kInitialWordShift) {}

WordVertexId WordCounter::vertexFor(std::string_view word) {
  const std::uint64_t hash = hashWord(word);
  const std::uint32_t check = static_cast<std::uint32_t>(hash);
  const std::size_t mask = wordIndex.size() - 1;
  std::size_t index = static_cast<std::size_t>(hash >> wordShift);
  for (;;) {
    const WordSlot& slot = wordIndex[index];
    if (slot.vertexPlusOne == 0) {
      break;
    }
    if (slot.hash == check) {
      WordVertexId vertex = static_cast<WordVertexId>(slot.vertexPlusOne - 1);
      if (graph[vertex].word == word) {
        return vertex;
      }
    }
    index = (index + 1) & mask;
  }
  WordVertexId vertex = boost::add_vertex(graph);
  graph[vertex].word.assign(word.data(), word.size());
  wordIndex[index] = WordSlot{static_cast<std::uint64_t>(vertex) + 1, check};
  if (static_cast<std::size_t>(boost::num_vertices(graph)) * 2 > wordIndex.size()) {
    growWordIndex();
  }
  return vertex;
}

void WordCounter::growWordIndex() {
  std::vector<WordSlot> old(wordIndex.size() * 2, WordSlot{0, 0});
  old.swap(wordIndex);
  --wordShift;
  const std::size_t mask = wordIndex.size() - 1;
  for (const WordSlot& slot : old) {
    if (slot.vertexPlusOne == 0) {
      continue;
    }
    const WordVertexId vertex = static_cast<WordVertexId>(slot.vertexPlusOne - 1);
    std::size_t index = static_cast<std::size_t>(hashWord(graph[vertex].word) >> wordShift);
    while (wordIndex[index].vertexPlusOne != 0) {
      index = (index + 1) & mask;
    }
    wordIndex[index] = slot;
  }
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
  const std::size_t linkSteps = static_cast<std::size_t>(config.linkSteps);
  const bool preserveOrder = config.preserveOrder;
  // Pairs from earlier calls continue from their weight so far, so every
  // weight is summed link by link in text order, as if added to the edge.
  // Their weights are loaded in one walk over the edges, not looked up pair
  // by pair, and written back the same way.
  PairTable pairs;
  const bool hadEdges = boost::num_edges(graph) > 0;
  if (hadEdges) {
    pairs.reserve(static_cast<std::size_t>(boost::num_edges(graph)));
    corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
      const WordVertexId source = boost::source(edge, graph);
      const WordVertexId target = boost::target(edge, graph);
      // An edge that no key can hold is summed in the graph itself.
      if (PairTable::fits(source, target)) {
        pairs.entry(source, target).weight = graph[edge].frequency;
      }
    });
  }

  auto addLink = [&](WordVertexId source, WordVertexId target, double weight) {
    if (!PairTable::fits(source, target)) {
      graph[edgeFor(source, target)].frequency += weight;
      return;
    }
    pairs.entry(source, target).weight += weight;
  };

  // Hands the pairs to the graph: first the weights of the edges it has,
  // then the new pairs from the last to the first, giving back the list's
  // memory as it empties, so list and edges never both peak.
  auto storePairs = [&]() {
    if (hadEdges) {
      corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
        const WordVertexId source = boost::source(edge, graph);
        const WordVertexId target = boost::target(edge, graph);
        if (PairTable::fits(source, target)) {
          graph[edge].frequency = pairs.take(source, target);
        }
      });
    }
    PairTable::Entries sorted = pairs.takeSorted();
    while (!sorted.empty()) {
      const PairTable::Entry& pair = sorted.back();
      graph[edgeFor(PairTable::sourceOf(pair), PairTable::targetOf(pair))].frequency = pair.weight;
      sorted.pop_back();
      if (sorted.size() < sorted.capacity() / 2 && sorted.capacity() > 4096) {
        sorted.shrink_to_fit();
      }
    }
  };

  // The vertices of the words read, kNoWord for a sentence mark. Words
  // before `first` were counted already and are kept only as far back as a
  // window of the next words reaches.
  std::vector<WordVertexId> words;
  words.reserve(kBatchWords + std::min<std::size_t>(linkSteps, kBatchWords));
  std::size_t first = 0;

  // The oldest position the window of the word at `position` reaches.
  auto windowStart = [&](std::size_t position) {
    return position > linkSteps ? position - linkSteps : 0;
  };

  auto prefetchLinks = [&](std::size_t position) {
    const WordVertexId current = words[position];
    if (current == kNoWord) {
      return;
    }
    const std::size_t stop = windowStart(position);
    for (std::size_t older = position; older > stop;) {
      const WordVertexId source = words[--older];
      if (source == kNoWord) {
        break;
      }
      if (PairTable::fits(source, current)) {
        pairs.prefetch(source, current);
        if (!preserveOrder) {
          pairs.prefetch(current, source);
        }
      }
    }
  };

  auto countLinks = [&]() {
    const std::size_t end = words.size();
    for (std::size_t position = first; position < end && position < first + kPrefetchAhead; ++position) {
      prefetchLinks(position);
    }
    for (std::size_t position = first; position < end; ++position) {
      if (position + kPrefetchAhead < end) {
        prefetchLinks(position + kPrefetchAhead);
      }
      const WordVertexId current = words[position];
      if (current == kNoWord) {
        continue;
      }
      const std::size_t stop = windowStart(position);
      weights.extendTo(position - stop);
      for (std::size_t older = position; older > stop;) {
        WordVertexId source = words[--older];
        if (source == kNoWord) {
          break;
        }
        if (source == current) {
          continue;
        }
        WordVertexId target = current;
        if (!preserveOrder && graph[source].word > graph[target].word) {
          std::swap(source, target);
        }
        addLink(source, target, weights.at(position - older));
      }
    }
    // Keep what the next words' windows can reach: at most linkSteps words,
    // and nothing before the last sentence mark.
    std::size_t keep = windowStart(end);
    for (std::size_t position = end; position > keep; --position) {
      if (words[position - 1] == kNoWord) {
        keep = position;
        break;
      }
    }
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(keep));
    first = words.size();
  };

  auto countWord = [&](std::string_view token) {
    if (token == SENTENCE_MARK) {
      // The mark is no word: it only ends the window.
      words.push_back(kNoWord);
    } else {
      WordVertexId current = vertexFor(token);
      ++graph[current].frequency;
      words.push_back(current);
    }
    if (words.size() - first >= kBatchWords) {
      countLinks();
    }
  };

  try {
    forEachWord(text, countWord);
  } catch (...) {
    // What was read stays counted, pairs included.
    countLinks();
    storePairs();
    throw;
  }
  countLinks();
  storePairs();
}
