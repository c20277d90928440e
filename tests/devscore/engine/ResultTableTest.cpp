// The result table to the byte: first column width, 20-wide fields with three
// spaces after each, the figures' notations, "NA" below five observations,
// the row order (ties by key, rows without a z-score last) and the column
// switches.
#include <boost/test/unit_test.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devscore/engine/DevscoreWord.h"

namespace {

// A field as the table writes it: right-aligned in 20, then three spaces.
std::string f(const std::string& text) { return std::string(20 - text.size(), ' ') + text + "   "; }

std::string left(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ') + "   ";
}

std::string header(const std::string& label, std::size_t width) {
  return left(label, width) + f("Group 1 Frequency") + f("Group 2 Frequency") + f("Group 1 Proportion") +
         f("Group 2 Proportion") + f("Z-Score") + f("Chi Square") + "\n";
}

struct Entry {
  std::string key;
  double frequency;
  std::size_t list;
};

std::shared_ptr<FrequencyLists> lists(const std::vector<Entry>& entries) {
  auto stats = std::make_shared<FrequencyLists>(2);
  for (const Entry& e : entries) stats->setFrequency(e.key, e.frequency, e.list);
  return stats;
}

std::string table(DevscoreBase& engine, const std::shared_ptr<FrequencyLists>& stats) {
  std::ostringstream out;
  engine.writeResults(out, stats);
  return out.str();
}

std::vector<std::string> keysInOrder(const std::string& text) {
  std::vector<std::string> keys;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) keys.push_back(line.substr(0, line.find(' ')));
  return keys;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(ResultTableChecks)

BOOST_AUTO_TEST_CASE(worked_example_to_the_byte) {
  DevscoreWord engine;
  engine.setHeader(true, "Word");
  const auto stats = lists({{"apple", 10, 0}, {"pear", 90, 0}, {"apple", 20, 1}, {"pear", 80, 1}});
  const std::string expected = header("Word", 5) +
                               left("apple", 5) + f("10") + f("20") + f("0.100000") + f("0.200000") +
                               f("-1.980295") + f("3.333333") + "\n" +
                               left("pear", 5) + f("90") + f("80") + f("0.900000") + f("0.800000") +
                               f("1.980295") + f("0.588235") + "\n";
  BOOST_TEST(table(engine, stats) == expected);
}

BOOST_AUTO_TEST_CASE(first_column_width_counts_bytes) {
  DevscoreWord engine;
  engine.setHeader(true, "Word");
  BOOST_TEST(table(engine, lists({{"abc", 1, 0}, {"abc", 1, 1}})).substr(0, 7) == "Word   ");
  // Three two-byte letters: six bytes wide.
  const std::string text = table(engine, lists({{"\xc3\xa9\xc3\xa9\xc3\xa9", 1, 0}, {"ab", 1, 1}}));
  BOOST_TEST(text.substr(0, 9) == "Word     ");
  BOOST_TEST(text.find("\nab       ") != std::string::npos);
}

BOOST_AUTO_TEST_CASE(figures_and_na) {
  DevscoreWord engine;
  engine.setHeader(true, "Word");
  const auto stats = lists({{"few", 3, 0}, {"few", 9, 1}, {"gone", 8, 0}, {"big", 1234567, 0}, {"big", 2.5, 1},
                            {"both", 5, 0}, {"both", 5, 1}});
  const std::string text = table(engine, stats);
  // Fewer than five observations in either list: no chi-square.
  BOOST_TEST(text.find(left("few", 4) + f("3") + f("9")) != std::string::npos);
  BOOST_TEST(text.find(left("gone", 4) + f("8") + f("0")) != std::string::npos);
  for (const char* key : {"few", "gone", "big"}) {
    const std::size_t at = text.find(std::string("\n") + key + " ");
    BOOST_TEST(text.substr(text.find('\n', at + 1) - 23, 23) == f("NA"), key);
  }
  // Default notation with six significant digits for frequencies.
  BOOST_TEST(text.find(left("big", 4) + f("1.23457e+06") + f("2.5")) != std::string::npos);
  const std::size_t both = text.find("\nboth");
  BOOST_TEST(text.substr(text.find('\n', both + 1) - 23, 23) == f("0.000000"));
}

BOOST_AUTO_TEST_CASE(ties_keep_key_order_and_rows_without_z_come_last) {
  DevscoreWord engine;
  engine.setHeader(true, "Word");
  // Equal shares in both lists: z is 0 for all three, in key order.
  BOOST_TEST((keysInOrder(table(engine, lists({{"c", 2, 0}, {"a", 2, 0}, {"b", 2, 0}, {"c", 4, 1}, {"a", 4, 1},
                                               {"b", 4, 1}}))) == std::vector<std::string>{"a", "b", "c"}));
  // "zero" has 0 in both lists (z not a number); it sorts after every z,
  // positive ones included.
  const std::string text =
      table(engine, lists({{"zero", 0, 0}, {"x", 9, 0}, {"y", 1, 0}, {"w", 1, 1}, {"x", 1, 1}, {"y", 8, 1}}));
  BOOST_TEST((keysInOrder(text) == std::vector<std::string>{"y", "w", "x", "zero"}));
  BOOST_TEST(text.find(left("zero", 4) + f("0") + f("0") + f("0.000000") + f("0.000000") + f("nan") + f("NA")) !=
             std::string::npos);
  // An empty second list: every z is undefined, rows stay in key order.
  const std::string empty = table(engine, lists({{"b", 2, 0}, {"a", 1, 0}, {"c", 0, 1}}));
  BOOST_TEST((keysInOrder(empty) == std::vector<std::string>{"a", "b", "c"}));
  BOOST_TEST(empty.find(left("a", 4) + f("1") + f("0") + f("0.333333") + f("nan") + f("nan") + f("NA")) !=
             std::string::npos);
}

BOOST_AUTO_TEST_CASE(column_switches_and_header) {
  DevscoreWord engine;
  engine.setAllColumns(false);
  engine.setShowZScore(true);
  engine.setHeader(false, "Word");
  BOOST_TEST(table(engine, lists({{"apple", 10, 0}, {"pear", 90, 0}, {"apple", 20, 1}, {"pear", 80, 1}})) ==
             left("apple", 5) + f("-1.980295") + "\n" + left("pear", 5) + f("1.980295") + "\n");
  engine.setShowChiSquare(true);
  engine.setShowFrequency(true);
  engine.setHeader(true, "Pair");
  BOOST_TEST(table(engine, lists({{"a", 5, 0}, {"b", 5, 0}, {"a", 5, 1}, {"b", 5, 1}})) ==
             left("Pair", 4) + f("Group 1 Frequency") + f("Group 2 Frequency") + f("Z-Score") + f("Chi Square") +
                 "\n" + left("a", 4) + f("5") + f("5") + f("0.000000") + f("0.000000") + "\n" + left("b", 4) +
                 f("5") + f("5") + f("0.000000") + f("0.000000") + "\n");
  engine.setShowProportion(true);
  engine.setShowFrequency(false);
  BOOST_TEST(table(engine, lists({{"a", 5, 0}, {"a", 5, 1}})).substr(0, 7 + 46) ==
             left("Pair", 4) + f("Group 1 Proportion") + f("Group 2 Proportion"));
}

BOOST_AUTO_TEST_SUITE_END()
