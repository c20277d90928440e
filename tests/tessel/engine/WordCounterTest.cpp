// Checks of the word and pair counter: the worked examples, the three link
// strengths with their single-precision values, pair order, the sentence mark,
// byte-order marks, repeated calls, the link settings it refuses, and a
// comparison with a plain link-by-link count on random texts.
#include <boost/test/unit_test.hpp>

#include <climits>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exceptions/ExceptionBase.h"
#include "tessel/engine/WordCounter.h"
#include "utils/SentenceMark.h"
#include "CounterProbeSupport.h"

using counterprobe::countText;
using counterprobe::countTexts;
using counterprobe::pairList;
using counterprobe::PairWeight;
using counterprobe::vertexList;

namespace {

// Sets only the three link settings and checks none of them, so the limit tests can pass zero,
// negative or unknown values through it. The other fields stay as TesselConfig's constructor
// leaves them.
TesselConfig linkConfig(int strength, int linkSteps = 3, bool preserveOrder = true) {
  TesselConfig config;
  config.strength = strength;
  config.linkSteps = linkSteps;
  config.preserveOrder = preserveOrder;
  return config;
}


// The count as the algorithm reads, one link at a time straight into the
// graph, with each weight computed afresh: the yardstick for the counter.
class PlainCounter {
 public:
  // The window holds vertices with the newest first, so window[i] is the word i places back. It is
  // local to the call, so no link reaches into an earlier call, while graph and index persist and
  // let a later call add to the same words and pairs.
  void count(const std::string& text, const TesselConfig& config) {
    std::istringstream in(text);
    std::deque<WordVertexId> window;
    std::string word;
    // Extraction splits at white space and strips no byte-order mark, so a text that begins with
    // one must not be compared with this counter.
    while (in >> word) {
      // Only a token equal to the whole mark ends the sentence; a mark stuck to other characters
      // is counted as part of a word.
      if (word == SENTENCE_MARK) {
        window.clear();
        continue;
      }
      // A word gets its vertex at its first occurrence, before any link is made, so vertices stand
      // in the order in which words first appear, over all calls.
      auto found = index.find(word);
      WordVertexId current;
      if (found == index.end()) {
        current = boost::add_vertex(graph);
        graph[current].word = word;
        index[word] = current;
      } else {
        current = found->second;
      }
      ++graph[current].frequency;
      window.push_front(current);
      // Keeps the current word and linkSteps words before it: with 3 steps, four entries and
      // distances 1 to 3. The cast comes before the + 1, so linkSteps of INT_MAX does not overflow
      // a signed int.
      if (window.size() > static_cast<std::size_t>(config.linkSteps) + 1) window.pop_back();
      for (std::size_t i = 1; i < window.size(); ++i) {
        WordVertexId source = window[i];
        WordVertexId target = current;
        // A word is never linked to itself, but the repeat still takes up a place in the window.
        // In "a a b" the second a makes no pair, and b then links to both, giving a-b a weight of
        // 2.
        if (source == target) continue;
        // Without order the word that sorts first becomes the source, so both directions add to
        // one edge. std::string compares bytes as unsigned values: Z comes before a, and the bytes
        // of an accented letter come after z.
        if (!config.preserveOrder && graph[source].word > graph[target].word) std::swap(source, target);
        // The graph is directed, so the look-up finds just this direction. Looking before adding
        // keeps a single edge for each ordered pair, which gathers the weight of all its links.
        auto edge = boost::edge(source, target, graph);
        if (!edge.second) edge = boost::add_edge(source, target, graph);
        // Each link is added on its own, with a rounding after each addition. Summing a call's
        // links first could give another last digit, and the tests compare weights exactly.
        graph[edge.first].frequency += weight(i, config);
      }
    }
  }

  // Weights are worked out in float and only then widened to double. Any strength other than
  // LINEAR or EXPONENTIAL counts as constant and gives 1.
  static double weight(std::size_t distance, const TesselConfig& config) {
    if (config.strength == LINEAR) {
      // Falls in even steps from 1 at distance 1 to about 1/linkSteps at the edge of the window:
      // with 3 steps, 1, then 2/3, then 1/3. Storing the result in a float drops any extra
      // precision the expression was evaluated with.
      float f = 1.0f - (static_cast<float>(distance) - 1.0f) / static_cast<float>(config.linkSteps);
      return f;
    }
    if (config.strength == EXPONENTIAL) {
      float f = 1.0f;
      // Halves distance - 1 times, so distance 1 gives 1 and distance 4 gives 0.125. Repeated
      // float halving also settles where very small weights turn into zero.
      for (std::size_t j = 1; j < distance; ++j) f *= 0.5f;
      return f;
    }
    return 1.0;
  }

  WordGraph graph;

 private:
  // Finds the vertex of a word seen before, in this call or an earlier one. Vertices are never
  // removed from graph, so the stored ids stay valid.
  std::map<std::string, WordVertexId> index;
};

// Each word has a space before it and none after, so the result fits between "first" and " last";
// a count of 0 gives an empty string. The words are all different, so each filler adds exactly one
// vertex.
std::string fillerWords(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " w" + std::to_string(i);
  return text;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(WordCounterExamples)

BOOST_AUTO_TEST_CASE(the_cat_saw_the_dog_by_strength_and_order) {
  struct Case {
    const char* name;
    TesselConfig config;
    std::vector<PairWeight> pairs;
  };
  // These are the float results written out as doubles, not the nearest floats to 1/3 and 2/3. For
  // instance, 1 - 2/3 in float gives 0.33333331, while 1/3 in float is 0.33333334.
  const double third = 0.3333333134651184;
  const double twoThirds = 0.6666666269302368;
  // With three steps the first "the" is four places before "dog", out of reach, so the-dog comes
  // from the second "the" alone and weighs 1. Linear cat-the lies at distance 2 and weighs two
  // thirds. Without order, the-cat and cat-the fall together into cat-the with weight 2.
  const std::vector<Case> cases = {
      {"constant",
       linkConfig(CONSTANT),
       {{"the", "cat", 1}, {"the", "saw", 1}, {"the", "dog", 1}, {"cat", "the", 1},
        {"cat", "saw", 1}, {"cat", "dog", 1}, {"saw", "the", 1}, {"saw", "dog", 1}}},
      {"constant without order",
       linkConfig(CONSTANT, 3, false),
       {{"cat", "the", 2}, {"cat", "saw", 1}, {"cat", "dog", 1}, {"saw", "the", 2},
        {"dog", "the", 1}, {"dog", "saw", 1}}},
      {"linear",
       linkConfig(LINEAR),
       {{"the", "cat", 1}, {"the", "saw", twoThirds}, {"the", "dog", 1}, {"cat", "the", twoThirds},
        {"cat", "saw", 1}, {"cat", "dog", third}, {"saw", "the", 1}, {"saw", "dog", twoThirds}}},
      {"exponential",
       linkConfig(EXPONENTIAL),
       {{"the", "cat", 1}, {"the", "saw", 0.5}, {"the", "dog", 1}, {"cat", "the", 0.5},
        {"cat", "saw", 1}, {"cat", "dog", 0.25}, {"saw", "the", 1}, {"saw", "dog", 0.5}}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      WordGraph graph = countText("the cat saw the dog", c.config);
      std::vector<std::string> vertices = vertexList(graph);
      // The same for all four cases, since strength and order affect only the pairs, never the
      // word counts.
      std::vector<std::string> expectedVertices = {"the:2", "cat:1", "saw:1", "dog:1"};
      BOOST_TEST(vertices == expectedVertices, boost::test_tools::per_element());
      BOOST_TEST(pairList(graph) == c.pairs, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(alpha_beta_with_the_defaults) {
  WordGraph graph = countText("alpha beta alpha beta alpha beta");
  std::vector<std::string> expectedVertices = {"alpha:3", "beta:3"};
  BOOST_TEST(vertexList(graph) == expectedVertices, boost::test_tools::per_element());
  // The window of three gives alpha-beta three links at distance 1 and two at distance 3, together
  // 5; beta-alpha has two at distance 1 and one at distance 3, together 3. At distance 2 a word
  // meets itself and is not linked.
  std::vector<PairWeight> expectedPairs = {{"alpha", "beta", 5}, {"beta", "alpha", 3}};
  BOOST_TEST(pairList(graph) == expectedPairs, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(WordCounterWeights)

BOOST_AUTO_TEST_CASE(weights_per_distance_are_single_precision_values) {
  struct Case {
    const char* name;
    TesselConfig config;
    std::vector<double> byDistance;  // weight of the pair first-last at distance 1, 2, ...
  };
  // Each list must have exactly as many weights as the case has link steps, because its length is
  // also used below to place a pair one step outside the window.
  const std::vector<Case> cases = {
      {"constant, 5 steps", linkConfig(CONSTANT, 5), {1, 1, 1, 1, 1}},
      {"linear, 3 steps", linkConfig(LINEAR, 3), {1.0, 0.6666666269302368, 0.3333333134651184}},
      {"linear, 5 steps", linkConfig(LINEAR, 5),
       {1.0, 0.800000011920929, 0.6000000238418579, 0.3999999761581421, 0.19999998807907104}},
      {"linear, 1 step", linkConfig(LINEAR, 1), {1.0}},
      {"exponential, 6 steps", linkConfig(EXPONENTIAL, 6), {1, 0.5, 0.25, 0.125, 0.0625, 0.03125}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      for (std::size_t distance = 1; distance <= c.byDistance.size(); ++distance) {
        // "first", distance - 1 fillers, "last": they meet once, at that distance.
        std::string text = "first" + fillerWords(static_cast<int>(distance) - 1) + " last";
        WordGraph graph = countText(text, c.config);
        // Vertices are numbered by first occurrence and the fillers are distinct, so "first" is
        // vertex 0 and "last" has the highest number.
        auto edge = boost::edge(0, boost::num_vertices(graph) - 1, graph);
        // Must stop the test on failure: without an edge there is no valid descriptor for the next
        // line to read.
        BOOST_TEST_REQUIRE(edge.second, "distance " << distance);
        BOOST_TEST(graph[edge.first].frequency == c.byDistance[distance - 1], "distance " << distance);
      }
      // One step beyond the window links nothing.
      std::string text = "first" + fillerWords(static_cast<int>(c.byDistance.size())) + " last";
      // As many fillers as there are weights put "last" at distance size + 1: with 3 steps, three
      // fillers and distance 4.
      WordGraph graph = countText(text, c.config);
      BOOST_TEST(!boost::edge(0, boost::num_vertices(graph) - 1, graph).second);
    }
  }
}

BOOST_AUTO_TEST_CASE(exponential_weights_run_out_after_150_steps) {
  TesselConfig config = linkConfig(EXPONENTIAL, 200);
  struct Case {
    int distance;
    double weight;
  };
  // Distance d takes d - 1 halvings. At 150 that gives 2^-149, the smallest float above zero; one
  // more halving lies midway between that and zero and rounds to zero.
  const std::vector<Case> cases = {
      {149, 2.0 * std::numeric_limits<float>::denorm_min()},
      {150, std::numeric_limits<float>::denorm_min()},
      {151, 0.0},
      {200, 0.0},
  };
  for (const Case& c : cases) {
    std::string text = "first" + fillerWords(c.distance - 1) + " last";
    WordGraph graph = countText(text, config);
    auto edge = boost::edge(0, boost::num_vertices(graph) - 1, graph);
    // The edge is required at distances 151 and 200 too: a link within the window makes its pair
    // even when its weight has become zero.
    BOOST_TEST_REQUIRE(edge.second, "distance " << c.distance);
    BOOST_TEST(graph[edge.first].frequency == c.weight, "distance " << c.distance);
  }
}

BOOST_AUTO_TEST_CASE(weights_add_link_by_link_across_calls) {
  // 1 + 2^-53 rounds back to 1, so two such links after a first call leave
  // the weight at 1; summing the two links first would give 1 + 2^-52.
  TesselConfig config = linkConfig(EXPONENTIAL, 60);
  // 53 fillers put y at distance 54 from x, which takes 53 halvings and gives 2^-53. This lies
  // within the 60 steps, and the mark between the two copies keeps them from linking to each
  // other.
  const std::string farApart = "x" + fillerWords(53) + " y";
  std::vector<std::string> parts = {"x y", farApart + " " + SENTENCE_MARK + " " + farApart};
  WordGraph graph = countTexts(parts, config);
  auto edge = boost::edge(0, 1, graph);
  BOOST_TEST_REQUIRE(edge.second);
  BOOST_TEST(graph[edge.first].frequency == 1.0);
  PlainCounter plain;
  for (const std::string& part : parts) plain.count(part, config);
  BOOST_TEST(pairList(graph) == pairList(plain.graph), boost::test_tools::per_element());
}

// The window size must not overflow at INT_MAX. The linear weights here come out as 1, since a
// fall of about 2^-31 per step is lost in a float. Three pairs remain, a-b, a-c and b-c, because
// the mark cuts off d.
BOOST_AUTO_TEST_CASE(any_positive_int_is_a_usable_window) {
  for (int strength : {CONSTANT, LINEAR, EXPONENTIAL}) {
    TesselConfig config = linkConfig(strength, INT_MAX);
    WordGraph graph = countText("a b c " + SENTENCE_MARK + " d", config);
    PlainCounter plain;
    plain.count("a b c " + SENTENCE_MARK + " d", config);
    BOOST_TEST(pairList(graph) == pairList(plain.graph), boost::test_tools::per_element());
    BOOST_TEST(pairList(graph).size() == 3u);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(WordCounterText)

BOOST_AUTO_TEST_CASE(texts_and_their_words_and_pairs) {
  struct Case {
    const char* name;
    std::vector<std::string> parts;  // one count call each
    TesselConfig config;
    // Written as word:count in order of first occurrence. Both this list and pairs are compared
    // element by element, so their order matters as well as their content.
    std::vector<std::string> vertices;
    std::vector<PairWeight> pairs;
  };
  // The UTF-8 byte-order mark. In the case names "mark" can mean this one or the sentence mark;
  // the text of the case shows which.
  const std::string bom = "\xEF\xBB\xBF";
  // Among the less obvious rows, "b a a b" links b to a at distances 1 and 2, and a to b likewise,
  // so each direction weighs 2 and dropping the order gives a single 4. Strings with a NUL inside
  // are built with an explicit length, as a plain literal would end at the NUL.
  const std::vector<Case> cases = {
      {"empty", {""}, TesselConfig(), {}, {}},
      {"white space and marks", {" \t\n\r\v\f " + SENTENCE_MARK + " " + SENTENCE_MARK + "\n"}, TesselConfig(), {}, {}},
      {"one word", {"word"}, TesselConfig(), {"word:1"}, {}},
      {"one word repeated", {"a a a"}, TesselConfig(), {"a:3"}, {}},
      {"mark ends the window", {"a b " + SENTENCE_MARK + " c d"}, TesselConfig(), {"a:1", "b:1", "c:1", "d:1"},
       {{"a", "b", 1}, {"c", "d", 1}}},
      {"marks in a row, first and last",
       {SENTENCE_MARK + " a b " + SENTENCE_MARK + " " + SENTENCE_MARK + "\n" + SENTENCE_MARK + " c d " + SENTENCE_MARK},
       TesselConfig(), {"a:1", "b:1", "c:1", "d:1"}, {{"a", "b", 1}, {"c", "d", 1}}},
      {"mark without spaces round it is part of a word", {"a" + SENTENCE_MARK + " b"}, TesselConfig(),
       {"a" + SENTENCE_MARK + ":1", "b:1"}, {{"a" + SENTENCE_MARK, "b", 1}}},
      {"one step links neighbours only", {"a b c"}, linkConfig(CONSTANT, 1), {"a:1", "b:1", "c:1"},
       {{"a", "b", 1}, {"b", "c", 1}}},
      {"the fourth word back is never linked", {"a b c d e"}, TesselConfig(),
       {"a:1", "b:1", "c:1", "d:1", "e:1"},
       {{"a", "b", 1}, {"a", "c", 1}, {"a", "d", 1}, {"b", "c", 1}, {"b", "d", 1}, {"b", "e", 1},
        {"c", "d", 1}, {"c", "e", 1}, {"d", "e", 1}}},
      {"a repeated word links once per occurrence", {"a a b"}, TesselConfig(), {"a:2", "b:1"},
       {{"a", "b", 2}}},
      {"order kept", {"b a a b"}, TesselConfig(), {"b:2", "a:2"}, {{"b", "a", 2}, {"a", "b", 2}}},
      {"order dropped", {"b a a b"}, linkConfig(CONSTANT, 3, false), {"b:2", "a:2"}, {{"a", "b", 4}}},
      {"byte order without order: Z before a", {"apple Zebra"}, linkConfig(CONSTANT, 3, false),
       {"apple:1", "Zebra:1"}, {{"Zebra", "apple", 1}}},
      {"byte order without order: high bytes last", {"\xC3\xA9t\xC3\xA9 zoo"}, linkConfig(CONSTANT, 3, false),
       {"\xC3\xA9t\xC3\xA9:1", "zoo:1"}, {{"zoo", "\xC3\xA9t\xC3\xA9", 1}}},
      {"a mark at the start is skipped", {bom + "a b"}, TesselConfig(), {"a:1", "b:1"}, {{"a", "b", 1}}},
      {"a mark inside belongs to its word", {"a " + bom + "b"}, TesselConfig(), {"a:1", bom + "b:1"},
       {{"a", bom + "b", 1}}},
      {"a lone mark at the start is no word", {bom + " a"}, TesselConfig(), {"a:1"}, {}},
      {"bytes 80 and up, control bytes and NUL are word bytes",
       {std::string("x\x01y \xA0 z\0z", 9)}, TesselConfig(),
       {"x\x01y:1", "\xA0:1", std::string("z\0z", 3) + ":1"},
       {{"x\x01y", "\xA0", 1}, {"x\x01y", std::string("z\0z", 3), 1}, {"\xA0", std::string("z\0z", 3), 1}}},
      {"calls add up but never link across", {"a b", "c d", "b a"}, TesselConfig(),
       {"a:2", "b:2", "c:1", "d:1"}, {{"a", "b", 1}, {"b", "a", 1}, {"c", "d", 1}}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      WordGraph graph = countTexts(c.parts, c.config);
      BOOST_TEST(vertexList(graph) == c.vertices, boost::test_tools::per_element());
      BOOST_TEST(pairList(graph) == c.pairs, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(words_longer_than_a_read_block_stay_whole) {
  // Words that straddle the counter's read blocks, at several offsets.
  std::string text;
  std::vector<std::string> words;
  for (int i = 0; i < 40; ++i) {
    // Lengths grow by 97 a word, from 3000 to 6783 letters, so word ends fall at shifting offsets.
    // The number at the end keeps words distinct although the letters repeat after 26.
    words.push_back(std::string(3000 + 97 * i, static_cast<char>('a' + i % 26)) + std::to_string(i));
    text += words.back() + (i % 3 == 0 ? "\n" : " ");
  }
  PlainCounter plain;
  plain.count(text, TesselConfig());
  WordGraph graph = countText(text);
  // Catches a word cut in two or two words run together, either of which would change the number
  // of vertices.
  BOOST_TEST(boost::num_vertices(graph) == words.size());
  BOOST_TEST(vertexList(graph) == vertexList(plain.graph), boost::test_tools::per_element());
  BOOST_TEST(pairList(graph) == pairList(plain.graph), boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(a_failed_stream_counts_nothing) {
  std::istringstream text("a b c");
  // The stream has failed before the call although its text is unread; the count must neither
  // throw nor add a word.
  text.setstate(std::ios::failbit);
  WordCounter counter;
  counter.count(text, TesselConfig());
  BOOST_TEST(boost::num_vertices(counter.getGraph()) == 0u);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(WordCounterLimits)

BOOST_AUTO_TEST_CASE(link_settings_out_of_range_are_refused_before_counting) {
  struct Case {
    int linkSteps;
    int strength;
  };
  // Covers link steps below 1, down to INT_MIN, and strengths just outside the 1 to 3 that the
  // random test below uses.
  const std::vector<Case> cases = {{0, CONSTANT}, {-1, LINEAR}, {INT_MIN, EXPONENTIAL}, {3, 0}, {3, 4}, {3, -1}};
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT("linkSteps " << c.linkSteps << ", strength " << c.strength) {
      WordCounter counter;
      // An accepted count comes first, so the checks after the refusal can show that earlier
      // counts are kept and that c and d were not added.
      std::istringstream first("a b");
      counter.count(first, TesselConfig());
      std::istringstream text("c d");
      BOOST_CHECK_THROW(counter.count(text, linkConfig(c.strength, c.linkSteps)), invalid_argument_error);
      BOOST_TEST(vertexList(counter.getGraph()) == (std::vector<std::string>{"a:1", "b:1"}),
                 boost::test_tools::per_element());
      // Position 0 shows that the refusal came before any reading; tellg would give -1 had the
      // stream been left in a failed state.
      BOOST_TEST(static_cast<long long>(text.tellg()) == 0);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(WordCounterAgainstPlainCount)

BOOST_AUTO_TEST_CASE(random_texts_count_as_link_by_link) {
  // Texts over a small vocabulary, so that pairs repeat and weights of
  // several calls add up; every configuration, several calls per counter.
  std::mt19937 random(20240611);
  // One draw in ten is a sentence mark. Z and the two-byte letter make byte order matter in the
  // rounds without word order.
  const std::vector<std::string> vocabulary = {"a", "b", "c", "d", "e", "f", "Z", "\xC3\xA9", "longer", SENTENCE_MARK};
  for (int round = 0; round < 120; ++round) {
    // Strength repeats every 3 rounds and order every 2, so six rounds in a row cover all six
    // combinations, with 1 to 9 link steps.
    TesselConfig config = linkConfig(1 + round % 3, 1 + static_cast<int>(random() % 9), round % 2 == 0);
    std::vector<std::string> parts;
    // The number of parts is drawn once, in the initialiser; in the condition it would be drawn
    // afresh at each pass. A part may also come out empty, as its length can be 0.
    for (int part = 0, count = 1 + static_cast<int>(random() % 3); part < count; ++part) {
      std::string text;
      for (int i = 0, length = static_cast<int>(random() % 400); i < length; ++i) {
        text += vocabulary[random() % vocabulary.size()];
        text += (random() % 7 == 0) ? "\n" : " ";
      }
      parts.push_back(text);
    }
    PlainCounter plain;
    for (const std::string& part : parts) plain.count(part, config);
    WordGraph graph = countTexts(parts, config);
    BOOST_TEST_CONTEXT("round " << round) {
      BOOST_TEST(vertexList(graph) == vertexList(plain.graph), boost::test_tools::per_element());
      BOOST_TEST(pairList(graph) == pairList(plain.graph), boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(many_distinct_pairs_count_as_link_by_link) {
  // Enough distinct pairs to make the counter's pair index grow many times,
  // over three calls, so later calls continue pairs of earlier ones.
  std::mt19937 random(7);
  for (int strength : {CONSTANT, LINEAR, EXPONENTIAL}) {
    // Linear runs without word order and the other two with it, so the large texts exercise both
    // ways of storing a pair.
    TesselConfig config = linkConfig(strength, 6, strength != LINEAR);
    std::vector<std::string> parts(3);
    for (std::string& part : parts) {
      for (int i = 0; i < 15000; ++i) {
        // Skewed word choice: a few frequent words and a long tail.
        unsigned pick = static_cast<unsigned>(random() % 4000);
        // Multiples of 7 are folded onto w0 to w12, the frequent words: 21 becomes w8, while 22
        // stays w22. A mark follows every 40th word.
        part += "w" + std::to_string(pick % 7 == 0 ? pick % 13 : pick) + (i % 40 == 39 ? " " + SENTENCE_MARK + " " : " ");
      }
    }
    PlainCounter plain;
    for (const std::string& part : parts) plain.count(part, config);
    WordGraph graph = countTexts(parts, config);
    BOOST_TEST_CONTEXT("strength " << strength) {
      // Guards the test itself: with fewer distinct pairs the texts would no longer put the pair
      // index under load.
      BOOST_TEST(boost::num_edges(graph) > 20000u);
      BOOST_TEST(vertexList(graph) == vertexList(plain.graph));
      BOOST_TEST(pairList(graph) == pairList(plain.graph));
    }
  }
}

BOOST_AUTO_TEST_CASE(windows_reach_back_over_thousands_of_words) {
  // The counter takes words in batches of some thousands: windows longer
  // than a batch, and sentence marks just before or after a batch ends, must
  // reach back exactly as far as the text says, in every call.
  struct Case {
    int strength;
    int linkSteps;
    int words;
    int markEvery;  // 0: no marks
    int calls;
  };
  // In the first row the window slides only over the last words: word 4102 is the first to lose
  // sight of word 1. The next two rows put marks on either side of each multiple of 4096 words.
  // The last has a window far wider than the 150 steps at which exponential weights reach zero.
  const Case cases[] = {{CONSTANT, 4100, 4200, 0, 1},
                        {CONSTANT, 5, 12300, 4095, 2},
                        {LINEAR, 5, 12300, 4097, 2},
                        {EXPONENTIAL, 300, 5000, 1000, 2}};
  std::mt19937 random(99);
  for (const Case& c : cases) {
    TesselConfig config = linkConfig(c.strength, c.linkSteps, c.strength != LINEAR);
    std::string text;
    for (int i = 1; i <= c.words; ++i) {
      // Five words give at most 20 ordered pairs, so a window of the wrong reach shows up as a
      // wrong weight rather than as a missing pair.
      text += "v" + std::to_string(random() % 5) + " ";
      if (c.markEvery > 0 && i % c.markEvery == 0) text += SENTENCE_MARK + " ";
    }
    // Every call gets the same text, so the second finds all its words known but must start with
    // an empty window.
    const std::vector<std::string> parts(static_cast<std::size_t>(c.calls), text);
    PlainCounter plain;
    for (const std::string& part : parts) plain.count(part, config);
    WordGraph graph = countTexts(parts, config);
    BOOST_TEST_CONTEXT("link steps " << c.linkSteps << ", marks every " << c.markEvery) {
      BOOST_TEST(vertexList(graph) == vertexList(plain.graph));
      BOOST_TEST(pairList(graph) == pairList(plain.graph));
    }
  }
}

BOOST_AUTO_TEST_CASE(many_short_parts_count_as_link_by_link) {
  // A text of thousands of short sections, as paragraph marking makes it,
  // counted a section a call: the words of many calls gather in one batch
  // and batches go to the linker threads across calls, yet no window may
  // reach back into the call before, settings may change from call to call,
  // and the network may be asked for while batches are on their way.
  struct Case {
    const char* name;
    std::vector<TesselConfig> configs;  // taken in turn, each for `run` calls
    int run;
    int askEvery;  // 0: asked only at the end
  };
  // In the row with changing settings the switches come at parts 1500 and 3000. The last of these
  // drops the word order, so its sorted pairs are added to a network that already holds pairs in
  // both directions.
  const std::vector<Case> cases = {
      {"constant", {linkConfig(CONSTANT)}, 1, 0},
      {"linear, 7 steps", {linkConfig(LINEAR, 7)}, 1, 0},
      {"exponential, no order", {linkConfig(EXPONENTIAL, 4, false)}, 1, 0},
      {"settings change",
       {linkConfig(CONSTANT), linkConfig(LINEAR, 5), linkConfig(CONSTANT, 3, false), linkConfig(EXPONENTIAL, 2)},
       1500,
       0},
      {"network asked for", {linkConfig(LINEAR, 3)}, 1, 700},
  };
  std::mt19937 random(2718);
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    for (int part = 0; part < 4000; ++part) {
      // Mostly a line of a few words; now and then a part longer than a
      // batch, an empty one, or one that ends in a sentence mark.
      const int words = part % 400 == 399 ? 4500 : static_cast<int>(random() % 13);
      std::string text;
      for (int i = 0; i < words; ++i) text += "w" + std::to_string(random() % 60) + " ";
      if (part % 10 == 3) text += SENTENCE_MARK;
      parts.push_back(text);
    }
    // Counted here directly rather than through countTexts, because the settings vary between
    // calls and the network is asked for midway.
    WordCounter counter;
    PlainCounter plain;
    for (std::size_t part = 0; part < parts.size(); ++part) {
      const TesselConfig& config = c.configs[(part / static_cast<std::size_t>(c.run)) % c.configs.size()];
      std::istringstream text(parts[part]);
      counter.count(text, config);
      plain.count(parts[part], config);
      // With 700 this asks after parts 0, 700 and so on up to 3500. The result is dropped: the
      // point is that counting goes on correctly afterwards.
      if (c.askEvery > 0 && part % static_cast<std::size_t>(c.askEvery) == 0) counter.getNetwork();
    }
    BOOST_TEST_CONTEXT(c.name) {
      // The plain counter was fed the same parts with the same settings in step, so any difference
      // comes from how words were gathered across calls.
      BOOST_TEST(vertexList(counter.getGraph()) == vertexList(plain.graph));
      BOOST_TEST(pairList(counter.getGraph()) == pairList(plain.graph));
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
