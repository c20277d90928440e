#include "tessel/engine/WordCounter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <boost/throw_exception.hpp>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"
#include "log/Log.h"
#include "platform/PageRelease.h"
#include "platform/Processors.h"
#include "platform/StopSignals.h"
#include "platform/ThreadStart.h"
#include "tessel/engine/BatchHandOff.h"
#include "tessel/engine/PairMerge.h"
#include "utils/ByteClass.h"
#include "utils/SentenceMark.h"
#include "utils/StreamFunc.h"

namespace {

// Words handed to the linkers at a time, and linked together: their
// vertices are known ahead, so the pair slots a few words on can be loaded
// while this word is linked.
const std::size_t kBatchWords = 4096;
// How many words ahead the pair slots are requested.
const std::size_t kPrefetchAhead = 8;
// Stands for the sentence mark in a batch: it ends every window.
const WordVertexId kNoWord = ~static_cast<WordVertexId>(0);

// 2^64 divided by the golden ratio: multiplying by it spreads every bit of a
// word's bytes over the hash.
const std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Vertex numbers take 32 bits of a pair key: one number short of that is
// the most words a network holds.
const std::size_t kMostWords = 0xFFFFFFFFu;

std::uint64_t keyOf(WordVertexId source, WordVertexId target) {
  return pairKey(static_cast<std::uint32_t>(source), static_cast<std::uint32_t>(target));
}

WordVertexId sourceOf(std::uint64_t key) { return pairSource(key); }
WordVertexId targetOf(std::uint64_t key) { return pairTarget(key); }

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

// The bytes read from the text at a time.
const std::size_t kReadBlock = 1 << 16;

// Calls onWord with every run of non-whitespace bytes of the stream, in
// order, reading it in large blocks into `block`. Whitespace is the C
// locale's, whatever locale the stream carries.
template <class OnWord>
void forEachWord(std::istream& in, std::vector<char>& block, OnWord&& onWord) {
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
  graphCurrent = false;
  useSettings(config);
  reopenPairs();
  countWords(text);
}

// The linker threads read the settings as they link: they change only once
// every link of the old ones is in.
void WordCounter::useSettings(const TesselConfig& config) {
  const std::size_t steps = static_cast<std::size_t>(config.linkSteps);
  if (steps == linkSteps && config.strength == strength && config.preserveOrder == preserveOrder) return;
  settle();
  linkSteps = steps;
  strength = config.strength;
  preserveOrder = config.preserveOrder;
}

// Every token of the text as its vertex, counted, or kNoWord for a
// sentence mark, which is no word: it only ends the window.
template <class Take>
void WordCounter::readVertices(std::istream& text, Take&& take) {
  if (readBlock.empty()) readBlock.resize(kReadBlock);
  forEachWord(text, readBlock, [&](std::string_view token) {
    if (token == SENTENCE_MARK) {
      take(kNoWord);
      return;
    }
    const WordVertexId vertex = vertexFor(token);
    ++network.vertices[vertex].frequency;
    take(vertex);
  });
}

// What a linker keeps as it goes: the vertices of the words read (kNoWord
// for a sentence mark), of which those before `linked` have had their links
// counted and stay only as far back as the windows of the next words reach;
// the weights by distance; and the link settings and the words of its
// counter, which stay as they are while it links.
class WordCounter::Linker {
 public:
  explicit Linker(const WordCounter& counter)
      : steps(counter.linkSteps),
        ordered(counter.preserveOrder),
        vertices(counter.network.vertices),
        weights(counter.strength, static_cast<int>(counter.linkSteps)) {}

  // Adds a batch to the words whose windows are still open and links them,
  // adding the links of `parts` to their parts.
  template <class Parts>
  void link(const std::vector<WordVertexId>& batch, Parts parts) {
    words.insert(words.end(), batch.begin(), batch.end());
    linkBatch(parts);
  }

 private:
  // The parts come by value, to be held in registers.
  template <class Parts>
  void linkBatch(Parts parts);

  const std::size_t steps;
  const bool ordered;
  const std::vector<WordVertex>& vertices;
  std::vector<WordVertexId> words;
  std::size_t linked = 0;
  LinkWeights weights;
};

// A linker thread's part: the links of the other part are the other
// thread's.
class WordCounter::OnePart {
 public:
  OnePart(PairPart& part, unsigned index) : part(&part), index(index) {}
  // The part a link of this mix is added to here, if any.
  PairPart* of(std::uint64_t mix) const { return PairPart::partOf(mix) == index ? part : nullptr; }

 private:
  PairPart* part;
  unsigned index;
};

// Every part, on the one thread that links.
class WordCounter::AllParts {
 public:
  explicit AllParts(PairPart (&parts)[kParts]) : parts(parts) {}
  PairPart* of(std::uint64_t mix) const { return &parts[PairPart::partOf(mix)]; }

 private:
  PairPart* parts;
};

// The linkers of a large text: one thread per part of the pairs, each fed
// every batch, in order, and adding the links of its part, which no other
// thread touches while they run.
class WordCounter::Linkers {
 public:
  explicit Linkers(WordCounter& counter) {
    try {
      // A stop from outside is the counting thread's to take: it writes the outputs.
      const platform::StopSignalsBlocked blocked;
      for (unsigned part = 0; part < kParts; ++part) {
        platform::startThread(threads, [this, &counter, part] {
          try {
            Linker linker(counter);
            const OnePart mine(counter.parts[part], part);
            std::vector<WordVertexId> batch;
            while (handOffs[part].receive(batch)) linker.link(batch, mine);
          } catch (...) {
            errors[part] = std::current_exception();
            handOffs[part].abandon();
          }
        });
      }
    } catch (...) {
      stop();
      throw;
    }
  }

  ~Linkers() { stop(); }

  // Hands the batch to every linker and leaves it empty. The other linkers
  // get copies, made in batches their hand-offs give back, so that a long
  // run allocates none.
  void hand(std::vector<WordVertexId>& batch) {
    for (unsigned part = 0; part + 1 < kParts; ++part) {
      copies[part].assign(batch.begin(), batch.end());
      handOffs[part].hand(copies[part]);
    }
    handOffs[kParts - 1].hand(batch);
  }

  // Waits for the linkers to link every batch; throws the first error one met.
  void finish() {
    stop();
    for (const std::exception_ptr& error : errors) {
      if (error) std::rethrow_exception(error);
    }
  }

 private:
  void stop() {
    for (BatchHandOff<WordVertexId>& handOff : handOffs) handOff.close();
    for (std::thread& thread : threads) thread.join();
    threads.clear();
  }

  BatchHandOff<WordVertexId> handOffs[kParts];
  std::vector<WordVertexId> copies[kParts - 1];
  std::exception_ptr errors[kParts];
  std::vector<std::thread> threads;
};

// Defined where Linkers is complete. The linker threads stop before the
// tables they add to go, as `linkers` is declared after them.
WordCounter::~WordCounter() {}

// Reading the words and linking them take about as long, and the links of a
// large text spend most of their time waiting for memory. With the pair
// order fixed by the text, linking needs only vertex numbers: once a text
// proves longer than a batch, this thread reads and the linkers link each
// batch while the next is read. Every link is still added in text order: the
// batches reach each linker in order, and a pair's part table is touched by
// its linker alone. Without the pair order, and for short texts, this thread
// links as well. The batches run on from one call to the next, so the
// parts of a text count together as the whole text would.
void WordCounter::countWords(std::istream& text) {
  // The batch is filled here rather than in `pending`: a member written with
  // every word shares its cache line with the pair tables that the linkers
  // read with every link, which slowed reading and linking alike by half.
  std::vector<WordVertexId> batch;
  batch.swap(pending);
  batch.push_back(kNoWord);
  bool linking = false;
  try {
    readVertices(text, [this, &batch, &linking](WordVertexId vertex) {
      batch.push_back(vertex);
      if (batch.size() >= kBatchWords) {
        linking = true;
        linkPending(batch);
        linking = false;
      }
    });
  } catch (...) {
    if (linking) {
      // Linking failed (a spill that the disk refused): part of the batch
      // may be in the tables, so it is never linked again, and what was
      // read is not all counted. The counter is of no more use.
      linker.reset();
      throw;
    }
    // Reading failed: what was read stays counted, pairs included.
    pending.swap(batch);
    settle();
    throw;
  }
  pending.swap(batch);
}

// A full batch goes to the linkers, which leave an empty one in its place;
// the first one decides whether there are to be any.
void WordCounter::linkPending(std::vector<WordVertexId>& batch) {
  if (!threadsTried) {
    threadsTried = true;
    // Linker threads pay only where another processor can run them.
    if (preserveOrder && platform::usableProcessors() >= 2) {
      try {
        linkers.reset(new Linkers(*this));
      } catch (const std::system_error&) {
        // No threads to be had: this one links.
      }
    }
  }
  if (linkers) {
    linkers->hand(batch);
  } else {
    linkHere(batch);
  }
}

void WordCounter::linkHere(std::vector<WordVertexId>& batch) {
  if (!linker) linker.reset(new Linker(*this));
  linker->link(batch, AllParts(parts));
  batch.clear();
}

// Links what is still pending, on the linkers when they run (the last
// batch of a text too short for them is linked here), waits for them to
// end, and throws the first error one met. Counting then starts afresh.
void WordCounter::settle() {
  std::unique_ptr<Linkers> running = std::move(linkers);
  threadsTried = false;
  if (!pending.empty()) {
    if (running) {
      running->hand(pending);
    } else {
      linkHere(pending);
    }
  }
  pending.clear();
  linker.reset();
  if (running) running->finish();
}

void WordCounter::finishCounting() {
  settle();
  storePairs();
}

const std::vector<WordVertex>& WordCounter::words() {
  finishCounting();
  return network.vertices;
}

void WordCounter::passPairs(PairSink& sink) {
  finishCounting();
  if (merge) {
    passMerged(sink);
  } else {
    NetworkPairs::passPairsOf(network, sink);
  }
}

const WordNetwork& WordCounter::getNetwork() {
  finishCounting();
  if (merge && !pairsMerged) {
    // The merged pairs come in order: each source's row follows the last.
    struct Fill : PairSink {
      WordNetwork& network;
      explicit Fill(WordNetwork& network) : network(network) {}
      void take(std::uint32_t source, std::uint32_t target, double weight) override {
        ++network.firstPair[source + 1];
        network.targets.push_back(target);
        network.weights.push_back(weight);
      }
    } fill(network);
    network.firstPair.assign(network.vertexCount() + 1, 0);
    network.targets.clear();
    network.weights.clear();
    passMerged(fill);
    for (std::size_t vertex = 0; vertex < network.vertexCount(); ++vertex) {
      network.firstPair[vertex + 1] += network.firstPair[vertex];
    }
    pairsMerged = true;
  }
  return network;
}

// Pairs counted before the network was asked for continue from their
// weight so far, so every weight is summed link by link in text order.
void WordCounter::reopenPairs() {
  if (!pairsStored) return;
  // Merged pairs are only those the writer keeps: they cannot be counted on.
  CORVANE_ASSERT(!merge);
  pairsStored = false;
  for (PairPart& part : parts) part.clear();
  for (std::size_t source = 0; source < network.vertexCount(); ++source) {
    for (std::size_t pair = network.firstPair[source]; pair < network.firstPair[source + 1]; ++pair) {
      const std::uint64_t key = keyOf(source, network.targets[pair]);
      const std::uint64_t mix = PairPart::mixOf(key);
      parts[PairPart::partOf(mix)].reinsert(key, mix, network.weights[pair]);
    }
  }
}

// Links every new word to the older words of its window, nearest first,
// adding the links of `parts`; then keeps only what the next words' windows
// reach. The pair slots of the words a few positions ahead are requested
// while a word is linked, so that their memory accesses overlap.
template <class Parts>
void WordCounter::Linker::linkBatch(Parts parts) {
  const std::size_t steps = this->steps;
  const bool ordered = this->ordered;
  // The words are read only without the pair order, where the counting
  // thread links, and adds no word while it does; the linker threads, which
  // link beside the reading, never touch them.
  const WordVertex* const vertex = ordered ? nullptr : vertices.data();
  const WordVertexId* const batch = words.data();
  const std::size_t end = words.size();
  const std::size_t linked = this->linked;
  auto windowStart = [steps](std::size_t position) { return position > steps ? position - steps : 0; };
  auto prefetch = [&](std::uint64_t key) {
    const std::uint64_t mix = PairPart::mixOf(key);
    if (const PairPart* part = parts.of(mix)) part->prefetch(mix);
  };
  auto prefetchLinks = [&](std::size_t position) {
    const WordVertexId current = batch[position];
    if (current == kNoWord) return;
    for (std::size_t older = position, stop = windowStart(position); older > stop;) {
      const WordVertexId source = batch[--older];
      if (source == kNoWord) break;
      prefetch(keyOf(source, current));
      if (!ordered) prefetch(keyOf(current, source));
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
      if (!ordered && vertex[source].word > vertex[target].word) std::swap(source, target);
      const std::uint64_t key = keyOf(source, target);
      const std::uint64_t mix = PairPart::mixOf(key);
      if (PairPart* part = parts.of(mix)) part->add(key, mix, weights.at(position - older));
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
  this->linked = words.size();
}

// Hands the pairs to the network, ordered by source, then target: a first
// walk over the tables counts the pairs of every source, a second puts each
// pair into its source's row, and each row is then sorted by target. That
// is two passes over the tables and short sorts, not one sort of every pair.
void WordCounter::storePairs() {
  if (pairsStored) return;
  pairsStored = true;
  if (spilled()) {
    prepareMerge();
    return;
  }
  std::vector<std::size_t>& firstPair = network.firstPair;
  firstPair.assign(network.vertexCount() + 1, 0);
  for (const PairPart& part : parts) {
    part.forEachTaken([&](const PairCount& slot) { ++firstPair[sourceOf(slot.key) + 1]; });
  }
  for (std::size_t vertex = 0; vertex < network.vertexCount(); ++vertex) firstPair[vertex + 1] += firstPair[vertex];

  const std::size_t count = firstPair.back();
  std::vector<std::uint32_t>().swap(network.targets);
  std::vector<double>().swap(network.weights);
  network.targets.reserve(count);
  network.weights.reserve(count);
  platform::adviseHugePages(network.targets.data(), count * sizeof(std::uint32_t));
  platform::adviseHugePages(network.weights.data(), count * sizeof(double));
  network.targets.resize(count);
  network.weights.resize(count);
  {
    std::vector<std::size_t> next(firstPair.begin(), firstPair.end() - 1);
    for (PairPart& part : parts) {
      part.forEachTaken([&](const PairCount& slot) {
        const std::size_t at = next[sourceOf(slot.key)]++;
        network.targets[at] = static_cast<std::uint32_t>(targetOf(slot.key));
        network.weights[at] = slot.weight;
      });
      part.clear();
    }
  }

  std::vector<std::pair<std::uint32_t, double>> row;
  for (std::size_t vertex = 0; vertex < network.vertexCount(); ++vertex) {
    const std::size_t begin = firstPair[vertex];
    const std::size_t end = firstPair[vertex + 1];
    if (end - begin < 2) continue;
    row.clear();
    for (std::size_t i = begin; i < end; ++i) row.emplace_back(network.targets[i], network.weights[i]);
    // Targets are unique within a row, so the weights never decide.
    std::sort(row.begin(), row.end(), [](const std::pair<std::uint32_t, double>& a,
                                         const std::pair<std::uint32_t, double>& b) { return a.first < b.first; });
    for (std::size_t i = begin; i < end; ++i) {
      network.targets[i] = row[i - begin].first;
      network.weights[i] = row[i - begin].second;
    }
  }
}

void WordCounter::limitPairMemory(const PairBudget& limit, const FrequencyMinimums& minimums) {
  budget = limit;
  keep = minimums;
  // A table of n slots holds 3n / 4 pairs; growing to n, it holds the old
  // n / 2 slots as well for a moment. Each part has its share of what the
  // budget leaves beside the spills' write blocks, and no table is smaller
  // than a new one.
  const std::size_t share = budget.tableBytes() / kParts;
  std::size_t slots = 1024;
  while (slots < (std::size_t(1) << 40) && slots * 2 * sizeof(PairCount) * 3 / 2 <= share) slots *= 2;
  const std::size_t spillAt =
      budget.bytes == PairBudget::unbounded().bytes ? ~static_cast<std::size_t>(0) : slots * 3 / 4;
  for (PairPart& part : parts) part.limit(spillAt, budget.folder, budget.writeBlockBytes());
}

bool WordCounter::spilled() const {
  for (const PairPart& part : parts) {
    if (part.runFile() != nullptr) return true;
  }
  return false;
}

// The tables' last pairs join the runs, and the tables' memory goes to the
// merge's read buffers.
void WordCounter::prepareMerge() {
  std::vector<PairRuns*> runFiles;
  for (PairPart& part : parts) {
    if (part.count() > 0) part.spill();
    part.clear();
    if (part.runFile() != nullptr) runFiles.push_back(part.runFile());
  }
  LinkWeights weights(strength, static_cast<int>(linkSteps));
  exactBelow = weights.exactSumsBelow(linkSteps);
  merge.reset(new PairMerge(runFiles, network.vertexCount(), budget.mergeBytes()));
}

// Every pass merges the same sums; the first says when some may be inexact.
void WordCounter::passMerged(PairSink& sink) {
  const std::size_t inexact = merge->mergeTo(sink, keep, network.vertices, exactBelow);
  if (inexactReported) return;
  inexactReported = true;
  if (inexact > 0) {
    CORVANE_LOG(LOG_WARNING, "The weights of " << inexact << " pairs were summed from several run files beyond "
                                               << exactBelow
                                               << ", where their last digits may differ from a run without a memory budget.");
  }
}

WordVertexId WordCounter::vertexFor(std::string_view word) {
  const std::uint64_t hash = hashWord(word);
  const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::size_t>(word.size(), 0xFFFFFFFFu));
  const auto place = wordIndex.find(hash, [&](const WordSlot& slot) {
    if (slot.hash != hash || slot.length != length) return false;
    if (word.size() <= kShortWord) return std::memcmp(slot.text, word.data(), word.size()) == 0;
    return network.vertices[static_cast<WordVertexId>(slot.vertexPlusOne - 1)].word == word;
  });
  const WordSlot& found = wordIndex.at(place);
  if (!WordSlotPolicy::isFree(found)) return static_cast<WordVertexId>(found.vertexPlusOne - 1);
  if (network.vertexCount() >= kMostWords) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("Too many distinct words."));
  }
  const WordVertexId vertex = network.vertexCount();
  network.vertices.emplace_back();
  network.vertices.back().word.assign(word.data(), word.size());
  network.firstPair.push_back(network.firstPair.back());
  WordSlot slot{hash, static_cast<std::uint32_t>(vertex + 1), length, {}};
  if (word.size() <= kShortWord) std::memcpy(slot.text, word.data(), word.size());
  wordIndex.insert(place, slot);
  return vertex;
}

const WordGraph& WordCounter::getGraph() {
  if (graphCurrent) return graph;
  getNetwork();
  graph = WordGraph();
  for (const WordVertex& vertex : network.vertices) boost::add_vertex(vertex, graph);
  for (std::size_t source = 0; source < network.vertexCount(); ++source) {
    for (std::size_t pair = network.firstPair[source]; pair < network.firstPair[source + 1]; ++pair) {
      boost::add_edge(source, network.targets[pair], WordEdge{network.weights[pair]}, graph);
    }
  }
  graphCurrent = true;
  return graph;
}
