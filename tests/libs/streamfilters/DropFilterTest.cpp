/*
 * Checks a filter that keeps or drops whole words by a list, and can also drop words containing
 * digits. The include flag decides whether the listed words are the ones kept or the ones dropped.
 * Some cases split the output into words and ignore its spacing; others compare the whole string,
 * because blanks of dropped words stay in the output.
 */
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "SieveFixtures.h"
#include "streamfilters/DropFilter.h"

namespace {

using sieve::M;
// A newline and spaces separate the four entries, and the one in capitals must still match
// "biking".
const char* const kList = "we are\nswimming BIKING";

typedef std::vector<std::string> Words;

// Runs of blanks count as one separator, so spacing is lost here; blank text gives no words.
Words wordsOf(const std::string& text) {
  std::istringstream in(text);
  Words words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The stream is gone when this returns, so the filter must have read its whole list in the
// constructor.
DropFilter listFilter(const std::string& list, bool include, bool dropDigitWords) {
  std::stringstream in(list);
  return DropFilter(in, include, dropDigitWords);
}

}  // namespace

BOOST_AUTO_TEST_SUITE(drop_filter)

BOOST_AUTO_TEST_CASE(keeps_and_drops_by_the_list) {
  struct Case {
    std::string input;
    Words excludeKeeps;
    Words includeKeeps;
  };
  // Case is ignored when matching, but a kept word keeps its spelling. Punctuation in the text is
  // part of the word: "are;" does not match the entry "are", so the exclude filter keeps it.
  const Case cases[] = {
      {"we are going to a park", {"going", "to", "a", "park"}, {"we", "are"}},
      {"We ARE going to a Park", {"going", "to", "a", "Park"}, {"We", "ARE"}},
      {"I am biking", {"I", "am"}, {"biking"}},
      {"We are ;", {";"}, {"We", "are"}},
      {"We are;", {"are;"}, {"We"}},
      {"we" + M + " are " + M + " x", {"we" + M, M, "x"}, {"are", M}},
      {"", {}, {}},
  };
  DropFilter exclude = listFilter(kList, false, false);
  DropFilter include = listFilter(kList, true, false);
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("input: " << c.input) {
      BOOST_TEST(wordsOf(exclude.filterStr(c.input)) == c.excludeKeeps, boost::test_tools::per_element());
      BOOST_TEST(wordsOf(include.filterStr(c.input)) == c.includeKeeps, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(whitespace_is_copied_and_each_word_gets_a_space) {
  struct Case {
    bool include;
    std::string input;
    std::string expected;
  };
  // In the second row, "we" and "are" each gain a space, and the blanks around the four dropped
  // words remain: "are" is followed by its own space and the four blanks of the input, five in
  // all.
  const Case cases[] = {
      {false, "we are going to a park", "  going  to  a  park "},
      {true, "we are going to a park", "we  are     "},
      {false, "going \n", "going  \n"},
      {true, "\tare\n\nwe  ", "\tare \n\nwe   "},
      {false, "a " + M + "\nb", "a  " + M + " \nb "},
      {false, "", ""},
      {true, "", ""},
  };
  DropFilter exclude = listFilter(kList, false, false);
  DropFilter include = listFilter(kList, true, false);
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("input: " << c.input) {
      BOOST_TEST((c.include ? include : exclude).filterStr(c.input) == c.expected);
    }
  }
}

BOOST_AUTO_TEST_CASE(lists_in_byte_order) {
  DropFilter exclude = listFilter(kList, false, false);
  DropFilter include = listFilter(kList, true, false);
  const Words listed = {"are", "biking", "swimming", "we"};
  // The list is reported only by the accessor of the filter's mode; the other one returns an empty
  // list.
  BOOST_TEST(include.getIncludeList() == listed, boost::test_tools::per_element());
  BOOST_TEST(include.getDropList().empty());
  BOOST_TEST(exclude.getDropList() == listed, boost::test_tools::per_element());
  BOOST_TEST(exclude.getIncludeList().empty());
}

BOOST_AUTO_TEST_CASE(list_entries_are_trimmed_and_lower_cased) {
  DropFilter filter = listFilter("\"Hello,\" it's ... U.S. \xC3\x84rger We\tWE\n", true, false);
  // Outer punctuation goes and inner stays, so "U.S." becomes "u.s", while "..." leaves no entry.
  // "We" and "WE" merge into one. The entry starting with byte C3 sorts after the ASCII ones.
  const Words listed = {"hello", "it's", "u.s", "we", "\xC3\x84rger"};
  BOOST_TEST(filter.getIncludeList() == listed, boost::test_tools::per_element());
  // Only ASCII letters are folded: a capital from 0x80 up must match as it is.
  BOOST_TEST(wordsOf(filter.filterStr("HELLO u.s \xC3\xA4rger \xC3\x84rger It's")) ==
                 Words({"HELLO", "u.s", "\xC3\x84rger", "It's"}),
             boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(digit_words) {
  // The digit rule wins over the list: "abc1" and "2024" are listed as words to keep and are still
  // dropped.
  DropFilter include = listFilter("abc1 2024 word", true, true);
  BOOST_TEST(wordsOf(include.filterStr("abc1 2024 word " + M + " x")) == Words({"word", M}),
             boost::test_tools::per_element());
  DropFilter digitsOnly(true);
  BOOST_TEST(wordsOf(digitsOnly.filterStr("in 1999 the 3rd a-1 " + M + " end")) == Words({"in", "the", M, "end"}),
             boost::test_tools::per_element());
  // With no list and no digit rule every word passes, yet each still gains its space.
  DropFilter passAll(false);
  BOOST_TEST(passAll.filterStr("a 1 b") == "a  1  b ");
  BOOST_TEST(passAll.getDropList().empty());
}

BOOST_AUTO_TEST_CASE(empty_include_list_keeps_only_blanks_and_marks) {
  // An empty include list is not a switched-off filter: it matches no word, so "a", "b" and "c"
  // all go and their blanks stay.
  DropFilter include = listFilter("", true, false);
  BOOST_TEST(include.filterStr("a b\n" + M + " c") == " \n" + M + "  ");
}

BOOST_AUTO_TEST_SUITE_END()
