// Checks of the writer: the exact bytes of every file it writes (word-tag,
// word, pair-tag, pair, Pajek, statistics and section matrix), the filtering
// and renumbering before writing, file names, byte-order marks, and how files
// that cannot be written are reported.
#include <boost/test/unit_test.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tessel/engine/FrequencyFilters.h"
#include "tessel/engine/StatisticsFiles.h"
#include "tessel/engine/TesselWriter.h"
#include "tessel/engine/WordPairFiles.h"
#include "CounterProbeSupport.h"

using counterprobe::countText;
using tesselprobe::readBytes;
using counterprobe::fileExists;
using tesselprobe::listFolder;
using counterprobe::freshFolder;
using counterprobe::LogCapture;
using counterprobe::LoggedLine;

namespace {

using tesselprobe::BOM;

// The lines, each ended by CR LF, after an optional byte-order mark.
std::string crlf(const std::vector<std::string>& lines, const std::string& start = BOM) {
  // Without `start`, the expected text begins with the mark; passing an empty string describes a
  // file written without one. An empty `lines` leaves just the start, and an empty string in the
  // list gives a bare CR LF, which is how the blank line in the statistics files is written.
  std::string bytes = start;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// One vertex for makeGraph. Its position in the list becomes its index in the graph, which is what
// PairSpec refers to.
struct WordSpec {
  std::string word;
  std::int64_t frequency;
};

// One directed edge for makeGraph. `source` and `target` are zero-based positions in the word
// list, so they are one less than the ids in the unfiltered files: {0, 1, 7} between "a" and "b"
// is written as 1 to 2.
struct PairSpec {
  int source;
  int target;
  double weight;
};

// Builds a graph directly, so a test can use weights and gaps that counting a text would not
// easily give. Vertices go in before edges because the pairs name them by index.
WordGraph makeGraph(const std::vector<WordSpec>& words, const std::vector<PairSpec>& pairs) {
  WordGraph graph;
  for (const WordSpec& w : words) {
    WordVertexId v = boost::add_vertex(graph);
    graph[v].word = w.word;
    graph[v].frequency = w.frequency;
  }
  // add_edge returns the edge descriptor and a flag; the descriptor is used to reach the edge's
  // weight, which is stored under the same property name as a word's count.
  for (const PairSpec& p : pairs) {
    graph[boost::add_edge(p.source, p.target, graph).first].frequency = p.weight;
  }
  return graph;
}

// Writes one unit with both minimums at `minimum` and every output on.
void writeAll(const WordGraph& graph, const std::string& base, const std::string& suffix = "",
              int minWord = 0, double minPair = 0.0, bool printBom = true) {
  // The writer is local, so it is destroyed before the caller reads any file back. An empty
  // `suffix` gives names of the base plus the ending. The matrix is not enabled here, so tests of
  // it set up their own writer.
  TesselWriter writer(base, printBom);
  writer.setOutputs(true, true);
  writer.setMinimums(minWord, minPair);
  writer.write(graph, suffix);
}

using tesselprobe::kEndings;

}  // namespace

BOOST_AUTO_TEST_SUITE(TesselWriterLayouts)

BOOST_AUTO_TEST_CASE(alpha_beta_files_byte_for_byte) {
  // Follows one small text through all outputs. At word positions 0 to 5, "alpha beta" is counted
  // 5 times (0-1, 0-3, 2-3, 2-5, 4-5) and "beta alpha" 3 times (1-2, 1-4, 3-4). The pair 0-5 lies
  // too far apart to count, and a word is not paired with itself.
  const std::string base = freshFolder("alpha-beta") + "/news";
  LogCapture capture;
  {
    // The inner block ends the writer's life before the files are compared, and finish() closes
    // the matrix after its last row. Both words occur exactly 3 times and the weaker pair has
    // weight 3, so the minimums of 3 also show that a value equal to the minimum is kept.
    TesselWriter writer(base, true);
    writer.setOutputs(true, true);
    writer.setMinimums(3, 3.0);
    writer.enableMatrix(true, {"alpha", "beta", "gamma"});
    writer.write(countText("alpha beta alpha beta alpha beta"), "00001");
    writer.finish();
  }
  // A unit's files put an underscore between the base name and the suffix. The matrix is the
  // exception: it is one file for all units, so it is named from the base alone.
  const std::string unit = base + "_00001";
  struct Case {
    std::string file;
    std::string bytes;
  };
  // The statistics can be checked by hand. Each word has proportion 3/6, so its term is -0.5 ln
  // 0.5 = 0.346574 and the entropy is twice that. For "alpha beta" the proportion is 5/8, its term
  // is -0.625 ln 0.625 = 0.293752, and its mutual information is ln(0.625 / (0.5 * 0.5)) = ln 2.5
  // = 0.916291. Logarithms are natural.
  const std::vector<Case> cases = {
      {unit + ".wtg", crlf({"WORD     ID NUMBER         FREQUENCY",
                            "alpha    0000000001        0000000003",
                            "beta     0000000002        0000000003"})},
      {unit + ".wrd", crlf({"WORD     FREQUENCY", "alpha    0000000003", "beta     0000000003"})},
      {unit + ".ptg", crlf({"WORD 1            WORD 2            FREQUENCY",
                            "0000000001        0000000002        0000000005",
                            "0000000002        0000000001        0000000003"})},
      {unit + ".pr", crlf({"WORD 1   WORD 2   FREQUENCY", "alpha    beta     0000000005",
                           "beta     alpha    0000000003"})},
      {unit + ".net", crlf({"*Vertices 2", "1\t\"alpha\"", "2\t\"beta\"", "*Arcs", "1\t2\t5", "2\t1\t3"})},
      {unit + ".stw.csv", crlf({"Number of words,6", "Number of unique words,2", "Average word frequency,3.000000",
                                "Entropy,0.693147", "", "Word,Frequency,Proportion,Entropy Term",
                                "alpha,3,0.500000,0.346574", "beta,3,0.500000,0.346574"})},
      {unit + ".stp.csv", crlf({"Number of pairs,8.000000", "Number of unique pairs,2",
                                "Average pair frequency,4.000000", "Pair entropy,0.661563", "",
                                "Pair,Frequency,Proportion,Entropy Term,Mutual Information",
                                "alpha beta,5.000000,0.625000,0.293752,0.916291",
                                "beta alpha,3.000000,0.375000,0.367811,0.405465"})},
      {base + ".wrd.csv", crlf({"Section,alpha,beta,gamma", "00001,3,3,0"})},
  };
  for (const Case& c : cases) {
    BOOST_TEST(readBytes(c.file) == c.bytes, c.file);
  }
  // Progress lines in the order the files are written; nothing failed.
  std::vector<LoggedLine> progress = capture.atLevel(LOG_PROGRESS);
  // The tagged list comes before the plain one for both words and pairs, so the order of writing
  // is not that of the file type values, which start at WRD. The matrix has no progress line of
  // its own, although it is enabled here.
  std::vector<LoggedLine> expected = {
      {LOG_PROGRESS, "Writing word frequency list by word tag."},
      {LOG_PROGRESS, "Writing word frequency list by word."},
      {LOG_PROGRESS, "Writing word pair frequency list by word tag."},
      {LOG_PROGRESS, "Writing word pair frequency list by words."},
      {LOG_PROGRESS, "Writing output in Pajek format."},
      {LOG_PROGRESS, "Writing word statistics file."},
      {LOG_PROGRESS, "Writing pair statistics file."},
  };
  BOOST_TEST(progress == expected, boost::test_tools::per_element());
  BOOST_TEST(capture.atLevel(LOG_ERROR).empty());
}

// A graph with nothing to write still yields every file with its header. The averages divide zero
// by zero and print as "nan", while the entropies are empty sums and print as 0.
BOOST_AUTO_TEST_CASE(an_empty_graph_gives_headers_only) {
  struct Case {
    const char* name;
    WordGraph graph;
    int minWord;
  };
  // The second graph has words but loses them all to the minimum of 3, and its pair of weight 9
  // goes with them. Its header is as narrow as that of the empty graph, which shows that the
  // column width comes from the words kept: "scarce", with six bytes, would otherwise have widened
  // it.
  const std::vector<Case> cases = {
      {"no words", WordGraph(), 0},
      {"every word below the minimum", makeGraph({{"rare", 2}, {"scarce", 1}}, {{0, 1, 9}}), 3},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const std::string base = freshFolder("empty") + "/e";
      writeAll(c.graph, base, "", c.minWord);
      BOOST_TEST(readBytes(base + ".wtg") == crlf({"WORD  ID NUMBER         FREQUENCY"}));
      BOOST_TEST(readBytes(base + ".wrd") == crlf({"WORD  FREQUENCY"}));
      BOOST_TEST(readBytes(base + ".ptg") == crlf({"WORD 1            WORD 2            FREQUENCY"}));
      BOOST_TEST(readBytes(base + ".pr") == crlf({"WORD 1  WORD 2  FREQUENCY"}));
      BOOST_TEST(readBytes(base + ".net") == crlf({"*Vertices 0", "*Arcs"}));
      BOOST_TEST(readBytes(base + ".stw.csv") ==
                 crlf({"Number of words,0", "Number of unique words,0", "Average word frequency,nan",
                       "Entropy,0.000000", "", "Word,Frequency,Proportion,Entropy Term"}));
      BOOST_TEST(readBytes(base + ".stp.csv") ==
                 crlf({"Number of pairs,0.000000", "Number of unique pairs,0", "Average pair frequency,nan",
                       "Pair entropy,0.000000", "", "Pair,Frequency,Proportion,Entropy Term,Mutual Information"}));
    }
  }
}

// In the records, a word column is the longest word in bytes plus four. The header is padded to
// that same width but keeps at least two spaces after its title. With one-byte words the records
// use 5 columns while "WORD" takes 6, so the two do not line up; from two bytes on they do for
// "WORD". The .ptg file holds only fixed-width ids and is not affected by word length.
BOOST_AUTO_TEST_CASE(word_columns_are_as_wide_as_the_longest_word_in_bytes) {
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    std::vector<std::string> wrd;
    std::vector<std::string> pr;
    std::vector<std::string> wtg;
  };
  const std::string twenty = "abcdefghijklmnopqrst";
  const std::string cafe = "caf\xC3\xA9";  // four characters, five bytes
  // For the five-byte words the column is 9 wide, so "b" is followed by 8 spaces. With twenty
  // bytes it is 24, so "b" gets 23 spaces and "WORD 1" gets 18. A tab counts as one byte like any
  // other: "t", tab, "u" is 3 bytes and gets 6 spaces.
  const std::vector<Case> cases = {
      {"words shorter than the header", "a", "b",
       {"WORD  FREQUENCY", "a    0000000004", "b    0000000004"},
       {"WORD 1  WORD 2  FREQUENCY", "a    b    0000000007"},
       {"WORD  ID NUMBER         FREQUENCY", "a    0000000001        0000000004",
        "b    0000000002        0000000004"}},
      {"a word of twenty bytes", twenty, "b",
       {"WORD" + std::string(20, ' ') + "FREQUENCY", twenty + "    0000000004", "b" + std::string(23, ' ') + "0000000004"},
       {"WORD 1" + std::string(18, ' ') + "WORD 2" + std::string(18, ' ') + "FREQUENCY",
        twenty + "    b" + std::string(23, ' ') + "0000000007"},
       {"WORD" + std::string(20, ' ') + "ID NUMBER         FREQUENCY",
        twenty + "    0000000001        0000000004", "b" + std::string(23, ' ') + "0000000002        0000000004"}},
      {"a multi-byte word counts its bytes", cafe, "b",
       {"WORD     FREQUENCY", cafe + "    0000000004", "b        0000000004"},
       {"WORD 1   WORD 2   FREQUENCY", cafe + "    b        0000000007"},
       {"WORD     ID NUMBER         FREQUENCY", cafe + "    0000000001        0000000004",
        "b        0000000002        0000000004"}},
      {"words with commas, quotes and tabs are written as they are", "x,\"y\"", "t\tu",
       {"WORD     FREQUENCY", "x,\"y\"    0000000004", "t\tu      0000000004"},
       {"WORD 1   WORD 2   FREQUENCY", "x,\"y\"    t\tu      0000000007"},
       {"WORD     ID NUMBER         FREQUENCY", "x,\"y\"    0000000001        0000000004",
        "t\tu      0000000002        0000000004"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const std::string base = freshFolder("widths") + "/w";
      writeAll(makeGraph({{c.first, 4}, {c.second, 4}}, {{0, 1, 7}}), base);
      BOOST_TEST(readBytes(base + ".wrd") == crlf(c.wrd));
      BOOST_TEST(readBytes(base + ".pr") == crlf(c.pr));
      BOOST_TEST(readBytes(base + ".wtg") == crlf(c.wtg));
    }
  }
}

// The same weight has three written forms. The .pr and .ptg files round it to a whole number
// padded with zeros to ten digits, the Pajek file shows six significant digits and switches to an
// exponent for large values, and the statistics file shows six fixed decimals.
BOOST_AUTO_TEST_CASE(pair_files_round_weights_half_away_from_zero) {
  struct Case {
    double weight;
    std::string written;  // in .pr and .ptg
    std::string pajek;
    std::string statistics;
  };
  // A weight that rounds to zero is still written as a record. Ten digits is a minimum width, not
  // a limit: 12345678901.5 becomes the eleven digits 12345678902, so these files do not stop at
  // the range of a 32-bit integer as roundHalfAway does.
  const std::vector<Case> cases = {
      {2.5, "0000000003", "2.5", "2.500000"},
      {0.5, "0000000001", "0.5", "0.500000"},
      {1.4999, "0000000001", "1.4999", "1.499900"},
      {0.4, "0000000000", "0.4", "0.400000"},
      {0.0, "0000000000", "0", "0.000000"},
      {3.0, "0000000003", "3", "3.000000"},
      {0.6666666269302368, "0000000001", "0.666667", "0.666667"},
      {1234567.0, "0001234567", "1.23457e+06", "1234567.000000"},
      {2147483647.0, "2147483647", "2.14748e+09", "2147483647.000000"},
      {12345678901.5, "12345678902", "1.23457e+10", "12345678901.500000"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT("weight " << c.weight) {
      const std::string base = freshFolder("rounding") + "/r";
      // The edge runs from the second word to the first, so "b a" and "2 1" in the output show
      // that the source is written before the target and that pairs are not reordered by word.
      writeAll(makeGraph({{"a", 1}, {"b", 1}}, {{1, 0, c.weight}}), base);
      BOOST_TEST(readBytes(base + ".pr") == crlf({"WORD 1  WORD 2  FREQUENCY", "b    a    " + c.written}));
      BOOST_TEST(readBytes(base + ".ptg") ==
                 crlf({"WORD 1            WORD 2            FREQUENCY",
                       "0000000002        0000000001        " + c.written}));
      BOOST_TEST(readBytes(base + ".net") == crlf({"*Vertices 2", "1\t\"a\"", "2\t\"b\"", "*Arcs", "2\t1\t" + c.pajek}));
      std::string stp = readBytes(base + ".stp.csv");
      // The leading CR LF ties the match to the start of a record, and the closing comma makes
      // sure that the whole number is compared, not just its first digits.
      BOOST_TEST(stp.find("\r\nb a," + c.statistics + ",") != std::string::npos, stp);
    }
  }
}

// The first byte alone tells whether the mark is absent, as the mark would come before the
// header's first letter. This covers the matrix as well as the seven files of a unit.
BOOST_AUTO_TEST_CASE(without_the_mark_files_start_with_their_header) {
  const std::string base = freshFolder("no-bom") + "/n";
  {
    TesselWriter writer(base, false);
    writer.setOutputs(true, true);
    writer.setMinimums(0, 0.0);
    writer.enableMatrix(true, {"a"});
    writer.write(makeGraph({{"a", 1}}, {}), "");
    writer.finish();
  }
  const std::vector<std::pair<std::string, char>> firsts = {
      {".wtg", 'W'}, {".wrd", 'W'}, {".ptg", 'W'}, {".pr", 'W'}, {".net", '*'}, {".stw.csv", 'N'},
      {".stp.csv", 'N'}, {".wrd.csv", 'S'}};
  for (const auto& first : firsts) {
    std::string bytes = readBytes(base + first.first);
    // Stops the test at an empty file, so that the first byte is looked at only when there is one.
    BOOST_TEST_REQUIRE(!bytes.empty(), first.first);
    BOOST_TEST(bytes[0] == first.second, first.first);
  }
  // The empty suffix that stands for the whole text becomes the row name ALL in the matrix.
  // Passing "" to crlf() drops the mark from the expected bytes.
  BOOST_TEST(readBytes(base + ".wrd.csv") == crlf({"Section,a", "ALL,1"}, ""));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TesselWriterFiltering)

BOOST_AUTO_TEST_CASE(minimums_filter_and_renumber_words_and_pairs) {
  // The expected lists hold records without the header, which is the same in all cases because
  // every kept word has one letter. The ids in `ptg` refer to the numbers given in `wtg`, so the
  // two lists of a case must be changed together.
  struct Case {
    const char* name;
    WordGraph graph;
    int minWord;
    double minPair;
    std::vector<std::string> wtg;  // records only
    std::vector<std::string> ptg;  // records only
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Ids are given after filtering, so they run from 1 without gaps. In the last case p and r fall
  // below 3, q and s become 1 and 2, and the pair from p to s is dropped despite its weight of 9.
  // The pair from s to q was added first but is written second, as records follow the order of
  // their source words. In the case with minimums below zero, 0.25 passes the filter and only then
  // rounds to 0.
  const std::vector<Case> cases = {
      {"third word is the first written", countText("x y z z z", [] { TesselConfig c; c.linkSteps = 1; return c; }()),
       3, 0.0, {"z    0000000001        0000000003"}, {}},
      {"a pair needs both its words", makeGraph({{"a", 5}, {"b", 1}, {"c", 4}}, {{0, 1, 10}, {0, 2, 3}, {1, 2, 10}}),
       3, 3.0, {"a    0000000001        0000000005", "c    0000000002        0000000004"},
       {"0000000001        0000000002        0000000003"}},
      {"a pair below the pair minimum", makeGraph({{"a", 5}, {"b", 5}}, {{0, 1, 2.9999}, {1, 0, 3.0}}),
       3, 3.0, {"a    0000000001        0000000005", "b    0000000002        0000000005"},
       {"0000000002        0000000001        0000000003"}},
      {"minimums of zero and below keep everything, weight 0 included",
       makeGraph({{"a", 1}, {"b", 1}}, {{0, 1, 0.0}, {1, 0, 0.25}}), -5, -1.0,
       {"a    0000000001        0000000001", "b    0000000002        0000000001"},
       {"0000000001        0000000002        0000000000", "0000000002        0000000001        0000000000"}},
      {"a weight that is not a number never passes", makeGraph({{"a", 1}, {"b", 1}}, {{0, 1, nan}}), 0, -1.0,
       {"a    0000000001        0000000001", "b    0000000002        0000000001"}, {}},
      {"gaps close up and pair ids follow", makeGraph({{"p", 1}, {"q", 7}, {"r", 2}, {"s", 9}}, {{3, 1, 4}, {1, 3, 5}, {0, 3, 9}}),
       3, 0.0, {"q    0000000001        0000000007", "s    0000000002        0000000009"},
       {"0000000001        0000000002        0000000005", "0000000002        0000000001        0000000004"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const std::string base = freshFolder("filter") + "/f";
      writeAll(c.graph, base, "", c.minWord, c.minPair);
      std::vector<std::string> wtg = {"WORD  ID NUMBER         FREQUENCY"};
      wtg.insert(wtg.end(), c.wtg.begin(), c.wtg.end());
      std::vector<std::string> ptg = {"WORD 1            WORD 2            FREQUENCY"};
      ptg.insert(ptg.end(), c.ptg.begin(), c.ptg.end());
      BOOST_TEST(readBytes(base + ".wtg") == crlf(wtg));
      BOOST_TEST(readBytes(base + ".ptg") == crlf(ptg));
    }
  }
}

BOOST_AUTO_TEST_CASE(the_filtered_graph_keeps_order_and_copies_properties) {
  WordGraph graph = makeGraph({{"a", 1}, {"b", 3}, {"c", 3}, {"d", 4}}, {{3, 1, 6.5}, {1, 2, 3.0}, {2, 1, 2.0}, {0, 3, 8}});
  TesselWriter writer("unused", true);
  writer.setMinimums(3, 3.0);
  WordGraph written = writer.filterGraph(graph);
  BOOST_TEST(counterprobe::vertexList(written) == (std::vector<std::string>{"b:3", "c:3", "d:4"}),
             boost::test_tools::per_element());
  std::vector<counterprobe::PairWeight> pairs = {{"b", "c", 3.0}, {"d", "b", 6.5}};
  BOOST_TEST(counterprobe::pairList(written) == pairs, boost::test_tools::per_element());
  BOOST_TEST(counterprobe::vertexList(graph).size() == 4u);  // the input is untouched
}

// Tries the two predicates directly on vertices and edges. A value equal to the minimum passes. A
// weight that is not a number fails even against -1e300, because every ordered comparison with it
// is false.
BOOST_AUTO_TEST_CASE(frequency_filters_compare_with_at_least) {
  WordGraph graph = makeGraph({{"a", 2}, {"b", 3}}, {{0, 1, 2.5}, {1, 0, std::nan("")}});
  VertexFrequencyFilter words(3, graph);
  BOOST_TEST(!words(0));
  BOOST_TEST(words(1));
  EdgeFrequencyFilter pairs(2.5, graph);
  BOOST_TEST(pairs(boost::edge(0, 1, graph).first));
  BOOST_TEST(!pairs(boost::edge(1, 0, graph).first));
  EdgeFrequencyFilter anyPair(-1e300, graph);
  BOOST_TEST(!anyPair(boost::edge(1, 0, graph).first));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TesselWriterStatistics)

BOOST_AUTO_TEST_CASE(statistics_files_by_case) {
  // Each case sets the text, the way it is counted and the minimums, then gives both statistics
  // files in full. All figures derive from the graph after filtering, so a change in counting or
  // in the minimums shows up here too.
  struct Case {
    const char* name;
    std::string text;
    int minWord;
    double minPair;
    TesselConfig config;
    std::vector<std::string> stw;
    std::vector<std::string> stp;
  };
  // With linear strength a pair weighs less the further apart its words are. In "a x b" the
  // neighbours count 1 and "a b", two steps apart, counts 0.666667, so the weights add up to
  // 2.666667.
  TesselConfig linear;
  linear.strength = LINEAR;
  // In the second case the text has 15 words, but only the 5 of "w" pass, so its proportion is
  // 5/5. The term is then -1 * ln 1, a negative zero that prints as "-0.000000", while the entropy
  // above it prints as "0.000000". In the linear case "a b" has proportion 0.666667 / 2.666667 =
  // 0.25 and mutual information ln(0.25 / (1/3 * 1/3)) = ln 2.25 = 0.810930.
  const std::vector<Case> cases = {
      {"two words once each", "a b", 0, 0.0, TesselConfig(),
       {"Number of words,2", "Number of unique words,2", "Average word frequency,1.000000", "Entropy,0.693147", "",
        "Word,Frequency,Proportion,Entropy Term", "a,1,0.500000,0.346574", "b,1,0.500000,0.346574"},
       {"Number of pairs,1.000000", "Number of unique pairs,1", "Average pair frequency,1.000000",
        "Pair entropy,0.000000", "", "Pair,Frequency,Proportion,Entropy Term,Mutual Information",
        "a b,1.000000,1.000000,-0.000000,1.386294"}},
      {"only what passed the minimums counts", "w w w w w a b c d e f g h i j", 3, 3.0, TesselConfig(),
       {"Number of words,5", "Number of unique words,1", "Average word frequency,5.000000", "Entropy,0.000000", "",
        "Word,Frequency,Proportion,Entropy Term", "w,5,1.000000,-0.000000"},
       {"Number of pairs,0.000000", "Number of unique pairs,0", "Average pair frequency,nan", "Pair entropy,0.000000",
        "", "Pair,Frequency,Proportion,Entropy Term,Mutual Information"}},
      {"a linear weight unrounded", "a x b", 0, 0.0, linear,
       {"Number of words,3", "Number of unique words,3", "Average word frequency,1.000000", "Entropy,1.098612", "",
        "Word,Frequency,Proportion,Entropy Term", "a,1,0.333333,0.366204", "x,1,0.333333,0.366204",
        "b,1,0.333333,0.366204"},
       {"Number of pairs,2.666667", "Number of unique pairs,3", "Average pair frequency,0.888889",
        "Pair entropy,1.082196", "", "Pair,Frequency,Proportion,Entropy Term,Mutual Information",
        "a x,1.000000,0.375000,0.367811,1.216395", "a b,0.666667,0.250000,0.346574,0.810930",
        "x b,1.000000,0.375000,0.367811,1.216395"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const std::string base = freshFolder("statistics") + "/s";
      writeAll(countText(c.text, c.config), base, "", c.minWord, c.minPair);
      BOOST_TEST(readBytes(base + ".stw.csv") == crlf(c.stw));
      BOOST_TEST(readBytes(base + ".stp.csv") == crlf(c.stp));
    }
  }
}

BOOST_AUTO_TEST_CASE(entropy_terms_and_rounding_by_value) {
  // These comparisons have no tolerance, so the term must be the exact product, with no other
  // order of operations that would change the last bit.
  BOOST_TEST(entropyTerm(1, 2) == -0.5 * std::log(0.5));
  BOOST_TEST(entropyTerm(3, 3) == 0.0);
  // Negative zero equals zero, so the line before cannot tell them apart; the sign bit can. The
  // sign matters because it is visible in the statistics file as "-0.000000".
  BOOST_TEST(std::signbit(entropyTerm(3, 3)));
  struct Case {
    double x;
    int rounded;
  };
  // Halves move away from zero on both sides. Results beyond the range of int stop at its ends,
  // and a value that is not a number gives 0. The lowest int is written as -2147483647 - 1 because
  // the literal 2147483648 does not fit in an int.
  const std::vector<Case> cases = {
      {2.5, 3}, {-2.5, -3}, {0.4, 0}, {-0.4, 0}, {0.5, 1}, {-0.5, -1}, {1.4999, 1}, {0.0, 0},
      {2147483646.5, 2147483647}, {-2147483647.5, -2147483647 - 1},
      {1e300, 2147483647}, {-1e300, -2147483647 - 1}, {std::nan(""), 0},
  };
  for (const Case& c : cases) {
    BOOST_TEST(roundHalfAway(c.x) == c.rounded, "x " << c.x);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TesselWriterFiles)

BOOST_AUTO_TEST_CASE(names_follow_the_base_name_and_suffix) {
  // The whole folder is compared, so a file too many fails the case just like one that is missing.
  // The expected names are in alphabetical order because the lists are compared element by
  // element.
  struct Case {
    const char* name;
    std::string suffix;
    bool pajek;
    bool statistics;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"whole text, four files", "", false, false, {"news.pr", "news.ptg", "news.wrd", "news.wtg"}},
      {"section, four files", "00003", false, false,
       {"news_00003.pr", "news_00003.ptg", "news_00003.wrd", "news_00003.wtg"}},
      {"section with Pajek", "00003", true, false,
       {"news_00003.net", "news_00003.pr", "news_00003.ptg", "news_00003.wrd", "news_00003.wtg"}},
      {"whole text with statistics", "", false, true,
       {"news.pr", "news.ptg", "news.stp.csv", "news.stw.csv", "news.wrd", "news.wtg"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const std::string folder = freshFolder("names");
      TesselWriter writer(folder + "/news", true);
      // The four list files are written whatever these switches say: the first turns on the Pajek
      // file, the second both statistics files. No minimums are set, as a file is created even
      // when it holds just a header.
      writer.setOutputs(c.pajek, c.statistics);
      writer.write(makeGraph({{"a", 1}}, {}), c.suffix);
      BOOST_TEST(listFolder(folder) == c.files, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(a_file_that_cannot_be_created_is_logged_and_the_rest_written) {
  // Blocks one file type at a time and checks that just that one is reported. The loop relies on
  // the type values running without gaps from WRD to STP.
  for (int type = WRD; type <= STP; ++type) {
    BOOST_TEST_CONTEXT("type " << type) {
      const std::string base = freshFolder("blocked") + "/b";
      // Both arrays are indexed by the type value, so their order must match the enumeration,
      // which differs from the order of writing. A new file type needs an entry in each, and the
      // loop's upper end moved.
      const char* endings[] = {".wrd", ".wtg", ".pr", ".ptg", ".net", ".stw.csv", ".stp.csv"};
      const char* failures[] = {"WRD file was not written correctly.", "WTG file was not written correctly.",
                                "PR file was not written correctly.", "PTG file was not written correctly.",
                                "Pajek file was not written correctly.", "STW file was not written correctly.",
                                "STP file was not written correctly."};
      // A directory with the file's name makes opening it for writing fail whatever rights the
      // user has, which a read-only file would not do for root.
      std::filesystem::create_directory(base + endings[type]);
      LogCapture capture;
      writeAll(makeGraph({{"a", 1}, {"b", 1}}, {{0, 1, 1}}), base);
      // The message joins the file type, the system's own error text and the full name, so the
      // expected string depends on the platform's wording.
      std::vector<LoggedLine> errors = {
          {LOG_ERROR, failures[type] + std::string(" (Is a directory)\n\tFilename: ") + base + endings[type]}};
      BOOST_TEST(capture.atLevel(LOG_ERROR) == errors, boost::test_tools::per_element());
      for (const char* ending : kEndings) {
        if (std::string(ending) != endings[type]) {
          BOOST_TEST(std::filesystem::is_regular_file(base + ending), ending);
        }
      }
    }
  }
  // Several folders of this path do not exist, and the writer does not create them.
  const std::string missing = freshFolder("missing") + "/no/such/folder/x";
  TesselWriter writer(missing, true);
  LogCapture capture;
  // writeFile takes its own base name, adds the ending itself and returns whether the file was
  // written. The second call goes to another folder with the same writer and succeeds, so the
  // earlier failure does not stick.
  BOOST_TEST(!writer.writeFile(WordGraph(), missing, PTG));
  BOOST_TEST(writer.writeFile(WordGraph(), freshFolder("present") + "/x", PTG));
  // The progress line comes before the attempt to write, so a failed file has both lines, in this
  // order. This test compares all captured lines, not those of one level.
  std::vector<LoggedLine> expected = {
      {LOG_PROGRESS, "Writing word pair frequency list by word tag."},
      {LOG_ERROR, "PTG file was not written correctly. (No such file or directory)\n\tFilename: " + missing + ".ptg"},
      {LOG_PROGRESS, "Writing word pair frequency list by word tag."}};
  BOOST_TEST(capture.lines == expected, boost::test_tools::per_element());
}

// Units 00001 and 00003 on a full device, 00002 beside them: each failure
// line names its own file, so the units' failures are told apart.
BOOST_AUTO_TEST_CASE(a_full_device_is_reported_as_a_failed_file_by_its_name) {
  // The device /dev/full opens normally and refuses the data with "No space left on device". This
  // reaches failures that appear only while writing or closing, which a blocked name cannot.
  // Systems without the device skip the test.
  if (!std::filesystem::exists("/dev/full")) {
    BOOST_TEST_MESSAGE("no /dev/full here; skipped");
    return;
  }
  const std::string base = freshFolder("full") + "/f";
  // In the order the files of a unit are completed.
  const std::vector<std::pair<std::string, std::string>> files = {
      {".wtg", "WTG"}, {".wrd", "WRD"}, {".ptg", "PTG"}, {".pr", "PR"}, {".net", "Pajek"}, {".stw.csv", "STW"},
      {".stp.csv", "STP"}};
  std::vector<LoggedLine> errors;
  for (const char* full : {"_00001", "_00003"}) {
    for (const auto& file : files) {
      // The links must exist before the writer runs, so that opening the usual name leads to the
      // device. The expected lines are built in the same loop, unit by unit and file by file,
      // giving 14 errors in the order they must be logged.
      std::filesystem::create_symlink("/dev/full", base + full + file.first);
      errors.push_back({LOG_ERROR, file.second + " file was not written correctly. (No space left on device)\n"
                                       "\tFilename: " + base + full + file.first});
    }
  }
  LogCapture capture;
  {
    // The writer ends with this block, before the log is read. One writer handles all three units,
    // which also tests that a failed unit does not disturb the next.
    TesselWriter writer(base, true);
    writer.setOutputs(true, true);
    for (const char* suffix : {"00001", "00002", "00003"}) writer.write(countText("a b a b a b"), suffix);
  }
  BOOST_TEST(capture.atLevel(LOG_ERROR) == errors, boost::test_tools::per_element());
  // The files of the middle unit have no links, so finding regular files here shows that they were
  // written between two failing units.
  for (const auto& file : files) BOOST_TEST(std::filesystem::is_regular_file(base + "_00002" + file.first));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TesselWriterMatrix)

BOOST_AUTO_TEST_CASE(matrix_rows_by_case) {
  // A case gives the column words, the units as suffix and text, and the lines of the one matrix
  // file they share. Each unit adds one row, in the order of the write calls.
  struct Case {
    const char* name;
    std::vector<std::string> columns;
    std::vector<std::pair<std::string, std::string>> units;  // suffix and text
    std::vector<std::string> lines;
  };
  // Columns keep the order and repeats of the given list. The minimums of 3 do not apply to the
  // matrix, so "gamma", which occurs once, is shown as 1. An empty text still gets a row, filled
  // with zeros. A column that is a single double quote is written as four: the quote is doubled
  // and then enclosed in two more.
  const std::vector<Case> cases = {
      {"sections in call order, rare words counted in full",
       {"alpha", "beta", "gamma"},
       {{"00001", "alpha beta alpha beta alpha beta"}, {"00002", "gamma"}, {"00003", ""}},
       {"Section,alpha,beta,gamma", "00001,3,3,0", "00002,0,0,1", "00003,0,0,0"}},
      {"the whole text is the row ALL", {"b", "a"}, {{"", "a b b"}}, {"Section,b,a", "ALL,2,1"}},
      {"no column words", {}, {{"00001", "a"}, {"00002", "b"}}, {"Section", "00001", "00002"}},
      {"a column word twice", {"a", "a"}, {{"00001", "a a"}}, {"Section,a,a", "00001,2,2"}},
      {"words match byte for byte", {"A", "caf\xC3\xA9"}, {{"00001", "a caf\xC3\xA9 cafe"}},
       {"Section,A,caf\xC3\xA9", "00001,0,1"}},
      // A field with a comma, a double quote, CR or LF is quoted as CSV does,
      // so the header has as many fields as the rows; others stay bare. (No
      // word holds an LF: words end at white space.)
      {"fields with CSV separators are quoted",
       {"a,b", "say\"hi", "\"", "x\ry", "plain"},
       {{"00001", "a,b say\"hi a,b \" plain"}},
       {"Section,\"a,b\",\"say\"\"hi\",\"\"\"\",\"x\ry\",plain", "00001,2,1,1,0,1"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      const std::string base = freshFolder("matrix") + "/m";
      {
        TesselWriter writer(base, true);
        writer.setMinimums(3, 3.0);
        writer.enableMatrix(true, c.columns);
        for (const auto& unit : c.units) writer.write(countText(unit.second), unit.first);
        // Called once after the last unit, since the rows of all units go to the same file.
        writer.finish();
      }
      BOOST_TEST(readBytes(base + ".wrd.csv") == crlf(c.lines));
    }
  }
}

// The columns can be replaced until the first unit is written, since the header is then fixed.
// After that, enabling again throws, while turning the matrix off is allowed.
BOOST_AUTO_TEST_CASE(matrix_enabling_rules) {
  const std::string base = freshFolder("matrix-enable") + "/m";
  TesselWriter writer(base, true);
  writer.enableMatrix(true, {"x"});
  writer.enableMatrix(true, {"a"});  // not open yet: the last call counts
  writer.write(makeGraph({{"a", 2}}, {}), "00001");
  BOOST_CHECK_EXCEPTION(writer.enableMatrix(true, {"b"}), std::domain_error, [](const std::domain_error& e) {
    return std::string(e.what()) == "Matrix output may not be reenabled.";
  });
  // The refused call changes nothing: the matrix is still on and its column is still "a", so this
  // unit is counted as 00002,5.
  writer.write(makeGraph({{"a", 5}}, {}), "00002");
  // Turning the matrix off keeps the rows already written; the unit that follows adds none, so 7
  // does not appear in the file.
  writer.enableMatrix(false, {});
  writer.write(makeGraph({{"a", 7}}, {}), "00003");
  writer.finish();
  BOOST_TEST(readBytes(base + ".wrd.csv") == crlf({"Section,a", "00001,2", "00002,5"}));
}

// Opening is tried again at each unit, so two units log the same refusal twice, and finish() adds
// no further line. The units' own files do not depend on the matrix and are still written, as the
// last check shows.
BOOST_AUTO_TEST_CASE(a_matrix_that_does_not_open_is_retried_per_unit) {
  const std::string folder = freshFolder("matrix-blocked");
  const std::string base = folder + "/m";
  std::filesystem::create_directory(base + ".wrd.csv");
  LogCapture capture;
  {
    TesselWriter writer(base, true);
    writer.enableMatrix(true, {"a"});
    writer.write(makeGraph({{"a", 4}}, {}), "00001");
    writer.write(makeGraph({{"a", 4}}, {}), "00002");
    writer.finish();
  }
  const std::string refusal = "Failed to open file for writing matrix : " + base + ".wrd.csv (Is a directory)";
  std::vector<LoggedLine> errors = {{LOG_ERROR, refusal}, {LOG_ERROR, refusal}};
  BOOST_TEST(capture.atLevel(LOG_ERROR) == errors, boost::test_tools::per_element());
  BOOST_TEST(readBytes(base + "_00002.wrd") == crlf({"WORD  FREQUENCY", "a    0000000004"}));
}

// Here the file opens but cannot take the data. Unlike a failed opening, this is one failure of
// one file, so three units give a single error line, in the form used for the other files. The
// units' own files go to the normal folder and log no error.
BOOST_AUTO_TEST_CASE(a_matrix_that_cannot_be_written_is_reported_once) {
  if (!std::filesystem::exists("/dev/full")) {
    BOOST_TEST_MESSAGE("no /dev/full here; skipped");
    return;
  }
  const std::string base = freshFolder("matrix-full") + "/m";
  std::filesystem::create_symlink("/dev/full", base + ".wrd.csv");
  LogCapture capture;
  {
    TesselWriter writer(base, true);
    writer.enableMatrix(true, {"a"});
    for (const char* suffix : {"00001", "00002", "00003"}) writer.write(makeGraph({{"a", 4}}, {}), suffix);
    writer.finish();
  }
  std::vector<LoggedLine> errors = {
      {LOG_ERROR, "Matrix file was not written correctly. (No space left on device)\n\tFilename: " + base + ".wrd.csv"}};
  BOOST_TEST(capture.atLevel(LOG_ERROR) == errors, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()
