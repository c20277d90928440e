// The line-bound Pajek reader: which lines are vertices and which arcs, the
// fields each record gets, the sections, repeated vertex numbers and
// encodings it refuses, how its messages show the input, and that no line
// reaches into another.
#include <cstddef>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "PajekRecords.h"

namespace {

using corvane_test::PajekRecords;
using namespace std::string_literals;

// A record's fields joined by '|', so that the cases read easily.
PajekRecords readAll(const std::string& text, bool withVertices = true) {
  PajekRecords found = corvane_test::readPajekRecords(text, withVertices, '|');
  BOOST_TEST(found.endStays);  // once at the end, the reader stays there
  return found;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> vertices;
  std::vector<std::string> arcs;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(pajek_reader)

BOOST_AUTO_TEST_CASE(takes_one_record_per_line) {
  const std::vector<Case> cases = {
      {"as written by the suite", "*Vertices 2\r\n1\t\"a\"\r\n2\t\"b\"\r\n*Arcs\r\n1\t2\t5\r\n2\t1\t2.5\r\n",
       {"1|\"a\"", "2|\"b\""}, {"1|2|5", "2|1|2.5"}},
      {"arcs without weights", "*Vertices 2\n1 a\n2 b\n*Arcs\n1 2\n2 1\n", {"1|a", "2|b"}, {"1|2|", "2|1|"}},
      {"count below the vertex lines", "*Vertices 1\n1 a\n2 b\n3 c\n*Arcs\n3 1 1\n", {"1|a", "2|b", "3|c"},
       {"3|1|1"}},
      {"count above the vertex lines", "*Vertices 4000000000\n1 a\n*Arcs\n1 1 1\n", {"1|a"}, {"1|1|1"}},
      {"fields too few and too many", "*Vertices 2\n1\n2 \"new york\" 0.1\n*Arcs\n1\n1 2 3 c Blue\nx y z\n",
       {"1|", "2|\"new"}, {"1||", "1|2|3", "x|y|z"}},
      {"blank lines and blanks around fields", "*Vertices 1\n\n \t1   a \n  \n  *Arcs\n\n\t1 1\t7  \r\n",
       {"1|a"}, {"1|1|7"}},
      {"later section lines hold no arc", "*Vertices 1\n1 a\n*Arcs\n1 1 1\n*Edges\n1 1 2\n*Arcs :2 \"x\"\n",
       {"1|a"}, {"1|1|1", "1|1|2"}},
      {"no arcs line", "*Vertices 2\n1 a\n2 b\n3 1 2\n", {"1|a", "2|b", "3|1"}, {}},
      {"last line without its line end", "*Vertices 1\n1 a\n*Arcs\n1 1 4", {"1|a"}, {"1|1|4"}},
      {"header only", "*Vertices 0", {}, {}},
      {"lines ended by CR alone", "*Vertices 2\r1 a\r2 b\r*Arcs\r1 2 5\r2 1 3\r", {"1|a", "2|b"}, {"1|2|5", "2|1|3"}},
      {"CR LF, LF and CR mixed", "*Network n\r*Vertices 1\r\n1 a\n*Arcs\r1 1 4\r\n1 1 5\n\r1 1 6", {"1|a"},
       {"1|1|4", "1|1|5", "1|1|6"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const PajekRecords found = readAll(c.text);
      BOOST_TEST(found.vertices == c.vertices, boost::test_tools::per_element());
      BOOST_TEST(found.arcs == c.arcs, boost::test_tools::per_element());
    }
  }
}

// Pajek keywords have any case; a "*Network" line may come first.
BOOST_AUTO_TEST_CASE(a_network_line_goes_with_the_header_and_keywords_have_any_case) {
  const std::vector<Case> cases = {
      {"a network line", "*Network kjv\r\n*Vertices 2\r\n1\t\"a\"\r\n2\t\"b\"\r\n*Arcs\r\n1\t2\t5\r\n",
       {"1|\"a\"", "2|\"b\""}, {"1|2|5"}},
      {"a network line in capitals, without a name", "*NETWORK\n*Vertices 1\n1 a\n*Arcs\n1 1 2\n", {"1|a"},
       {"1|1|2"}},
      {"keywords in lower and upper case", "*vertices 2\n1 a\n2 b\n*edges\n1 2 3\n*ARCS\n2 1 4\n",
       {"1|a", "2|b"}, {"1|2|3", "2|1|4"}},
      {"edges first", "*Vertices 2\n1 a\n2 b\n*Edges\n1 2 3\n", {"1|a", "2|b"}, {"1|2|3"}},
      {"a byte-order mark before the first keyword", "\xEF\xBB\xBF*Network n\r\n*Vertices 1\r\n1 a\r\n", {"1|a"}, {}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const PajekRecords found = readAll(c.text);
      BOOST_TEST(found.refused == "");
      BOOST_TEST(found.vertices == c.vertices, boost::test_tools::per_element());
      BOOST_TEST(found.arcs == c.arcs, boost::test_tools::per_element());
    }
  }
}

// A text without the "*Vertices" line holds no network, not an empty one.
BOOST_AUTO_TEST_CASE(a_text_without_a_vertices_line_is_no_network) {
  for (const std::string text : {"", "\xEF\xBB\xBF", "*Network x\n", "*Network x", "*NETWORK\r", "*network n\r\n"}) {
    BOOST_TEST_CONTEXT(text) {
      for (const bool withVertices : {true, false}) {
        const PajekRecords found = readAll(text, withVertices);
        BOOST_TEST(found.refused == "No Pajek network: the file has no *Vertices line");
        BOOST_TEST(found.vertices.empty());
        BOOST_TEST(found.arcs.empty());
      }
    }
  }
}

// Lists of arcs and matrix rows have lines of another shape: "1 2 3 4" is
// three arcs from 1, not one arc of weight 3. They, and any other section,
// end the reading with their name and line, whatever came before.
BOOST_AUTO_TEST_CASE(sections_of_other_kinds_are_refused_with_their_name_and_line) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> vertices;
    std::vector<std::string> arcs;
    const char* section;
  } cases[] = {
      {"an arcs list", "*Vertices 4\n1 a\n2 b\n3 c\n4 d\n*Arcslist\n1 2 3 4\n", {"1|a", "2|b", "3|c", "4|d"}, {},
       "*Arcslist in line 6"},
      {"an edges list after arcs, in lower case", "*Vertices 2\n1 a\n2 b\n*Arcs\n1 2 1\n\n*edgeslist\n1 2\n",
       {"1|a", "2|b"}, {"1|2|1"}, "*edgeslist in line 7"},
      {"a matrix", "*Network m\r\n*Vertices 2\r\n1 a\r\n2 b\r\n*Matrix\r\n0 1\r\n1 0\r\n", {"1|a", "2|b"}, {},
       "*Matrix in line 5"},
      {"a second network", "*Network one\n*Vertices 1\n1 a\n*Arcs\n1 1 1\n*Network two\n*Vertices 1\n1 b\n",
       {"1|a"}, {"1|1|1"}, "*Network in line 6"},
      {"vertices again", "*Vertices 1\n1 a\n*Arcs\n1 1 1\n*Vertices 1\n1 b\n", {"1|a"}, {"1|1|1"},
       "*Vertices in line 5"},
      {"a network line after the vertices line", "*Vertices 1\n*Network x\n1 a\n", {}, {}, "*Network in line 2"},
      {"a lone star", "*Vertices 1\n1 a\n*\n1 1 1\n", {"1|a"}, {}, "* in line 3"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const PajekRecords found = readAll(c.text);
      BOOST_TEST(found.refused == std::string("Unsupported Pajek section ") + c.section +
                                      " (only *Vertices, *Arcs and *Edges are read)");
      BOOST_TEST(found.vertices == c.vertices, boost::test_tools::per_element());
      BOOST_TEST(found.arcs == c.arcs, boost::test_tools::per_element());
      // A caller that asks for the arcs alone meets the same refusal.
      BOOST_TEST(readAll(c.text, false).refused == found.refused);
    }
  }
}

// The first line (after a "*Network" line) is the vertices line, whatever its
// count says; any other would be dropped in its place and the lines after it
// read as vertices: a matrix's rows, say, as vertex numbers and labels.
BOOST_AUTO_TEST_CASE(a_network_that_does_not_start_with_its_vertices_is_refused) {
  const struct {
    const char* name;
    std::string text;
    const char* section;
  } cases[] = {
      {"a matrix", "*Matrix 3\n0 1 2\n1 0 3\n2 3 0\n", "*Matrix in line 1"},
      {"a matrix after a network line", "*Network m\r\n*matrix\r\n0 1\r\n", "*matrix in line 2"},
      {"arcs", "*Arcs\n1 2 3\n", "*Arcs in line 1"},
      {"an edges list", "*Edgeslist\n1 2 3\n", "*Edgeslist in line 1"},
      {"a vertex line", "1 \"a\"\n2 \"b\"\n*Arcs\n1 2 3\n", "1 in line 1"},
      {"a blank line", "\n*Vertices 1\n1 a\n", "in line 1"},
      {"a second network line", "*Network a\n*Network b\n*Vertices 1\n", "*Network in line 2"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      for (const bool withVertices : {true, false}) {
        const PajekRecords found = readAll(c.text, withVertices);
        BOOST_TEST(found.refused == std::string("Unsupported Pajek section ") + c.section +
                                        " (a network starts with *Vertices)");
        BOOST_TEST(found.vertices.empty());
        BOOST_TEST(found.arcs.empty());
      }
    }
  }
}

// A vertex number given twice would be two rows of a node table and leave a
// link's label to whichever line came last: the reading ends at the second.
BOOST_AUTO_TEST_CASE(a_vertex_number_given_twice_is_refused_with_both_lines) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> vertices;
    const char* refused;
  } cases[] = {
      {"two labels", "*Vertices 2\n1 \"alpha\"\n1 \"beta\"\n*Arcs\n1 1 1\n", {"1|\"alpha\""},
       "Vertex 1 appears twice, in line 2 and in line 3"},
      {"later, after blank lines, CR alone", "*Network n\r*Vertices 3\r2 b\r\r1 a\r\r3 c\r  2\tz\r*Arcs\r",
       {"2|b", "1|a", "3|c"}, "Vertex 2 appears twice, in line 3 and in line 8"},
      {"the same number with a leading zero", "*Vertices 2\r\n7 a\r\n007 b\r\n", {"7|a"},
       "Vertex 007 appears twice, in line 2 and in line 3"},
      {"zero written twice", "*Vertices 2\n0 a\n00 b\n", {"0|a"}, "Vertex 00 appears twice, in line 2 and in line 3"},
      {"a number without a label first", "*Vertices 2\n1\n1 b\n", {"1|"},
       "Vertex 1 appears twice, in line 2 and in line 3"},
      {"an arc line where the arcs line is missing", "*Vertices 2\n1 a\n2 b\n1 2 3\n", {"1|a", "2|b"},
       "Vertex 1 appears twice, in line 2 and in line 4"},
      {"a number that is no number, as written", "*Vertices 2\nv1 a\nv1 b\n", {"v1|a"},
       "Vertex v1 appears twice, in line 2 and in line 3"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const PajekRecords found = readAll(c.text);
      BOOST_TEST(found.refused == c.refused);
      BOOST_TEST(found.vertices == c.vertices, boost::test_tools::per_element());
      BOOST_TEST(found.arcs.empty());
      // A caller that asks for the arcs alone meets the same refusal.
      BOOST_TEST(readAll(c.text, false).refused == c.refused);
    }
  }
  // Numbers that only look alike are different vertices, and arcs may repeat.
  const PajekRecords found = readAll("*Vertices 5\n1 a\n10 b\n01x c\n1x d\nx1 e\n*Arcs\n1 10 1\n1 10 1\n");
  BOOST_TEST(found.refused == "");
  BOOST_TEST(found.vertices.size() == 5u);
  BOOST_TEST(found.arcs.size() == 2u);
}

namespace {

// A reader's own numbering: a number by its value read as an int, so that
// 1, +1 and 01 are one vertex; "-" names none; a fraction is refused.
corvane::VertexNumber byIntValue(const std::string& number) {
  if (number == "-") return corvane::VertexNumber::noVertex();
  if (number.find('.') != std::string::npos) return corvane::VertexNumber::refused("is a fraction");
  return corvane::VertexNumber::key(std::to_string(std::stoi(number)));
}

}  // namespace

// The check compares the key the reader's numbering gives, however the number
// is spelled, names the line of a number the numbering refuses, and passes
// over a number that names no vertex.
BOOST_AUTO_TEST_CASE(the_check_compares_the_key_of_the_readers_numbering) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> vertices;
    const char* refused;
  } cases[] = {
      {"a sign", "*Vertices 2\n1 \"alpha\"\n+1 \"beta\"\n*Arcs\n1 1 2\n", {"1|\"alpha\""},
       "Vertex +1 appears twice, in line 2 and in line 3"},
      {"a leading zero and a sign, after other vertices", "*Vertices 3\r\n-02 a\r\n5 b\r\n-2 c\r\n",
       {"-02|a", "5|b"}, "Vertex -2 appears twice, in line 2 and in line 4"},
      {"a refused number", "*Vertices 2\n10 a\n\n1.0 b\n", {"10|a"}, "Vertex number 1.0 in line 4 is a fraction"},
      {"numbers of no vertex", "*Vertices 3\n- a\n- b\n1 c\n*Arcs\n1 1 1\n", {"-|a", "-|b", "1|c"}, ""},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const PajekRecords found = corvane_test::readPajekRecords(c.text, true, '|', &byIntValue);
      BOOST_TEST(found.refused == c.refused);
      BOOST_TEST(found.vertices == c.vertices, boost::test_tools::per_element());
      // A caller that asks for the arcs alone meets the same refusal.
      BOOST_TEST(corvane_test::readPajekRecords(c.text, false, '|', &byIntValue).refused == c.refused);
    }
  }
}

namespace {

// `ascii` in UTF-16 or UTF-32 (`width` 2 or 4 bytes a character) in either
// byte order, with the byte-order mark U+FEFF before it when `marked`.
std::string wide(const std::string& ascii, std::size_t width, bool bigEndian, bool marked) {
  std::string units;
  if (marked) units += width == 2 ? std::string(bigEndian ? "\xFE\xFF" : "\xFF\xFE") :
                                    std::string(bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4));
  for (const char c : ascii) {
    std::string unit(width, '\0');
    unit[bigEndian ? width - 1 : 0] = c;
    units += unit;
  }
  return units;
}

}  // namespace

// A network saved in UTF-16 or UTF-32 reads as lines of stray bytes with a
// zero beside each letter; it is refused before any of its lines is read.
BOOST_AUTO_TEST_CASE(a_network_in_utf16_or_utf32_is_refused_by_its_encoding) {
  const std::string network = "*Vertices 2\r\n1 \"alpha\"\r\n2 \"beta\"\r\n*Arcs\r\n1 2 5\r\n";
  for (const std::size_t width : {2u, 4u}) {
    for (const bool bigEndian : {false, true}) {
      for (const bool marked : {true, false}) {
        BOOST_TEST_CONTEXT("width " << width << (bigEndian ? ", big-endian" : ", little-endian")
                                    << (marked ? ", marked" : ", unmarked")) {
          const std::string expected =
              std::string("The file is in ") + (width == 2 ? "UTF-16" : "UTF-32") + "; save it as UTF-8";
          for (const bool withVertices : {true, false}) {
            const PajekRecords found = readAll(wide(network, width, bigEndian, marked), withVertices);
            BOOST_TEST(found.refused == expected);
            BOOST_TEST(found.vertices.empty());
            BOOST_TEST(found.arcs.empty());
          }
          // A marked text of the mark alone, or a blank line, is refused too.
          if (marked) BOOST_TEST(readAll(wide("", width, bigEndian, true)).refused == expected);
        }
      }
    }
  }
  // Zero bytes after the first eight are bytes of a line like any other.
  const PajekRecords found = readAll("*Vertices 1\n1 a\0b\n"s);
  BOOST_TEST(found.refused == "");
  BOOST_TEST(found.vertices == std::vector<std::string>({"1|a\0b"s}), boost::test_tools::per_element());
}

// A field a message shows is printable ASCII: a byte of another kind, a
// NUL among them, is written \xHH, a backslash doubled, and a long field is
// cut short; the message never ends early at a zero byte.
BOOST_AUTO_TEST_CASE(messages_show_fields_of_the_input_in_printable_ascii) {
  const struct {
    const char* name;
    std::string text;
    std::string refused;
  } cases[] = {
      {"a section with a NUL and an escape sequence", "*Vertices 1\n1 a\n*Ar\0cs\x1B[31m\n"s,
       "Unsupported Pajek section *Ar\\x00cs\\x1B[31m in line 3 (only *Vertices, *Arcs and *Edges are read)"},
      {"a first line of bytes from 80 up", "\xC3\xA9*Vertices\xFF\n1 a\n",
       "Unsupported Pajek section \\xC3\\xA9*Vertices\\xFF in line 1 (a network starts with *Vertices)"},
      {"a backslash and DEL", "*Vertices 1\n1 a\n*a\\b\x7F\n",
       "Unsupported Pajek section *a\\\\b\\x7F in line 3 (only *Vertices, *Arcs and *Edges are read)"},
      {"a long section name", "*Vertices 1\n*" + std::string(100, 'x') + "\n",
       "Unsupported Pajek section *" + std::string(39, 'x') + "... in line 2 (only *Vertices, *Arcs and *Edges are read)"},
      {"a vertex number of stray bytes", "*Vertices 2\n\x01\xFE a\n\x01\xFE b\n",
       "Vertex \\x01\\xFE appears twice, in line 2 and in line 3"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const PajekRecords found = readAll(c.text);
      BOOST_TEST(found.refused == c.refused);
      for (const char byte : found.refused) BOOST_TEST((byte > 0x1F && byte < 0x7F));
    }
  }
}

BOOST_AUTO_TEST_CASE(arcs_alone_read_past_the_vertices) {
  const PajekRecords found = readAll("*Vertices 2\n1 a\n2 b\n*Arcs\n1 2 3\n", false);
  BOOST_TEST(found.arcs == std::vector<std::string>({"1|2|3"}), boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(a_line_reaches_into_no_other) {
  // Arcs of a text cut at any line end read as the arcs of its two parts.
  const std::vector<std::string> lines = {"1 2 3", "", "4", "5 6 x y", "*Edges", "7\t8", "junk", "9 9 9\r"};
  for (std::size_t cut = 0; cut <= lines.size(); ++cut) {
    std::string first = "*Vertices\n*Arcs\n";
    std::string second = "*Vertices\n*Arcs\n";
    std::string whole = "*Vertices\n*Arcs\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      (i < cut ? first : second) += lines[i] + "\n";
      whole += lines[i] + "\n";
    }
    std::vector<std::string> joined = readAll(first).arcs;
    for (const std::string& arc : readAll(second).arcs) joined.push_back(arc);
    BOOST_TEST(readAll(whole).arcs == joined, boost::test_tools::per_element());
  }
}

BOOST_AUTO_TEST_SUITE_END()
