/*
 * Builds networks from small word-tag and pair-tag texts and checks what the graph and the
 * distance table make of them: which records are kept, dropped, reported or refused, how the
 * direction is settled, and what each edge weighs. Records name words by IDs, while the graph
 * answers by vertex indices counted from 0, so most expectations shift by one. Beside the
 * hand-worked cases, random networks are compared with two plain reference models, one for the
 * edges and one for the distances. These comparisons are exact, and the random generators have
 * fixed seeds, so a failure can be repeated.
 */
#include <boost/test/unit_test.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "IndexedHeap.h"
#include "NetworkText.h"
#include "exceptions/IoErrors.h"
#include "relaymap/engine/DistanceTable.h"
#include "relaymap/engine/RelaymapGraph.h"

using relaymaptest::makeGraph;
using relaymaptest::Pair;
using relaymaptest::ptgText;
using relaymaptest::wtgText;

namespace {

// The words get the IDs 1 to 3 and so the indices 0 to 2.
const std::string kThreeWords = wtgText({"a", "b", "c"});

// The network's edges built the way the reading rules put them, one ordered
// map per vertex: records overwrite, the direction is decided vertex by vertex
// from the last, and mirroring copies each out-map entry, from the last vertex
// to the first.
struct LiteralEdges {
  // 0 is directed and 1 undirected; 2 leaves the choice to the data and has been replaced by 0 or
  // 1 when literalEdges returns.
  int mode;
  // out[u][v] and in[v][u] both hold the weight of the edge from u to v. As std::map keeps its
  // keys sorted, the neighbours come out in ascending order without a further step.
  std::vector<std::map<int, double>> out;
  std::vector<std::map<int, double>> in;
};

// The IDs must lie between 1 and the number of vertices: they are used as indices without a check.
LiteralEdges literalEdges(int vertices, const std::vector<Pair>& records, int mode) {
  LiteralEdges edges{mode, std::vector<std::map<int, double>>(vertices), std::vector<std::map<int, double>>(vertices)};
  for (const Pair& record : records) {
    const int u = record.id1 - 1;
    const int v = record.id2 - 1;
    // Pairs of a word with itself and frequencies below 1e-10 leave no edge. This also keeps a
    // zero from reaching the division below, and the mirroring relies on there being no
    // self-loops.
    if (u == v || record.frequency < 1e-10) continue;
    // A later record for the same ordered pair replaces the earlier one: frequency 4 and then 5
    // leaves 0.2, not a sum.
    edges.out[u][v] = 1.0 / record.frequency;
    edges.in[v][u] = 1.0 / record.frequency;
  }
  // A single pair listed both ways makes the whole network directed; without one it is undirected.
  // This has to be settled before the mirroring, after which every pair would be present both
  // ways.
  if (edges.mode == 2) {
    edges.mode = 1;
    for (int v = vertices - 1; v >= 0 && edges.mode == 1; --v) {
      for (const auto& entry : edges.out[v]) {
        if (edges.out[entry.first].count(v) != 0) {
          edges.mode = 0;
          break;
        }
      }
    }
  }
  // The order matters when mode 1 is asked for and a pair is listed both ways. With 0 -> 1 at 0.25
  // and 1 -> 0 at 0.5, vertex 1 comes first and overwrites 0 -> 1 with 0.5; vertex 0 then copies
  // that 0.5 back, so the entry of the higher vertex wins.
  if (edges.mode == 1) {
    for (int v = vertices - 1; v >= 0; --v) {
      for (const auto& entry : edges.out[v]) {
        // This writes into another vertex's map than the one being iterated, since entry.first is
        // never v once self-loops are gone.
        edges.out[entry.first][v] = entry.second;
        edges.in[v][entry.first] = entry.second;
      }
    }
  }
  return edges;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(Network)

BOOST_AUTO_TEST_CASE(WordRecordsThatAreDropped) {
  // The records with a negative ID or a negative frequency take no index, so b with ID 3 follows a
  // directly at index 1.
  const std::string wtg =
      "WORD ID FREQUENCY\r\n"
      "a 1 3\r\n"
      "minus -1 3\r\n"
      "negative 2 -2\r\n"
      "b 3 4\r\n";
  auto graph = makeGraph(wtg, ptgText({}));
  BOOST_CHECK_EQUAL(graph->vertexCount(), 2);
  BOOST_CHECK_EQUAL(graph->indexOf("a"), 0);
  BOOST_CHECK_EQUAL(graph->indexOf("b"), 1);
  BOOST_CHECK_EQUAL(graph->indexOf("minus"), -1);
  BOOST_CHECK_EQUAL(graph->indexOfId(3), 1);
  BOOST_CHECK_EQUAL(graph->indexOfId(2), -1);
  BOOST_CHECK_EQUAL(graph->frequency(1), 4);
  // An index past the last word gives -1 and is not an error.
  BOOST_CHECK_EQUAL(graph->frequency(2), -1);
  BOOST_CHECK_EQUAL(graph->word(0), "a");
}

// A record that cannot be read is an error that names its file, its line and
// the field: a network of the records before it would pass for the whole one
// (the words after an unreadable frequency would be missing without a word).
BOOST_AUTO_TEST_CASE(ARecordThatCannotBeReadIsRefusedWithItsLine) {
  const struct {
    const char* what;
    std::string wtg;
    std::string ptg;
    const char* file;
    const char* message;
    const char* field;
  } cases[] = {
      {"a frequency that is no number", "W I F\r\na 1 3\r\nb 2 4\r\nbroken 4 many\r\nafter 5 3\r\n", "P\n",
       "net.wtg", "The frequency in line 4 could not be read.", "many"},
      {"an id beyond int", "W I F\na 1 3\nd 99999999999 3\n", "P\n", "net.wtg", "The ID in line 3 could not be read.",
       "99999999999"},
      {"a word-tag record cut short", "W I F\na 1 3\n\nc 3", "P\n", "net.wtg",
       "The record in line 4 ends before its frequency.", nullptr},
      {"a second id that is no number", kThreeWords, "W1 W2 F\n1 2 4\n2 x 5\n1 3 2\n", "net.ptg",
       "The second ID in line 3 could not be read.", "x"},
      {"a number read as far as it goes, the rest the next field", kThreeWords, "W1 W2 F\n1 2 4\n12abc 3 4\n",
       "net.ptg", "The second ID in line 3 could not be read.", "abc"},
      {"a frequency beyond double", kThreeWords, "W1 W2 F\n1 2 4\n2 3 2e308\n", "net.ptg",
       "The frequency in line 3 could not be read.", "2e308"},
      {"a pair-tag record cut short", kThreeWords, "W1 W2 F\n1 2 4\n2\n3", "net.ptg",
       "The record in line 3 ends before its frequency.", nullptr},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      std::istringstream wtg(c.wtg);
      std::istringstream ptg(c.ptg);
      std::ostringstream problems;
      try {
        RelaymapGraph graph(wtg, ptg, 2, problems, RelaymapGraph::InputNames{"net.wtg", "net.ptg"});
        BOOST_ERROR("read without an error");
      } catch (const read_error& e) {
        BOOST_TEST(e.what() == std::string(c.message));
        // get_error_info returns a null pointer when the detail is not attached, so each pointer
        // is tested before it is read.
        const std::string* file = boost::get_error_info<err_filename>(e);
        BOOST_TEST((file != nullptr && *file == c.file));
        const std::string* description = boost::get_error_info<err_file_description>(e);
        const std::string kind = std::string(c.file) == "net.wtg" ? "word-tag file" : "pair-tag file";
        BOOST_TEST((description != nullptr && *description == kind));
        const std::string* field = boost::get_error_info<err_text>(e);
        // A record that just ends has no offending text to show; "(none)" on both sides checks
        // that none was attached.
        BOOST_TEST((field == nullptr ? std::string("(none)") : *field) == (c.field ? c.field : "(none)"));
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(WordListedTwiceAndByteOrderMarks) {
  const std::string wtg = "\xEF\xBB\xBFWORD ID FREQUENCY\nsame 4 3\nother 5 3\nsame 9 7\n";
  const std::string ptg = "\xEF\xBB\xBFWORD 1 WORD 2 FREQUENCY\n4 5 2\n";
  auto graph = makeGraph(wtg, ptg);
  BOOST_CHECK_EQUAL(graph->vertexCount(), 3);
  // The name leads to the later of its two records, but both records stay vertices of their own,
  // reachable by the IDs 4 and 9.
  BOOST_CHECK_EQUAL(graph->indexOf("same"), 2);
  BOOST_CHECK_EQUAL(graph->indexOfId(4), 0);
  BOOST_CHECK_EQUAL(graph->indexOfId(9), 2);
  BOOST_CHECK_EQUAL(graph->pairFrequency(0, 1), 2.0);
  // Words are compared byte for byte.
  BOOST_CHECK_EQUAL(graph->indexOf("Same"), -1);
}

BOOST_AUTO_TEST_CASE(PairRecordsThatAreDroppedOrReported) {
  std::ostringstream problems;
  // An unknown ID is reported even when the frequency is 0, as for 1-7. The pair of a word with
  // itself, the negative ID and the frequencies that are zero, negative or tiny go without a line,
  // and the last record alone leaves an edge.
  const std::string ptg = ptgText({{1, 1, 5}, {1, 2, 0}, {1, 7, 0}, {8, 2, 3}, {8, 9, 2}, {-1, 2, 3}, {2, 3, -1},
                                   {2, 3, 1e-11}, {2, 3, 2}});
  auto graph = makeGraph(kThreeWords, ptg, 2, &problems);
  BOOST_CHECK_EQUAL(problems.str(),
                    "Word with ID 7 caused problem!\n"
                    "Word with ID 8 caused problem!\n"
                    "Words with IDs 8 and 9 caused problem!\n");
  BOOST_CHECK_EQUAL(graph->pairFrequency(0, 1), 0.0);
  BOOST_CHECK_EQUAL(graph->pairFrequency(1, 2), 2.0);
  BOOST_CHECK_EQUAL(graph->pairFrequency(2, 1), 2.0);
  BOOST_CHECK_EQUAL(graph->outNeighbours(0).size(), 0u);
}

BOOST_AUTO_TEST_CASE(DirectionComesFromTheData) {
  // The pair is listed both ways, so each direction keeps its own frequency.
  auto directed = makeGraph(kThreeWords, ptgText({{1, 2, 4}, {2, 1, 2}}));
  BOOST_CHECK_EQUAL(directed->getMode(), 0);
  BOOST_CHECK_EQUAL(directed->pairFrequency(0, 1), 4.0);
  BOOST_CHECK_EQUAL(directed->pairFrequency(1, 0), 2.0);

  auto undirected = makeGraph(kThreeWords, ptgText({{1, 2, 4}}));
  BOOST_CHECK_EQUAL(undirected->getMode(), 1);
  BOOST_CHECK_EQUAL(undirected->pairFrequency(0, 1), 4.0);
  BOOST_CHECK_EQUAL(undirected->pairFrequency(1, 0), 4.0);
  BOOST_CHECK_EQUAL(undirected->edgeWeight(0, 1), 0.25);
  BOOST_CHECK_EQUAL(undirected->edgeWeight(1, 0), 0.25);

  auto replaced = makeGraph(kThreeWords, ptgText({{1, 2, 4}, {1, 2, 5}}));
  BOOST_CHECK_EQUAL(replaced->edgeWeight(0, 1), 0.2);

  auto headerOnly = makeGraph(kThreeWords, ptgText({}));
  // Without pairs there is none listed both ways, so the data settle on undirected.
  BOOST_CHECK_EQUAL(headerOnly->getMode(), 1);
  BOOST_CHECK_EQUAL(headerOnly->pairFrequency(0, 2), 0.0);
  // A missing edge has frequency 0 but infinite weight, so it can never pass for a light link.
  BOOST_CHECK(std::isinf(headerOnly->edgeWeight(0, 2)));
  BOOST_CHECK_EQUAL(headerOnly->frequency(headerOnly->vertexCount()), -1);

  auto empty = makeGraph("", "");
  BOOST_CHECK_EQUAL(empty->vertexCount(), 0);
}

BOOST_AUTO_TEST_CASE(NeighboursAscend) {
  // The first three records list word 3's partners as 5, 1, 2, and word 4 comes in by mirroring
  // 4-3; the indices must still ascend as 0, 1, 3, 4. In this undirected network the edges in and
  // out have the same neighbours.
  auto graph = makeGraph(5, {{3, 5, 1}, {3, 1, 2}, {3, 2, 1}, {4, 3, 1}});
  const std::vector<int> out = graph->outNeighbours(2);
  const std::vector<int> expected = {0, 1, 3, 4};
  BOOST_CHECK_EQUAL_COLLECTIONS(out.begin(), out.end(), expected.begin(), expected.end());
  const std::vector<int> in = graph->inNeighbours(2);
  BOOST_CHECK_EQUAL_COLLECTIONS(in.begin(), in.end(), expected.begin(), expected.end());
  // Starts below the smallest index, and the strict comparison also rules out a neighbour given
  // twice.
  int previous = -1;
  for (const RelaymapGraph::Edge& edge : graph->outEdges(2)) {
    BOOST_CHECK_GT(edge.neighbour, previous);
    previous = edge.neighbour;
  }
}

// Every mode, with repeated records and pairs listed both ways, against the
// map-by-map construction.
BOOST_AUTO_TEST_CASE(EdgesMatchTheMapByMapConstruction) {
  std::mt19937 random(20240915);
  for (int round = 0; round < 60; ++round) {
    const int words = 2 + round % 9;
    // Compared after the build, the mode shows for 2 what the data decided and for 0 and 1 that
    // the request was kept.
    const int mode = round % 3;
    const std::vector<Pair> records = relaymaptest::randomPairs(random, words, 3 * words, {1, 2, 3, 5}, true);
    auto graph = makeGraph(words, records, mode);
    const LiteralEdges expected = literalEdges(words, records, mode);
    BOOST_CHECK_EQUAL(graph->getMode(), expected.mode);
    for (int u = 0; u < words; ++u) {
      std::vector<int> out;
      for (const auto& entry : expected.out[u]) out.push_back(entry.first);
      const std::vector<int> gotOut = graph->outNeighbours(u);
      BOOST_CHECK_EQUAL_COLLECTIONS(gotOut.begin(), gotOut.end(), out.begin(), out.end());
      std::vector<int> in;
      for (const auto& entry : expected.in[u]) in.push_back(entry.first);
      const std::vector<int> gotIn = graph->inNeighbours(u);
      BOOST_CHECK_EQUAL_COLLECTIONS(gotIn.begin(), gotIn.end(), in.begin(), in.end());
      for (const RelaymapGraph::Edge& edge : graph->outEdges(u)) {
        // at() throws for a neighbour the reference does not have, where operator[] would quietly
        // insert a weight of 0.
        BOOST_CHECK_EQUAL(edge.weight, expected.out[u].at(edge.neighbour));
      }
      for (const RelaymapGraph::Edge& edge : graph->inEdges(u)) {
        BOOST_CHECK_EQUAL(edge.weight, expected.in[u].at(edge.neighbour));
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(DistancesToTheTarget) {
  // Directed: 0 -> 1 -> 2, 0 -> 2 heavier, 3 cannot reach 2.
  auto graph = makeGraph(4, {{1, 2, 2}, {2, 3, 4}, {1, 3, 1}, {3, 4, 1}, {2, 1, 8}});
  const DistanceTable distances(graph.get(), 2);
  BOOST_CHECK_EQUAL(distances.distance(2), 0.0);
  BOOST_CHECK_EQUAL(distances.distance(1), 0.25);
  BOOST_CHECK_EQUAL(distances.distance(0), 0.75);
  // Unreachable is the largest finite double here, not the infinity that edgeWeight gives for a
  // missing edge.
  BOOST_CHECK_EQUAL(distances.distance(3), std::numeric_limits<double>::max());
  BOOST_CHECK(!distances.reaches(3));
  // A target outside the network: nothing reaches it.
  const DistanceTable outside(graph.get(), 4);
  for (int v = 0; v < 4; ++v) BOOST_CHECK(!outside.reaches(v));
}

// The distances to the target as one Dijkstra run with a key lowered in
// place gives them, each word settled once: the distance table's must be
// the same to the last bit, since the search's estimates and so its order
// of chains are built from them.
BOOST_AUTO_TEST_CASE(DistancesAsADijkstraRunWithLoweredKeys) {
  std::mt19937 random(4951);
  // Reciprocals such as 1/3, 1/7 and 1/49 are not exact in binary, so the order of the additions
  // can show in the last bit.
  const std::vector<std::vector<double>> frequencies = {{1, 2, 3}, {3, 7, 49, 98}, {0.1, 0.3, 2.5, 1e6}};
  for (int round = 0; round < 60; ++round) {
    const int words = 2 + static_cast<int>(random() % 60);
    const auto graph = relaymaptest::makeGraph(
        words, relaymaptest::randomPairs(random, words, static_cast<int>(random() % 200),
                                         frequencies[static_cast<std::size_t>(round) % frequencies.size()],
                                         round % 2 == 0));
    const int target = static_cast<int>(random() % static_cast<unsigned>(words));
    // Words that the run never takes from the heap keep the value the table uses for unreachable
    // ones.
    std::vector<double> literal(static_cast<std::size_t>(words), std::numeric_limits<double>::max());
    IndexedHeap heap;
    heap.pushOrDecrease(target, 0.0);
    while (!heap.empty()) {
      const int u = heap.topVertex();
      const double d = heap.topPriority();
      // The run starts at the target and follows edges backwards, so d is the distance from u to
      // the target and each sum grows from the target's end.
      for (const RelaymapGraph::Edge& edge : graph->inEdges(u)) {
        const double candidate = d + edge.weight;
        if (heap.isNew(edge.neighbour) || heap.priorityOf(edge.neighbour) > candidate) {
          heap.pushOrDecrease(edge.neighbour, candidate);
        }
      }
      literal[static_cast<std::size_t>(u)] = d;
      // Popped only after its edges are followed. The weights are positive, so an edge leading
      // back to u gives a candidate no smaller than d and cannot lower the key still on top.
      heap.pop();
    }
    const DistanceTable table(graph.get(), target);
    for (int v = 0; v < words; ++v) {
      BOOST_TEST_CONTEXT("round " << round << ", word " << v) {
        BOOST_CHECK_EQUAL(table.distance(v), literal[static_cast<std::size_t>(v)]);
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
