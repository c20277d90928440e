// Checks of the Pajek network writer on its own: layout, vertex and arc
// order, the weight notation, names written unescaped, and the stream's number
// format before and after, on Tessel's word graph and on another graph type.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <vector>

#include <boost/graph/adjacency_list.hpp>

#include "tessel/engine/WordGraph.h"
#include "utils/PajekWriter.h"

namespace {

struct Arc {
  int source;
  int target;
  double weight;
};

// Adds all the words before any arc, so that an arc's numbers are positions in the word list.
WordGraph wordGraph(const std::vector<std::string>& words, const std::vector<Arc>& arcs) {
  WordGraph graph;
  for (const std::string& word : words) {
    graph[boost::add_vertex(graph)].word = word;
  }
  for (const Arc& arc : arcs) {
    graph[boost::add_edge(arc.source, arc.target, graph).first].frequency = arc.weight;
  }
  return graph;
}

// The stream must really be an ostringstream, as the cast is not checked at run time. It is passed
// in so that a test can set its format beforehand and inspect it afterwards.
std::string pajekText(const WordGraph& graph, std::ostream& out) {
  writePajek(graph, out, boost::get(&WordVertex::word, graph), boost::get(&WordEdge::frequency, graph));
  return static_cast<std::ostringstream&>(out).str();
}

std::string pajekText(const WordGraph& graph) {
  std::ostringstream out;
  return pajekText(graph, out);
}

}  // namespace

BOOST_AUTO_TEST_SUITE(PajekWriterLayout)

BOOST_AUTO_TEST_CASE(networks_by_case) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::vector<Arc> arcs;
    std::string text;
  };
  // Both headings are expected even when nothing follows them. In the third case the arcs go in as
  // 2-0, 0-2, 0-1, 1-0 and come out as 1-2, 1-3, 2-1, 3-1.
  const std::vector<Case> cases = {
      {"no vertices", {}, {}, "*Vertices 0\n*Arcs\n"},
      {"vertices without arcs", {"a", "b"}, {}, "*Vertices 2\n1\t\"a\"\n2\t\"b\"\n*Arcs\n"},
      {"arcs by source, then target, whatever the order added",
       {"a", "b", "c"},
       {{2, 0, 1}, {0, 2, 2}, {0, 1, 3}, {1, 0, 4}},
       "*Vertices 3\n1\t\"a\"\n2\t\"b\"\n3\t\"c\"\n*Arcs\n1\t2\t3\n1\t3\t2\n2\t1\t4\n3\t1\t1\n"},
      {"names unescaped", {"say \"hi\"", "tab\there", "caf\xC3\xA9"}, {},
       "*Vertices 3\n1\t\"say \"hi\"\"\n2\t\"tab\there\"\n3\t\"caf\xC3\xA9\"\n*Arcs\n"},
  };
  for (const Case& c : cases) {
    BOOST_TEST(pajekText(wordGraph(c.words, c.arcs)) == c.text, c.name);
  }
}

BOOST_AUTO_TEST_CASE(weights_have_six_significant_digits) {
  struct Case {
    double weight;
    const char* text;
  };
  // The cases sit on both sides of the switch to an exponent: 999999 still fits six digits,
  // 1234567 does not, and 0.0001 is the last power of ten written plainly before 0.00001234 needs
  // e-05. Trailing zeros are dropped, so 3.0 gives 3.
  const std::vector<Case> cases = {
      {3.0, "3"},         {5.0, "5"},           {2.5, "2.5"},          {0.6666666269302368, "0.666667"},
      {1234567.0, "1.23457e+06"}, {999999.0, "999999"}, {123456.5, "123456"}, {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"}, {0.0, "0"},      {1e21, "1e+21"},
  };
  for (const Case& c : cases) {
    std::string text = pajekText(wordGraph({"a", "b"}, {{0, 1, c.weight}}));
    BOOST_TEST(text == std::string("*Vertices 2\n1\t\"a\"\n2\t\"b\"\n*Arcs\n1\t2\t") + c.text + "\n", c.text);
  }
}

BOOST_AUTO_TEST_CASE(the_stream_format_does_not_leak_in_and_is_left_set) {
  std::ostringstream out;
  // Each setting would show in the text if it leaked in: 2.5 would become 2.50, and the width
  // would pad the first field to 30 characters.
  out.setf(std::ios::fixed, std::ios::floatfield);
  out.setf(std::ios::left, std::ios::adjustfield);
  out.precision(2);
  out.width(30);
  std::string text = pajekText(wordGraph({"a", "b"}, {{0, 1, 2.5}, {1, 0, 1234567}}), out);
  BOOST_TEST(text == "*Vertices 2\n1\t\"a\"\n2\t\"b\"\n*Arcs\n1\t2\t2.5\n2\t1\t1.23457e+06\n");
  // The writer does not put the caller's format back. It leaves the general notation, no
  // adjustment, precision 6 and width 0, so a caller that wants its own format has to set it
  // again.
  BOOST_TEST((out.flags() & std::ios::floatfield) == std::ios::fmtflags());
  BOOST_TEST((out.flags() & std::ios::adjustfield) == std::ios::fmtflags());
  BOOST_TEST(out.precision() == 6);
  BOOST_TEST(out.width() == 0);
}

BOOST_AUTO_TEST_CASE(any_graph_with_name_and_weight_maps) {
  // A bidirectional graph with interior properties, as a pair-file reader
  // may build it.
  typedef boost::adjacency_list<boost::setS, boost::vecS, boost::bidirectionalS,
                                boost::property<boost::vertex_name_t, std::string>,
                                boost::property<boost::edge_weight_t, double>>
      Network;
  Network network;
  // The maps are taken while the graph is still empty; they refer to the graph, so they also serve
  // the vertices and edges added later.
  auto names = boost::get(boost::vertex_name, network);
  auto weights = boost::get(boost::edge_weight, network);
  // The names are deliberately out of alphabetical order: numbers follow the order of adding, so c
  // is 1, a is 2 and b is 3.
  for (const char* name : {"c", "a", "b"}) boost::put(names, boost::add_vertex(network), name);
  boost::put(weights, boost::add_edge(2, 0, network).first, 4.0);
  // An arc from a vertex to itself is written like the others, here as 1, 1, 0.5, ahead of the arc
  // to vertex 2.
  boost::put(weights, boost::add_edge(0, 0, network).first, 0.5);
  boost::put(weights, boost::add_edge(0, 1, network).first, 3.0);
  std::ostringstream out;
  writePajek(network, out, names, weights);
  BOOST_TEST(out.str() == "*Vertices 3\n1\t\"c\"\n2\t\"a\"\n3\t\"b\"\n*Arcs\n1\t1\t0.5\n1\t2\t3\n3\t1\t4\n");
}

BOOST_AUTO_TEST_SUITE_END()
