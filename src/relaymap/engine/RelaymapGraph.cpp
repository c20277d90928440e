/*
 * Builds the word network once, in the constructor, and afterwards answers lookups on it. Words
 * are read first because a pair's ids are turned into vertex numbers through the map that reading
 * the words fills. The accepted pairs are then sorted, reduced to one link per ordered pair,
 * mirrored if undirected, and packed into two flat arrays, one grouped by source and one by
 * target. Lookups of a single edge share one binary search in the source-grouped array, so they
 * depend on its order.
 */
#include "relaymap/engine/RelaymapGraph.h"

#include <algorithm>
#include <limits>

#include "exceptions/Assert.h"
#include "exceptions/IoErrors.h"
#include "relaymap/engine/CentralWordFinder.h"
#include "utils/ErrorLineLimit.h"
#include "utils/FieldReader.h"
#include "utils/StreamFunc.h"

namespace {

// Gives a record the file it came from cannot be read from its file's name
// and what the file is for.
template <class Read>
void readNamed(const std::string& name, const char* description, Read read) {
  try {
    read();
  } catch (io_error& e) {
    e << err_file_description(description);
    if (!name.empty()) e << err_filename(name);
    // Rethrows the same exception object, so the details just attached travel on and its concrete
    // type is kept.
    throw;
  }
}

}  // namespace

RelaymapGraph::RelaymapGraph(std::istream& wtg, std::istream& ptg, int mode, std::ostream& problems,
                             const InputNames& names)
    : mode(mode), words(std::make_shared<std::vector<std::string>>()) {
  readBOM(wtg);
  readBOM(ptg);
  readNamed(names.wtg, "word-tag file", [&] { readWords(wtg); });
  std::vector<PairRecord> records;
  readNamed(names.ptg, "pair-tag file", [&] { readPairs(ptg, problems, records); });
  buildEdges(records);
}

void RelaymapGraph::readWords(std::istream& wtg) {
  std::string header;
  readTextLine(wtg, header);
  corvane::FieldReader records(wtg, 2);
  int counter = 0;
  std::string text;
  while (records.nextRecord()) {
    records.field(text, "word");
    const int id = records.number<int>("ID");
    const int frequency = records.number<int>("frequency");
    // Checked only after all three fields are taken, so that a dropped record is consumed whole.
    if (id < 0 || frequency < 0) continue;
    words->push_back(text);
    frequencies.push_back(frequency);
    // The counter equals the word's position in words and frequencies and moves only for accepted
    // records: with ids 10, -1, 12 the first and third become vertices 0 and 1. A repeated word or
    // id keeps both vertices, but its map entry moves to the later one.
    wordToIndex[text] = counter;
    idToIndex[id] = counter;
    ++counter;
  }
}

void RelaymapGraph::readPairs(std::istream& ptg, std::ostream& problems, std::vector<PairRecord>& records) {
  std::string header;
  readTextLine(ptg, header);
  corvane::FieldReader fields(ptg, 2);
  // A word-tag file of another run leaves most pairs unknown: the first
  // problems are shown, the rest only counted.
  corvane::ErrorLineLimit shown;
  while (fields.nextRecord()) {
    const int id1 = fields.number<int>("first ID");
    const int id2 = fields.number<int>("second ID");
    const double frequency = fields.number<double>("frequency");
    // These are dropped without a report, even when an id is unknown. With self-links gone, no
    // link can be taken for its own reverse in buildEdges.
    if (id1 < 0 || id2 < 0 || frequency < 0 || id1 == id2) continue;
    const int u = indexOfId(id1);
    const int v = indexOfId(id2);
    if (u >= 0 && v >= 0) {
      // Keeps the weight finite, at most about 1e10, and rules out dividing by zero.
      if (frequency < 1e-10) continue;
      records.push_back(PairRecord{u, v, 1.0 / frequency, frequency});
    } else if (!shown.admit()) {
      continue;
    } else if (u >= 0) {
      problems << "Word with ID " << std::to_string(id2) << " caused problem!" << std::endl;
    } else if (v >= 0) {
      problems << "Word with ID " << std::to_string(id1) << " caused problem!" << std::endl;
    } else {
      problems << "Words with IDs " << std::to_string(id1) << " and " << std::to_string(id2) << " caused problem!"
               << std::endl;
    }
  }
  if (shown.hidden() > 0) problems << shown.closingLine() << std::endl;
}

// Turns the accepted pair records into the final links. A later record of the
// same ordered pair replaces the earlier one. In an undirected network each
// pair gets one weight both ways: the weight its higher-numbered word lists
// towards the lower one when there is such a record, otherwise the other one.
// That is where mirroring the out-links vertex by vertex, from the last vertex
// to the first, ends up.
void RelaymapGraph::buildEdges(std::vector<PairRecord>& records) {
  // Links are ordered by (source, target) throughout.
  auto before = [](const PairRecord& a, const PairRecord& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  };
  // The sort must be stable: records of the same ordered pair stay in reading order, so
  // overwriting the last link below leaves the latest one.
  std::stable_sort(records.begin(), records.end(), before);
  std::vector<PairRecord> links;
  links.reserve(records.size());
  for (const PairRecord& record : records) {
    if (!links.empty() && links.back().from == record.from && links.back().to == record.to) {
      links.back() = record;
    } else {
      links.push_back(record);
    }
  }
  records.clear();
  records.shrink_to_fit();

  auto find = [&links, &before](int from, int to) -> const PairRecord* {
    // The zeros are placeholders, since the order compares only the two vertices. The result
    // points into links and holds only while that vector is unchanged.
    auto it = std::lower_bound(links.begin(), links.end(), PairRecord{from, to, 0.0, 0.0}, before);
    return it != links.end() && it->from == from && it->to == to ? &*it : nullptr;
  };

  // Settles an undecided mode before the mirroring step tests it: one pair listed both ways is
  // enough for directed, and a network without links becomes undirected.
  if (mode == 2) {
    mode = 1;
    for (const PairRecord& link : links) {
      if (find(link.to, link.from) != nullptr) {
        mode = 0;
        break;
      }
    }
  }
  if (mode == 1) {
    std::vector<PairRecord> mirrored;
    mirrored.reserve(links.size() * 2);
    for (const PairRecord& link : links) {
      const int low = std::min(link.from, link.to);
      const int high = std::max(link.from, link.to);
      // With 2 -> 5 at frequency 4 and 5 -> 2 at frequency 10, the first is skipped and the second
      // is written both ways with weight 0.1. With 2 -> 5 alone, that one is mirrored with weight
      // 0.25.
      if (link.from == low && find(high, low) != nullptr) continue;  // the pair's other record decides
      mirrored.push_back(link);
      mirrored.push_back(PairRecord{link.to, link.from, link.weight, link.frequency});
    }
    // Mirroring breaks the order fillAdjacency relies on. No ordered pair occurs twice by now, so
    // this sort need not be stable.
    std::sort(mirrored.begin(), mirrored.end(), before);
    links.swap(mirrored);
  }
  fillAdjacency(links, vertexCount(), false, outOffsets, outLinks, &outFrequencies);
  fillAdjacency(links, vertexCount(), true, inOffsets, inLinks, nullptr);
}

// Bucket by source (out-links) or by target (in-links); the links come sorted
// by (source, target), so every bucket ends up ascending by neighbour. Where
// given, `frequencies` gets each link's listed frequency at its link's place.
void RelaymapGraph::fillAdjacency(const std::vector<PairRecord>& links, int count, bool byTarget,
                                  std::vector<int>& offsets, std::vector<Edge>& edges,
                                  std::vector<double>* frequencies) {
  offsets.assign(static_cast<std::size_t>(count) + 1, 0);
  // Each count goes one slot past its vertex, so that the running sum turns counts into start
  // positions. For three vertices and links 0 -> 1, 0 -> 2 and 2 -> 1 grouped by source, the slots
  // 0, 2, 0, 1 become 0, 2, 2, 3, which gives vertex 1 an empty range.
  for (const PairRecord& link : links) ++offsets[static_cast<std::size_t>(byTarget ? link.to : link.from) + 1];
  for (std::size_t v = 0; v < static_cast<std::size_t>(count); ++v) offsets[v + 1] += offsets[v];
  edges.resize(links.size());
  if (frequencies != nullptr) frequencies->resize(links.size());
  // The write positions advance in a copy, so that offsets keeps the starts.
  std::vector<int> next(offsets.begin(), offsets.end() - 1);
  for (const PairRecord& link : links) {
    const int owner = byTarget ? link.to : link.from;
    const int neighbour = byTarget ? link.from : link.to;
    const std::size_t at = static_cast<std::size_t>(next[static_cast<std::size_t>(owner)]++);
    edges[at] = Edge{neighbour, link.weight};
    if (frequencies != nullptr) (*frequencies)[at] = link.frequency;
  }
}

std::vector<int> RelaymapGraph::vertices() const {
  std::vector<int> all(static_cast<std::size_t>(vertexCount()));
  for (int v = 0; v < vertexCount(); ++v) all[static_cast<std::size_t>(v)] = v;
  return all;
}

int RelaymapGraph::indexOf(const std::string& text) const {
  auto found = wordToIndex.find(text);
  return found == wordToIndex.end() ? -1 : found->second;
}

int RelaymapGraph::indexOfId(int id) const {
  auto found = idToIndex.find(id);
  return found == idToIndex.end() ? -1 : found->second;
}

const std::string& RelaymapGraph::word(int v) const {
  CORVANE_ASSERT(v >= 0 && v < vertexCount());
  return (*words)[static_cast<std::size_t>(v)];
}

int RelaymapGraph::frequency(int id) const {
  CORVANE_ASSERT(id >= 0);
  return id < vertexCount() ? frequencies[static_cast<std::size_t>(id)] : -1;
}

// A u that is no vertex gives null before outEdges could assert, and a v that is no vertex is
// simply not found. The callers turn null into their own value for a missing edge.
const RelaymapGraph::Edge* RelaymapGraph::findOut(int u, int v) const {
  if (u < 0 || u >= vertexCount()) return nullptr;
  const EdgeRange edges = outEdges(u);
  const Edge* found = std::lower_bound(edges.begin(), edges.end(), v,
                                       [](const Edge& edge, int neighbour) { return edge.neighbour < neighbour; });
  return found != edges.end() && found->neighbour == v ? found : nullptr;
}

double RelaymapGraph::pairFrequency(int u, int v) const {
  const Edge* edge = findOut(u, v);
  // Inverts the stored reciprocal, so rounding may make it differ slightly from the number
  // listedFrequency returns.
  return edge == nullptr ? 0.0 : 1.0 / edge->weight;
}

double RelaymapGraph::listedFrequency(int u, int v) const {
  const Edge* edge = findOut(u, v);
  // outFrequencies runs parallel to outLinks, so the edge's offset from the start of the array is
  // also the index of its frequency.
  return edge == nullptr ? 0.0 : outFrequencies[static_cast<std::size_t>(edge - outLinks.data())];
}

double RelaymapGraph::edgeWeight(int u, int v) const {
  const Edge* edge = findOut(u, v);
  return edge == nullptr ? std::numeric_limits<double>::infinity() : edge->weight;
}

RelaymapGraph::EdgeRange RelaymapGraph::outEdges(int v) const {
  CORVANE_ASSERT(v >= 0 && v < vertexCount());
  const Edge* base = outLinks.data();
  // The table has one entry more than there are vertices, so v + 1 is valid for the last vertex
  // too. The range points into the graph's own array and must not outlive it.
  return EdgeRange(base + outOffsets[static_cast<std::size_t>(v)], base + outOffsets[static_cast<std::size_t>(v) + 1]);
}

RelaymapGraph::EdgeRange RelaymapGraph::inEdges(int v) const {
  CORVANE_ASSERT(v >= 0 && v < vertexCount());
  const Edge* base = inLinks.data();
  return EdgeRange(base + inOffsets[static_cast<std::size_t>(v)], base + inOffsets[static_cast<std::size_t>(v) + 1]);
}

std::vector<int> RelaymapGraph::outNeighbours(int v) const {
  std::vector<int> neighbours;
  for (const Edge& edge : outEdges(v)) neighbours.push_back(edge.neighbour);
  return neighbours;
}

std::vector<int> RelaymapGraph::inNeighbours(int v) const {
  std::vector<int> neighbours;
  for (const Edge& edge : inEdges(v)) neighbours.push_back(edge.neighbour);
  return neighbours;
}

int RelaymapGraph::mostCentral() const {
  CentralWordFinder finder(*this);
  return finder.mostCentral();
}

double RelaymapGraph::boundedDistanceSum(int v, int& limit) const {
  CentralWordFinder finder(*this);
  return finder.boundedDistanceSum(v, limit);
}
