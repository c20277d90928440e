// Checks of the focal-word extraction on small networks: the rings grown in
// both link directions, the links kept among the selected words, the order
// of the extract, and the settings the constructor refuses.
#include <boost/test/unit_test.hpp>

#include <climits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "converters/engine/Ordmesh.h"
#include "converters/engine/PrReader.h"
#include "utils/PajekWriter.h"

namespace {

PairGraph network(const std::string& pairs) {
  std::istringstream in("WORD 1  WORD 2  FREQUENCY\n" + pairs);
  PairGraph graph;
  readPr(in, graph);
  return graph;
}

// The extract as its Pajek text: names, order and links at once.
std::string extractText(int steps, std::set<std::string> focal, const std::string& pairs) {
  const PairGraph graph = network(pairs);
  Ordmesh ordmesh(steps, std::move(focal));
  PairGraph extract;
  ordmesh.extract(graph, extract);
  std::ostringstream out;
  writePajek(extract, out, get(&PairVertex::name, extract), get(&PairEdge::weight, extract));
  return out.str();
}

void checkInvalid(int steps, std::set<std::string> focal, const std::string& message) {
  try {
    Ordmesh ordmesh(steps, std::move(focal));
    BOOST_ERROR("no exception");
  } catch (const std::invalid_argument& e) {
    BOOST_TEST(e.what() == message);
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(OrdmeshExtraction)

BOOST_AUTO_TEST_CASE(settings_that_describe_no_extract_are_refused) {
  checkInvalid(-1, {"a"}, "Step count must be non-negative.");
  checkInvalid(0, {}, "Focal words list must be non-empty.");
  checkInvalid(-1, {}, "Step count must be non-negative.");
  BOOST_CHECK_NO_THROW(Ordmesh(0, {"a"}));
}

BOOST_AUTO_TEST_CASE(step_zero_keeps_the_focal_words_and_their_links) {
  BOOST_TEST(extractText(0, {"a"}, "a b 3\na a 1\n") == "*Vertices 1\n1\t\"a\"\n*Arcs\n1\t1\t1\n");
}

BOOST_AUTO_TEST_CASE(rings_follow_links_in_both_directions) {
  // a points to b: one step from b reaches a, not c (which points to a).
  BOOST_TEST(extractText(1, {"b"}, "a b 3\nc a 2\n") == "*Vertices 2\n1\t\"a\"\n2\t\"b\"\n*Arcs\n1\t2\t3\n");
  BOOST_TEST(extractText(2, {"b"}, "a b 3\nc a 2\n") ==
             "*Vertices 3\n1\t\"a\"\n2\t\"b\"\n3\t\"c\"\n*Arcs\n1\t2\t3\n3\t1\t2\n");
}

BOOST_AUTO_TEST_CASE(links_within_the_outermost_ring_are_kept) {
  BOOST_TEST(extractText(1, {"a"}, "a b 3\na c 2\nb c 7\nc d 1\n") ==
             "*Vertices 3\n1\t\"a\"\n2\t\"b\"\n3\t\"c\"\n*Arcs\n1\t2\t3\n1\t3\t2\n2\t3\t7\n");
}

BOOST_AUTO_TEST_CASE(several_focal_words_join_their_neighbourhoods_in_network_order) {
  BOOST_TEST(extractText(1, {"x", "d"}, "a b 1\nc d 2\nx y 3\ny z 4\n") ==
             "*Vertices 4\n1\t\"c\"\n2\t\"d\"\n3\t\"x\"\n4\t\"y\"\n*Arcs\n1\t2\t2\n3\t4\t3\n");
}

BOOST_AUTO_TEST_CASE(absent_focal_words) {
  const PairGraph graph = network("a b 1\n");
  BOOST_TEST(Ordmesh(1, {"a", "zz"}).findFocalVertices(graph) == (std::set<PairVertexId>{0}));
  BOOST_TEST(extractText(3, {"zz"}, "a b 1\n") == "*Vertices 0\n*Arcs\n");
  BOOST_TEST(extractText(1, {"a", "zz"}, "a b 1\n") == "*Vertices 2\n1\t\"a\"\n2\t\"b\"\n*Arcs\n1\t2\t1\n");
}

BOOST_AUTO_TEST_CASE(grow_stops_when_no_ring_is_left) {
  // A chain of words and the largest step count: the growth ends with the
  // chain, not after two billion empty rings.
  std::string pairs;
  const int length = 20000;
  for (int i = 0; i < length; ++i) pairs += "w" + std::to_string(i) + " w" + std::to_string(i + 1) + " 1\n";
  const PairGraph graph = network(pairs);
  Ordmesh ordmesh(INT_MAX, {"w0"});
  boost::dynamic_bitset<> selected;
  ordmesh.grow(graph, ordmesh.findFocalVertices(graph), INT_MAX, selected);
  BOOST_TEST(selected.count() == static_cast<std::size_t>(length + 1));

  ordmesh.grow(graph, ordmesh.findFocalVertices(graph), 10, selected);
  BOOST_TEST(selected.count() == 11u);
  BOOST_TEST(selected.test(10));
  BOOST_TEST(!selected.test(11));
}

BOOST_AUTO_TEST_SUITE_END()
