/*
 * Checks how SpaceFilter squeezes blanks, limits blank lines and spaces out sentence marks. Tables
 * of named cases go through checkCases, and a long generated text covers input larger than one
 * read. The three rules interact: whether a blank or a mark survives depends on what was kept
 * before it, so many cases mix them.
 */
#include <boost/test/unit_test.hpp>

#include <string>

#include "SieveFixtures.h"
#include "streamfilters/SpaceFilter.h"

using sieve::hex;

namespace {

using sieve::M;

struct SpaceCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Both sides are compared as hex dumps, so a failure shows blanks, control characters and stray
// bytes readably. The filter is shared, so each case also needs the previous call to leave no
// state behind.
void checkCases(const SpaceCase* begin, const SpaceCase* end) {
  SpaceFilter filter;
  for (const SpaceCase* c = begin; c != end; ++c) {
    BOOST_TEST_CONTEXT(c->name) { BOOST_TEST(hex(filter.filterStr(c->input)) == hex(c->expected)); }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(space_filter)

BOOST_AUTO_TEST_CASE(spaces_and_tabs) {
  const SpaceCase cases[] = {
      {"unchanged", "Abc def abc.", "Abc def abc."},
      {"runs of spaces", "Abc  def    abc.", "Abc def abc."},
      {"tabs become spaces", "Abc \t def\t abc.", "Abc def abc."},
      {"lone tab", "a\tb", "a b"},
      {"blanks at the start", "   Abc def abc.", "Abc def abc."},
      {"one blank stays at the end", "Abc def abc.   ", "Abc def abc. "},
      {"CR, VT and FF are text", "a\r \v \fb", "a\r \v \fb"},
      {"a space with a continuation byte is text", "a \x80 b", "a \x80 b"},
      {"empty", "", ""},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(line_ends) {
  // At most two LFs in a row are kept, and blanks between them do not break the run. CR is text,
  // so in CR LF lines the LFs never adjoin and nothing is removed.
  const SpaceCase cases[] = {
      {"single LF", "Abc\ndef abc.", "Abc\ndef abc."},
      {"blanks after LF vanish", "Abc\n   def abc.", "Abc\ndef abc."},
      {"a blank before LF stays", "Abc   \ndef abc.", "Abc \ndef abc."},
      {"one blank line stays", "Abc\n\ndef abc.", "Abc\n\ndef abc."},
      {"more blank lines become one", "Abc\n\n\n\ndef abc.", "Abc\n\ndef abc."},
      {"blanks between LFs do not count", "a \n \n \n b", "a \n\nb"},
      {"LFs at the start vanish", "\n\nAbc def abc.", "Abc def abc."},
      {"LFs at the end", "Abc def abc.\n\n\n", "Abc def abc.\n\n"},
      {"CR LF lines are text", "A\r\n\r\n\r\nB", "A\r\n\r\n\r\nB"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(sentence_marks) {
  // A mark gets one space on each side where text adjoins it, but none after a line end or at the
  // end of the text. A mark that follows another with only blanks or a line end between them is
  // dropped.
  const SpaceCase cases[] = {
      {"mark between blanks", "Abc def.   " + M + "    Abc.", "Abc def. " + M + " Abc."},
      {"second mark dropped", "Abc def.   " + M + "   " + M + "    Abc.", "Abc def. " + M + " Abc."},
      {"marks around a line end", "Abc def.   " + M + "\n" + M + "    Abc.", "Abc def. " + M + "\nAbc."},
      {"mark on a line of its own", "Abc def.\n" + M + "\n" + M + "    Abc.", "Abc def.\n" + M + "\nAbc."},
      {"mark glued between words", "Abc" + M + "def", "Abc " + M + " def"},
      {"two marks in a row", "a" + M + M + "b", "a " + M + " b"},
      {"mark at the start dropped", M + "Abc", "Abc"},
      {"mark at the end", "Abc" + M, "Abc " + M},
      {"mark after blank lines", "a\n\n\n" + M + " b", "a\n\n" + M + " b"},
      {"mark followed by a tab", "a " + M + "\tb", "a " + M + " b"},
      {"longer unit is no mark", "a" + M + "\x80" + "b", "a" + M + "\x80" + "b"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(across_read_blocks) {
  std::string input;
  std::string expected;
  while (input.size() < 200000) {
    // The blank that closes each round follows an LF and so vanishes, in the last round too, where
    // no text comes after it.
    input += "word  \t" + M + "\n\n\n ";
    expected += "word " + M + "\n\n";
  }
  SpaceFilter filter;
  // The inner parentheses make the comparison a plain bool, so a failure does not print both long
  // strings.
  BOOST_TEST((filter.filterStr(input) == expected));
}

BOOST_AUTO_TEST_SUITE_END()
