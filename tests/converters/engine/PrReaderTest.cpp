// Checks of the pair-file reader: vertices by first appearance, one edge per
// ordered pair, and every faulty line reported with its number and text in one
// exception after the last line.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "converters/engine/PrReader.h"

namespace {

struct LineError {
  std::string message;
  int line;
  std::string text;
};

const char* const kUnreadable = "Failed to read a line.";
const char* const kDuplicate = "Failed to add an edge to graph.";

// Reads `text`; the errors it reported, in order (none when it did not throw).
std::vector<LineError> read(const std::string& text, PairGraph& graph) {
  std::istringstream in(text);
  std::vector<LineError> errors;
  try {
    readPr(in, graph);
  } catch (const InputFormatException& e) {
    BOOST_TEST(std::string(e.what()) == "Failed to read PR file.");
    for (int i = 0; i < e.getErrorCount(); ++i) {
      errors.push_back({e.getErrorMessage(i), e.getLineNumber(i), e.getLineText(i)});
    }
    BOOST_TEST(!errors.empty());
  }
  return errors;
}

std::vector<std::string> names(const PairGraph& graph) {
  std::vector<std::string> result;
  for (std::size_t v = 0; v < num_vertices(graph); ++v) result.push_back(graph[v].name);
  return result;
}

double weight(const PairGraph& graph, std::size_t source, std::size_t target) {
  auto found = edge(source, target, graph);
  BOOST_REQUIRE(found.second);
  return graph[found.first].weight;
}

void checkErrors(const std::vector<LineError>& actual, const std::vector<LineError>& expected) {
  BOOST_REQUIRE_EQUAL(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    BOOST_TEST(actual[i].message == expected[i].message);
    BOOST_TEST(actual[i].line == expected[i].line);
    BOOST_TEST(actual[i].text == expected[i].text);
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(PrReader)

BOOST_AUTO_TEST_CASE(header_only_and_empty_inputs_give_empty_graphs) {
  for (const char* text : {"", "WORD 1  WORD 2  FREQUENCY", "WORD 1  WORD 2  FREQUENCY\r\n", "h\n\n\r\n"}) {
    PairGraph graph;
    BOOST_TEST(read(text, graph).empty());
    BOOST_TEST(num_vertices(graph) == 0u);
    BOOST_TEST(num_edges(graph) == 0u);
  }
}

BOOST_AUTO_TEST_CASE(pairs_become_directed_weighted_edges) {
  PairGraph graph;
  BOOST_TEST(read("h\na b 3\nb a 4\na a 2\nb c 0\n", graph).empty());
  BOOST_TEST(names(graph) == (std::vector<std::string>{"a", "b", "c"}));
  BOOST_TEST(num_edges(graph) == 4u);
  BOOST_TEST(weight(graph, 0, 1) == 3.0);
  BOOST_TEST(weight(graph, 1, 0) == 4.0);
  BOOST_TEST(weight(graph, 0, 0) == 2.0);  // a self-loop is a pair like any other
  BOOST_TEST(weight(graph, 1, 2) == 0.0);  // weight 0 is accepted
  BOOST_TEST(in_degree(0, graph) == 2u);   // in-edges are kept: b->a and a->a
}

BOOST_AUTO_TEST_CASE(vertices_follow_first_appearance_and_bytes) {
  PairGraph graph;
  BOOST_TEST(read("h\nc a 3\na b 4\nApple apple 1\n", graph).empty());
  BOOST_TEST(names(graph) == (std::vector<std::string>{"c", "a", "b", "Apple", "apple"}));
}

BOOST_AUTO_TEST_CASE(tessel_pair_lines_read_as_numbers) {
  PairGraph graph;
  BOOST_TEST(read("WORD 1   WORD 2   FREQUENCY\r\nalpha  beta   0000000015\r\nbeta   alpha  2.5e1\r\n", graph)
                 .empty());
  BOOST_TEST(weight(graph, 0, 1) == 15.0);
  BOOST_TEST(weight(graph, 1, 0) == 25.0);
}

BOOST_AUTO_TEST_CASE(further_tokens_are_ignored) {
  PairGraph graph;
  BOOST_TEST(read("h\na b 3 extra words\n", graph).empty());
  BOOST_TEST(weight(graph, 0, 1) == 3.0);
}

BOOST_AUTO_TEST_CASE(faulty_lines_are_collected_with_numbers) {
  PairGraph graph;
  // Empty lines are skipped but counted; a CR LF empty line is an empty line.
  const std::string text = "h\r\na b\r\n\r\na b 3\r\nc d -1\r\n\ne f x\r\na c 2\r\n";
  checkErrors(read(text, graph), {{kUnreadable, 2, "a b"},
                                  {kDuplicate, 4, "a b 3"},
                                  {kUnreadable, 5, "c d -1"},
                                  {kUnreadable, 7, "e f x"}});
}

BOOST_AUTO_TEST_CASE(a_repeated_pair_is_reported_at_its_later_line) {
  PairGraph graph;
  checkErrors(read("h\na b 3\nb a 1\na b 5\n", graph), {{kDuplicate, 4, "a b 5"}});
  BOOST_TEST(num_edges(graph) == 2u);
  BOOST_TEST(weight(graph, 0, 1) == 5.0);  // the one edge takes the weight of the later line
}

BOOST_AUTO_TEST_CASE(repeats_are_found_among_many_pairs) {
  // Enough pairs for the pair index to grow several times before the repeats.
  std::string text = "h\n";
  const int count = 5000;
  for (int i = 0; i < count; ++i) text += "s" + std::to_string(i % 70) + " t" + std::to_string(i) + " 1\n";
  for (int i = count - 1; i >= 0; i -= 1000) text += "s" + std::to_string(i % 70) + " t" + std::to_string(i) + " 2\n";
  PairGraph graph;
  const std::vector<LineError> errors = read(text, graph);
  BOOST_REQUIRE_EQUAL(errors.size(), 5u);
  for (std::size_t k = 0; k < errors.size(); ++k) {
    BOOST_TEST(errors[k].message == kDuplicate);
    BOOST_TEST(errors[k].line == count + 2 + static_cast<int>(k));
  }
  BOOST_TEST(num_edges(graph) == static_cast<std::size_t>(count));
}

BOOST_AUTO_TEST_CASE(out_edges_are_listed_by_target_number) {
  PairGraph graph;
  // b = 0, a = 1, c = 2; a's pairs come in the file as a-c, then a-b.
  BOOST_TEST(read("h\nb a 1\na c 2\na b 3\nc a 4\n", graph).empty());
  std::vector<std::size_t> targets;
  boost::graph_traits<PairGraph>::out_edge_iterator edge, edgeEnd;
  for (boost::tie(edge, edgeEnd) = out_edges(1, graph); edge != edgeEnd; ++edge) {
    targets.push_back(target(*edge, graph));
  }
  BOOST_TEST(targets == (std::vector<std::size_t>{0, 2}));
  std::vector<std::size_t> sources;
  boost::graph_traits<PairGraph>::in_edge_iterator in, inEnd;
  for (boost::tie(in, inEnd) = in_edges(1, graph); in != inEnd; ++in) sources.push_back(source(*in, graph));
  BOOST_TEST(sources == (std::vector<std::size_t>{0, 2}));
}

BOOST_AUTO_TEST_CASE(a_failed_weight_keeps_its_preset_value) {
  // Were the failed extraction stored, "x" would read as the valid weight 0.
  struct Case {
    const char* line;
    double stored;
  };
  for (const Case& c : {Case{"a b x", -1.0}, Case{"a b", -1.0}, Case{"a b +", -1.0}, Case{"a b 1e999", -1.0},
                        Case{"a b -0.5", -0.5}}) {
    PairGraph graph;
    checkErrors(read(std::string("h\n") + c.line + "\n", graph), {{kUnreadable, 2, c.line}});
    BOOST_TEST(weight(graph, 0, 1) == c.stored);
  }
}

BOOST_AUTO_TEST_CASE(a_blank_but_not_empty_line_is_unreadable) {
  PairGraph graph;
  checkErrors(read("h\n \t\na b 1\n", graph), {{kUnreadable, 2, " \t"}});
}

BOOST_AUTO_TEST_CASE(a_line_without_line_end_is_read) {
  PairGraph graph;
  BOOST_TEST(read("h\na b 3", graph).empty());
  BOOST_TEST(weight(graph, 0, 1) == 3.0);
}

BOOST_AUTO_TEST_SUITE_END()
