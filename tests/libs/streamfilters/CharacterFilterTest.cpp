/*
 * Runs two text filters over tables of inputs and expected outputs: one replaces or removes listed
 * characters, the other sets non-ASCII characters apart with spaces. Each row goes through
 * filterStr, and both sides of the comparison pass through hex. The character filter is built
 * twice for each row, from a string and from a stream, and both must give the same result.
 */
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>

#include "SieveFixtures.h"
#include "streamfilters/CharacterFilter.h"
#include "streamfilters/ChineseFilter.h"

using sieve::hex;

namespace {

const std::string kCjk = "\xE3\x90\xB4";           // U+3434
const std::string kFullStop = "\xE3\x80\x82";      // U+3002
const std::string kFullWidthComma = "\xEF\xBC\x8C";  // U+FF0C
// Three bytes in UTF-8, which both tables treat as one unit: it is replaced by a single "#" and
// set apart by spaces.
const std::string kMark = "\xE2\x8F\x8E";

// An empty replacement removes the listed characters; an empty list leaves the text as it is.
struct CharacterCase {
  const char* name;
  std::string characters;
  std::string replacement;
  std::string input;
  std::string expected;
};

struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(character_filter)

BOOST_AUTO_TEST_CASE(replaces_listed_characters) {
  // Matching is by whole characters: U+3434 and U+3435 differ only in their last byte, and only
  // the listed one becomes "#". Blanks in the list are skipped, so the list "a b" turns "a b" into
  // " ".
  const CharacterCase cases[] = {
      {"letters", "abc", "", "a def c de", " def  de"},
      {"letters inside words", "abc", "", "zxvabzxzaazxz", "zxvzxzzxz"},
      {"digits", "14", "", "abda4ad1ad7", "abdaadad7"},
      {"spaces in the list are no entries", " a x y b z c", "", "abcdabcdabcd", "ddd"},
      {"two-byte character", "\xC5\x82", "", "\xC5\x82" "a\xC5\x81\xC5\x82\xC4\x85" "b", "a\xC5\x81\xC4\x85" "b"},
      {"replacement string", "a", "-", "banana \xC4\x85", "b-n-n- \xC4\x85"},
      {"empty list", "", "", "abc def", "abc def"},
      {"whitespace-only list", " \t\n\r", "", "a b\tc\n", "a b\tc\n"},
      {"a space in the list keeps the text's spaces", "a b", "", "a b", " "},
      {"one list character per line, CR LF", "x\r\ny\r\n", "", "xyz", "z"},
      {"three-byte character and the mark", kMark + kCjk, "#", "a" + kMark + kCjk + "\xE3\x90\xB5", "a##\xE3\x90\xB5"},
      {"a unit with stray continuation bytes is its own entry", "a\x80", "", "a\x80 a", " a"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      CharacterFilter fromString(c.characters, c.replacement);
      BOOST_TEST(hex(fromString.filterStr(c.input)) == hex(c.expected));
      std::stringstream list(c.characters);
      CharacterFilter fromStream(list, c.replacement);
      BOOST_TEST(hex(fromStream.filterStr(c.input)) == hex(c.expected));
    }
  }
}

BOOST_AUTO_TEST_CASE(list_stream_that_is_not_good_gives_an_empty_list) {
  std::stringstream list("abc");
  // The text "abc" is still in the stream's buffer, but the failed state keeps the filter from
  // reading it, so the input comes back whole.
  list.setstate(std::ios::failbit);
  CharacterFilter filter(list, "");
  BOOST_TEST(filter.filterStr("abc") == "abc");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(chinese_filter)

BOOST_AUTO_TEST_CASE(splits_non_ascii_characters) {
  // Neighbours share one space, and none follows a character that ends the text: Z, U+00E9, t,
  // U+00E9 gains three spaces. An ASCII full stop right after a non-ASCII character gets a space
  // behind it, while the one in "a.b" stays as it is.
  const TextCase cases[] = {
      {"CJK run between ASCII", " a bc" + kCjk + kCjk + kCjk + "ab" + kCjk,
       " a bc " + kCjk + " " + kCjk + " " + kCjk + " ab " + kCjk},
      {"full stops", "." + kFullStop + ". " + kFullStop + " ", ".. .  .   "},
      {"ideographic full stops between words", kCjk + kFullStop + kCjk + "a" + kFullStop + "b",
       " " + kCjk + ". " + " " + kCjk + " a" + ". " + " b"},
      {"ASCII full stop only at the start of a run", kCjk + "." + kCjk + "a.b",
       " " + kCjk + ". " + " " + kCjk + " a.b"},
      {"full-width comma vanishes", kCjk + kFullWidthComma + kCjk, " " + kCjk + " " + kCjk},
      {"ASCII only", "Just ASCII.\nTwo lines.", "Just ASCII.\nTwo lines."},
      {"stray byte 0xFF", "ab\xFF" "cd", "ab \xFF cd"},
      {"the mark is a unit", "end." + kMark + "\nnext", "end. " + kMark + " \nnext"},
      {"two-byte letters", "Z\xC3\xA9t\xC3\xA9", "Z \xC3\xA9 t \xC3\xA9"},
      {"full stop at the end", kCjk + ".", " " + kCjk + ". "},
      {"empty", "", ""},
  };
  // One object runs all rows, so state kept from one text could show in the next.
  ChineseFilter filter;
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.name) { BOOST_TEST(hex(filter.filterStr(c.input)) == hex(c.expected)); }
  }
}

BOOST_AUTO_TEST_SUITE_END()
