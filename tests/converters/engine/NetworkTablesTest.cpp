// Checks of the table passes on in-memory text: records taken three tokens
// at a time, the Pajek sections a line at a time with punctuation removed,
// and what ends each pass.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>

#include "converters/tables/NetworkTables.h"
#include "exceptions/IoErrors.h"

namespace {

const std::string kWordHeader = "ID1,idlabel,Idx,Frequency\nBEGIN DATA,\n";
const std::string kLinkHeader = "ID1,ID2,FREQ\nBEGIN DATA,,\n";
const std::string kNodeHeader = "ID1,idlabel\nBEGIN DATA,\n";

std::string wordTags(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  writeWordTagTable(in, out);
  return out.str();
}

std::string threeColumns(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  writeThreeColumnTable(in, out);
  return out.str();
}

struct PajekTables {
  std::string nodes;
  std::string links;
};

PajekTables pajek(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream nodes;
  std::ostringstream links;
  writePajekTables(in, &nodes, &links);
  return {nodes.str(), links.str()};
}

}  // namespace

BOOST_AUTO_TEST_SUITE(NetworkTables)

BOOST_AUTO_TEST_CASE(word_tag_records) {
  BOOST_TEST(wordTags("") == kWordHeader);
  BOOST_TEST(wordTags("WORD   ID NUMBER         FREQUENCY") == kWordHeader);
  BOOST_TEST(wordTags("WORD  ID NUMBER  FREQUENCY\napple  0000000001        0000000015\n") ==
             kWordHeader + "0000000001,apple,0000000001,0000000015\n");
}

BOOST_AUTO_TEST_CASE(three_column_records_ignore_line_breaks) {
  BOOST_TEST(threeColumns("h\na b 3\nc d\n4\ne f\n") == kLinkHeader + "a,b,3\nc,d,4\n");
  // A missing column shifts every later record by one token.
  BOOST_TEST(threeColumns("h\na 3\nc d 4\n") == kLinkHeader + "a,3,c\n");
}

BOOST_AUTO_TEST_CASE(pajek_sections) {
  const PajekTables tables = pajek("*Vertices 3\r\n1\t\"apple\"\r\n2\t\"new_york\"\r\n3\t\"?!\"\r\n*Arcs\r\n"
                                   "1\t2\t2.5\r\n2\t1\t1.23457e+06\r\n");
  BOOST_TEST(tables.nodes == kNodeHeader + "1,apple\n2,newyork\n");
  BOOST_TEST(tables.links == kLinkHeader + "1,2,2.5\n2,1,1.23457e+06\n");
}

BOOST_AUTO_TEST_CASE(pajek_without_arcs_line) {
  const PajekTables tables = pajek("*Vertices 2\n1 \"a\"\n2 \"b\"\n3 1 2\n");
  BOOST_TEST(tables.nodes == kNodeHeader + "1,a\n2,b\n3,1\n");
  BOOST_TEST(tables.links == kLinkHeader);
}

// Two node records with one id are no table: a vertex number given twice
// (one of them maybe an arc line where the "*Arcs" line is missing) ends the
// reading.
BOOST_AUTO_TEST_CASE(pajek_vertex_given_twice_is_refused) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"*Vertices 2\r\n1 \"alpha\"\r\n1 \"beta\"\r\n*Arcs\r\n1 1 2\r\n",
       "Vertex 1 appears twice, in line 2 and in line 3"},
      {"*Vertices 2\n1 \"a\"\n2 \"b\"\n1 2 3\n", "Vertex 1 appears twice, in line 2 and in line 4"},
  };
  for (const auto& c : cases) {
    BOOST_CHECK_EXCEPTION(pajek(c.text), parsing_error,
                          [&c](const parsing_error& e) { return std::string(e.what()) == c.message; });
  }
}

// A node record's id is the vertex number as written: a number with
// punctuation, which the id would lose ("+1" and "-1" as 1, "1.0" as 10), is
// refused, and another spelling of a number given already ("01" beside "1")
// is that vertex given twice. Numbers without punctuation stand as written.
BOOST_AUTO_TEST_CASE(pajek_vertex_numbers_are_ids_as_written) {
  const struct {
    const char* first;   // the number of the vertex "alpha", in line 2
    const char* second;  // the number of the vertex "beta", in line 3
    const char* refused;
  } cases[] = {
      {"1", "+1", "Vertex number +1 in line 3 holds punctuation, which the tables drop"},
      {"1", "-1", "Vertex number -1 in line 3 holds punctuation, which the tables drop"},
      {"1", "1.", "Vertex number 1. in line 3 holds punctuation, which the tables drop"},
      {"1", "1.0", "Vertex number 1.0 in line 3 holds punctuation, which the tables drop"},
      {"10", "1.0", "Vertex number 1.0 in line 3 holds punctuation, which the tables drop"},
      {"2", "+1", "Vertex number +1 in line 3 holds punctuation, which the tables drop"},
      {"1", "01", "Vertex 01 appears twice, in line 2 and in line 3"},
      {"1", "1e0", ""},
      {"1", "1abc", ""},
      {"1", "10", ""},
      {"007", "8", ""},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("*Vertices 2\r\n") + c.first + " \"alpha\"\r\n" + c.second +
                             " \"beta\"\r\n*Arcs\r\n1 1 2\r\n";
    BOOST_TEST_CONTEXT(text) {
      std::string refused;
      PajekTables tables;
      try {
        tables = pajek(text);
      } catch (const parsing_error& e) {
        refused = e.what();
      }
      BOOST_TEST(refused == c.refused);
      if (refused.empty()) {
        BOOST_TEST(tables.nodes == kNodeHeader + c.first + ",alpha\n" + c.second + ",beta\n");
        BOOST_TEST(tables.links == kLinkHeader + "1,1,2\n");
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(pajek_vertex_count_beyond_the_records) {
  // The count is never trusted: the "*Arcs" line ends the vertices, the text the arcs.
  const PajekTables tables = pajek("*Vertices 4000000000\n1 \"a\"\n*Arcs\n1 1 2\n1 1\n");
  BOOST_TEST(tables.nodes == kNodeHeader + "1,a\n");
  BOOST_TEST(tables.links == kLinkHeader + "1,1,2\n1,1,\n");
}

BOOST_AUTO_TEST_CASE(pajek_lines_of_other_tools) {
  struct Case {
    const char* text;
    std::string nodes;
    std::string links;
  };
  const Case cases[] = {
      // Arcs without weights: one record each, with an empty weight.
      {"*Vertices 3\n1 \"a\"\n2 \"b\"\n3 \"c\"\n*Arcs\n1 2\n2 3\n3 1\n1 3\n", "1,a\n2,b\n3,c\n",
       "1,2,\n2,3,\n3,1,\n1,3,\n"},
      // Fewer vertices announced than listed; a vertex line with coordinates.
      {"*Vertices 1\n1 \"a\" 0.1 0.2\n2 \"b\"\n*Arcs\n2 1 3\n", "1,a\n2,b\n", "2,1,3\n"},
      // A weight that is no number is copied; a line of one field, a line
      // with a field too many and a later "*Edges" line change no other record.
      {"*Vertices 2\n1 \"a\"\n2\n*Arcs\n1 2 abc\n2\n2 1 4 c Blue\n*Edges\n1 1 5\n", "1,a\n",
       "1,2,abc\n2,1,4\n1,1,5\n"},
  };
  for (const Case& c : cases) {
    const PajekTables tables = pajek(c.text);
    BOOST_TEST(tables.nodes == kNodeHeader + c.nodes, c.text);
    BOOST_TEST(tables.links == kLinkHeader + c.links, c.text);
  }
}

BOOST_AUTO_TEST_CASE(unwanted_pajek_tables_are_read_through) {
  std::istringstream in("*Vertices 1\n1 \"a\"\n*Arcs\n1 1 2\n");
  std::ostringstream links;
  writePajekTables(in, nullptr, &links);
  BOOST_TEST(links.str() == kLinkHeader + "1,1,2\n");
}

BOOST_AUTO_TEST_SUITE_END()
