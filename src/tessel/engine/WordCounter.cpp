#include "tessel/engine/WordCounter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <boost/throw_exception.hpp>

#include "exceptions/ExceptionBase.h"
#include "utils/ByteClass.h"
#include "utils/SentenceMark.h"
#include "utils/StreamFunc.h"

namespace {

// Words whose links are counted together: their vertices are known ahead,
// so the pair slots a few words on can be loaded while this word is counted.
const std::size_t kBatchWords = 4096;
// How many words ahead the pair slots are requested.
const std::size_t kPrefetchAhead = 8;
// Stands for the sentence mark in a batch: it ends every window.
const WordVertexId kNoWord = ~static_cast<WordVertexId>(0);

// 2^64 divided by the golden ratio: multiplying by it spreads every bit of a
// word's bytes over the hash.
const std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Whether both vertex numbers fit a pair key; beyond that the graph sums.
bool fitsKey(WordVertexId source, WordVertexId target) {
  return ((static_cast<std::uint64_t>(source) | static_cast<std::uint64_t>(target)) >> 32) == 0;
}

std::uint64_t keyOf(WordVertexId source, WordVertexId target) {
  return (static_cast<std::uint64_t>(source) << 32) | static_cast<std::uint64_t>(target);
}

WordVertexId sourceOf(std::uint64_t key) { return static_cast<WordVertexId>(key >> 32); }
WordVertexId targetOf(std::uint64_t key) { return static_cast<WordVertexId>(key & 0xFFFFFFFFu); }

// A 64-bit hash of a word's bytes, eight at a time: words are short, so a
// multiply per eight bytes and a final mix are all it takes.
std::uint64_t hashWord(std::string_view word) {
  std::uint64_t hash = static_cast<std::uint64_t>(word.size()) * kGolden;
  const char* data = word.data();
  std::size_t left = word.size();
  while (left >= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, data, 8);
    hash = (hash ^ chunk) * kGolden;
    hash ^= hash >> 32;
    data += 8;
    left -= 8;
  }
  if (left > 0) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, data, left);
    hash = (hash ^ chunk) * kGolden;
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

WordCounter::WordCounter() {}

void WordCounter::count(std::istream& text, const TesselConfig& config) {
  if (!hasValidLinkage(config)) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("Invalid configuration."));
  }
  readBOM(text);
  LinkWeights weights(config.strength, config.linkSteps);
  linkSteps = static_cast<std::size_t>(config.linkSteps);
  preserveOrder = config.preserveOrder;
  words.clear();
  words.reserve(kBatchWords + std::min<std::size_t>(linkSteps, kBatchWords));
  linked = 0;
  startPairs();
  try {
    forEachWord(text, [&](std::string_view token) { addToken(token, weights); });
  } catch (...) {
    // What was read stays counted, pairs included.
    linkBatch(weights);
    storePairs();
    throw;
  }
  linkBatch(weights);
  storePairs();
}

// The slot of the pair with this key, or the free one where it goes.
std::size_t WordCounter::pairSlotOf(std::uint64_t key) const {
  return pairs.find(PairSlotPolicy::hashOfKey(key), [key](const PairSlot& slot) { return slot.key == key; });
}

// Adds the weight to the pair's slot, which it takes when it is new.
void WordCounter::addPairWeight(std::uint64_t key, double weight) {
  const std::size_t index = pairSlotOf(key);
  PairSlot& slot = pairs.at(index);
  if (PairSlotPolicy::isFree(slot)) {
    pairs.insert(index, PairSlot{key, weight});
  } else {
    slot.weight += weight;
  }
}

// Pairs from earlier calls continue from their weight so far, so every
// weight is summed link by link in text order, as if added to the edge.
// Their weights are loaded in one walk over the edges, not looked up pair by
// pair, and written back the same way.
void WordCounter::startPairs() {
  pairs.release();
  hadEdges = boost::num_edges(graph) > 0;
  if (!hadEdges) return;
  pairs.reserve(static_cast<std::size_t>(boost::num_edges(graph)));
  corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
    const WordVertexId source = boost::source(edge, graph);
    const WordVertexId target = boost::target(edge, graph);
    // An edge that no key can hold is summed in the graph itself.
    if (fitsKey(source, target)) addPairWeight(keyOf(source, target), graph[edge].frequency);
  });
}

void WordCounter::addToken(std::string_view token, LinkWeights& weights) {
  if (token == SENTENCE_MARK) {
    // The mark is no word: it only ends the window.
    words.push_back(kNoWord);
  } else {
    const WordVertexId current = vertexFor(token);
    ++graph[current].frequency;
    words.push_back(current);
  }
  if (words.size() - linked >= kBatchWords) linkBatch(weights);
}

// Beyond four billion words the graph itself sums the pair: add_edge hands
// back the existing edge of a pair that has one.
void WordCounter::addLinkToGraph(WordVertexId source, WordVertexId target, double weight) {
  graph[boost::add_edge(source, target, graph).first].frequency += weight;
}

// Links every word of the batch to the older words of its window, nearest
// first, then keeps of the batch only what the next words' windows reach.
// The pair slots of the words a few positions ahead are requested while a
// word is linked, so that their memory accesses overlap.
void WordCounter::linkBatch(LinkWeights& weights) {
  const std::size_t steps = linkSteps;
  const bool ordered = preserveOrder;
  const WordVertexId* const batch = words.data();
  const std::size_t end = words.size();
  auto windowStart = [steps](std::size_t position) { return position > steps ? position - steps : 0; };
  auto prefetchLinks = [&](std::size_t position) {
    const WordVertexId current = batch[position];
    if (current == kNoWord) return;
    for (std::size_t older = position, stop = windowStart(position); older > stop;) {
      const WordVertexId source = batch[--older];
      if (source == kNoWord) break;
      if (!fitsKey(source, current)) continue;
      pairs.prefetch(PairSlotPolicy::hashOfKey(keyOf(source, current)));
      if (!ordered) pairs.prefetch(PairSlotPolicy::hashOfKey(keyOf(current, source)));
    }
  };

  for (std::size_t position = linked; position < end && position < linked + kPrefetchAhead; ++position) {
    prefetchLinks(position);
  }
  for (std::size_t position = linked; position < end; ++position) {
    if (position + kPrefetchAhead < end) prefetchLinks(position + kPrefetchAhead);
    const WordVertexId current = batch[position];
    if (current == kNoWord) continue;
    const std::size_t stop = windowStart(position);
    weights.extendTo(position - stop);
    for (std::size_t older = position; older > stop;) {
      WordVertexId source = batch[--older];
      if (source == kNoWord) break;
      if (source == current) continue;
      WordVertexId target = current;
      if (!ordered && graph[source].word > graph[target].word) std::swap(source, target);
      const double weight = weights.at(position - older);
      if (fitsKey(source, target)) {
        addPairWeight(keyOf(source, target), weight);
      } else {
        addLinkToGraph(source, target, weight);
      }
    }
  }
  // Nothing before the last sentence mark, and at most linkSteps words.
  std::size_t keep = windowStart(end);
  for (std::size_t position = end; position > keep; --position) {
    if (batch[position - 1] == kNoWord) {
      keep = position;
      break;
    }
  }
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(keep));
  linked = words.size();
}

// Hands the pairs to the graph: first the weights of the edges it has, then
// the new pairs from the last to the first, giving back the list's memory as
// it empties, so that list and edges never both peak.
void WordCounter::storePairs() {
  if (hadEdges) {
    corvane::walkEdges(graph, [&](const WordEdgeId& edge) {
      const WordVertexId source = boost::source(edge, graph);
      const WordVertexId target = boost::target(edge, graph);
      if (!fitsKey(source, target)) return;
      const std::uint64_t key = keyOf(source, target);
      PairSlot& slot = pairs.at(pairSlotOf(key));
      graph[edge].frequency = slot.weight;
      slot.key = PairSlotPolicy::kTakenKey;
    });
  }
  std::vector<PairSlot> sorted = pairs.release();
  sorted.erase(std::remove_if(sorted.begin(), sorted.end(),
                              [](const PairSlot& slot) {
                                return slot.key == PairSlotPolicy::kFreeKey || slot.key == PairSlotPolicy::kTakenKey;
                              }),
               sorted.end());
  // The table's free half is given back before the graph takes its edges.
  sorted.shrink_to_fit();
  std::sort(sorted.begin(), sorted.end(), [](const PairSlot& a, const PairSlot& b) { return a.key < b.key; });
  while (!sorted.empty()) {
    const PairSlot& pair = sorted.back();
    graph[boost::add_edge(sourceOf(pair.key), targetOf(pair.key), graph).first].frequency = pair.weight;
    sorted.pop_back();
    if (sorted.size() < sorted.capacity() / 2 && sorted.capacity() > 4096) sorted.shrink_to_fit();
  }
}

WordVertexId WordCounter::vertexFor(std::string_view word) {
  const std::uint64_t hash = hashWord(word);
  const std::size_t index = wordIndex.find(hash, [&](const WordSlot& slot) {
    return slot.hash == hash && graph[static_cast<WordVertexId>(slot.vertexPlusOne - 1)].word == word;
  });
  const WordSlot& found = wordIndex.at(index);
  if (!WordSlotPolicy::isFree(found)) return static_cast<WordVertexId>(found.vertexPlusOne - 1);
  const WordVertexId vertex = boost::add_vertex(graph);
  graph[vertex].word.assign(word.data(), word.size());
  wordIndex.insert(index, WordSlot{hash, static_cast<std::uint64_t>(vertex) + 1});
  return vertex;
}
