// The readers of word files, pair files and Pajek networks: which lines and
// records count, which are skipped, and how keys are formed.
#include <boost/test/unit_test.hpp>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "devscore/engine/ListReaders.h"
#include "exceptions/IoErrors.h"

namespace {

typedef void (*Reader)(std::istream&, FrequencyLists&, std::size_t);

// key -> frequency of list 0 after reading `text`.
std::map<std::string, double> read(Reader reader, const std::string& text) {
  FrequencyLists stats(2);
  std::istringstream in(text);
  reader(in, stats, 0);
  std::map<std::string, double> found;
  for (const std::string& key : stats.getKeys()) found[key] = stats.getFrequency(key, 0);
  BOOST_TEST(stats.getSum(1) == 0);
  return found;
}

typedef std::map<std::string, double> Found;

}  // namespace

BOOST_AUTO_TEST_SUITE(ListReaderChecks)

BOOST_AUTO_TEST_CASE(word_file_lines) {
  struct Case {
    const char* text;
    Found expected;
  };
  const Case cases[] = {
      // The header is never data, even when it looks like it.
      {"apple 5\npear 3\n", {{"pear", 3}}},
      {"WORD  FREQUENCY\r\napple  0000000010\r\npear  0000000090\r\n", {{"apple", 10}, {"pear", 90}}},
      // A failed number keeps the preset -1: the line is skipped, not counted as 0.
      {"H\napple abc\npear\nplum -2\n\nfig 0\n", {{"fig", 0}}},
      {"H\napple 3\napple 7 extra words\n", {{"apple", 7}}},
      {"H\n  apple\t2.5  \nkiwi 12abc\n", {{"apple", 2.5}, {"kiwi", 12}}},
      {"H\nlast 4", {{"last", 4}}},
      {"", {}},
  };
  for (const Case& c : cases) BOOST_TEST((read(readWordList, c.text) == c.expected), c.text);
}

BOOST_AUTO_TEST_CASE(pair_file_lines) {
  struct Case {
    const char* text;
    Found expected;
  };
  const Case cases[] = {
      {"WORD 1   WORD 2   FREQUENCY\r\nalpha  beta  0000000005\r\nbeta   alpha  0000000003\r\n",
       {{"alpha beta", 5}, {"beta alpha", 3}}},
      {"H\nalpha 5\nalpha beta\nalpha beta -1\nalpha beta x\n\n", {}},
      {"H\na b 1\na b 2\n", {{"a b", 2}}},
  };
  for (const Case& c : cases) BOOST_TEST((read(readPairList, c.text) == c.expected), c.text);
}

BOOST_AUTO_TEST_CASE(pajek_networks) {
  struct Case {
    const char* text;
    Found expected;
  };
  const Case cases[] = {
      // As Tessel writes it.
      {"*Vertices 2\r\n1\t\"alpha\"\r\n2\t\"beta\"\r\n*Arcs\r\n1\t2\t5\r\n2\t1\t3\r\n",
       {{"\"alpha\" \"beta\"", 5}, {"\"beta\" \"alpha\"", 3}}},
      // A number without a vertex record is the empty label; negative weights are skipped;
      // a later record of the same arc replaces the earlier weight.
      {"*Vertices 1\n1 \"a\"\n*Arcs\n1 7 2\n1 1 -4\n1 1 0.5\n1 1 1.5\n", {{"\"a\" ", 2}, {"\"a\" \"a\"", 1.5}}},
      // Bytes below 32 leave the label.
      {"*Vertices 2\n1 \"x\x01y\"\n2 \"z\"\n*Arcs\n1 2 1\n", {{"\"xy\" \"z\"", 1}}},
      // Every line is a record of its own. An arc without a weight is one arc
      // of weight 0; an unreadable weight counts as 0 for its own arc; a
      // number is read as far as it goes; a line with too few numbers is
      // skipped, the lines after it still count.
      {"*Vertices 3\n1 \"a\"\n2 \"b\"\n3 \"c\"\n*Arcs\n1 2\n2 3\n3 1\n1 3\n",
       {{"\"a\" \"b\"", 0}, {"\"b\" \"c\"", 0}, {"\"c\" \"a\"", 0}, {"\"a\" \"c\"", 0}}},
      {"*Vertices 2\n1 \"a\"\n2 \"b\"\n*Arcs\n1 2 w\n2 1 4\n1 1 2.5x\n",
       {{"\"a\" \"b\"", 0}, {"\"b\" \"a\"", 4}, {"\"a\" \"a\"", 2.5}}},
      {"*Vertices 2\n1 \"a\"\n2 \"b\"\n*Arcs\n1 2 3\n2\nx 1 5\n\n2 2 6 extra\n",
       {{"\"a\" \"b\"", 3}, {"\"b\" \"b\"", 6}}},
      // A label with a blank, or a vertex line with more fields, keeps its
      // first word and spoils nothing after it.
      {"*Vertices 2\n1 \"new york\"\n2 \"b\" 0.5 0.5\n*Arcs\n1 2 7\n", {{"\"new \"b\"", 7}}},
      // The vertex section ends at the "*Arcs" line, whatever count the first
      // line announced; a later "*Edges" line is no arc.
      {"*Vertices 2147483647\n1 \"a\"\n*Arcs\n1 1 1\n", {{"\"a\" \"a\"", 1}}},
      {"*Vertices 1\n1 \"a\"\n2 \"b\"\n*Arcs\n2 1 3\n*Edges\n1 2 4\n",
       {{"\"b\" \"a\"", 3}, {"\"a\" \"b\"", 4}}},
      {"*Vertices x\n*Arcs\n1 1 1\n", {{" ", 1}}},
      {"*Vertices 1\n1 \"a\"\n", {}},
      // Lines end at CR LF, LF or CR alike.
      {"*Vertices 2\r1 \"a\"\r2 \"b\"\r*Arcs\r1 2 5\r\n2 1 3\n1 1 2\r", {{"\"a\" \"b\"", 5}, {"\"b\" \"a\"", 3},
                                                                          {"\"a\" \"a\"", 2}}},
      {"*Network n\r*Vertices 1\r\r1 \"a\"\r*Arcs\r1 1 4", {{"\"a\" \"a\"", 4}}},
  };
  for (const Case& c : cases) BOOST_TEST((read(readPajekNetwork, c.text) == c.expected), c.text);
}

// A text without the "*Vertices" line holds no network, not an empty one.
BOOST_AUTO_TEST_CASE(pajek_text_without_vertices_is_refused) {
  for (const char* text : {"", "\xEF\xBB\xBF", "*Network n", "*Network n\r\n", "*network\r"}) {
    BOOST_CHECK_EXCEPTION(read(readPajekNetwork, text), parsing_error, [](const parsing_error& e) {
      return std::string(e.what()) == "No Pajek network: the file has no *Vertices line";
    });
  }
}

// A vertex number given twice would leave its arcs to whichever label came
// last: the network is refused, naming both lines.
BOOST_AUTO_TEST_CASE(pajek_vertex_given_twice_is_refused) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"*Vertices 2\n1 \"alpha\"\n1 \"beta\"\n*Arcs\n1 1 1\n", "Vertex 1 appears twice, in line 2 and in line 3"},
      {"*Vertices 2\r1 \"a\"\r2 \"b\"\r\r0002 \"c\"\r*Arcs\r",
       "Vertex 0002 appears twice, in line 3 and in line 5"},
  };
  for (const auto& c : cases) {
    BOOST_CHECK_EXCEPTION(read(readPajekNetwork, c.text), parsing_error,
                          [&c](const parsing_error& e) { return std::string(e.what()) == c.message; });
  }
}

// A vertex is the int its number reads as, however it is spelled: another
// spelling of a number given already is the same vertex given twice, and a
// number this reading would take only in part ("1.0" as 1) is refused, where
// either used to give the later label to both (the row "beta" "beta").
BOOST_AUTO_TEST_CASE(pajek_vertex_numbers_name_the_int_they_read_as) {
  const struct {
    const char* first;   // the number of the vertex "alpha", in line 2
    const char* second;  // the number of the vertex "beta", in line 3
    const char* arc;     // source and target of the one arc, of weight 2
    const char* refused;
    Found expected;
  } cases[] = {
      {"1", "+1", "1", "Vertex +1 appears twice, in line 2 and in line 3", {}},
      {"1", "01", "1", "Vertex 01 appears twice, in line 2 and in line 3", {}},
      {"1", "1.", "1", "Vertex number 1. in line 3 is not a whole number", {}},
      {"1", "1e0", "1", "Vertex number 1e0 in line 3 is not a whole number", {}},
      {"1", "1abc", "1", "Vertex number 1abc in line 3 is not a whole number", {}},
      {"1", "1.0", "1", "Vertex number 1.0 in line 3 is not a whole number", {}},
      {"10", "1.0", "1", "Vertex number 1.0 in line 3 is not a whole number", {}},
      {"1", "2147483648", "1", "Vertex number 2147483648 in line 3 is out of range", {}},
      {"1", "-2147483649", "1", "Vertex number -2147483649 in line 3 is out of range", {}},
      // -1 (-01 too) stands for no number, and a field without one names no
      // vertex.
      {"1", "-1", "1", "", {{"\"alpha\" \"alpha\"", 2}}},
      {"1", "-01", "1", "", {{"\"alpha\" \"alpha\"", 2}}},
      {"1", "x1", "1", "", {{"\"alpha\" \"alpha\"", 2}}},
      // Whole numbers of other spellings that name a vertex of their own.
      {"2", "+1", "1", "", {{"\"beta\" \"beta\"", 2}}},
      {"2", "-0003", "-3", "", {{"\"beta\" \"beta\"", 2}}},
      {"2147483647", "-2147483648", "-2147483648", "", {{"\"beta\" \"beta\"", 2}}},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("*Vertices 2\n") + c.first + " \"alpha\"\n" + c.second +
                             " \"beta\"\n*Arcs\n" + c.arc + " " + c.arc + " 2\n";
    BOOST_TEST_CONTEXT(text) {
      std::string refused;
      Found found;
      try {
        found = read(readPajekNetwork, text);
      } catch (const parsing_error& e) {
        refused = e.what();
      }
      BOOST_TEST(refused == c.refused);
      BOOST_TEST((found == c.expected));
    }
  }
}

BOOST_AUTO_TEST_CASE(single_lines) {
  FrequencyLists stats(2);
  parseWordLine("apple 10", stats, 1);
  parseWordLine("apple abc", stats, 1);
  parsePairLine("a b 2", stats, 0);
  parsePairLine("", stats, 0);
  BOOST_TEST(stats.getFrequency("apple", 1) == 10);
  BOOST_TEST(stats.getFrequency("a b", 0) == 2);
  BOOST_TEST(stats.getKeys().size() == 2u);
}

BOOST_AUTO_TEST_SUITE_END()
