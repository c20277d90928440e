// Checks of Tessel's word-level filters: word normalisation, English
// contractions, punctuation removal and Porter stemming, each on its own, with
// the sentence mark, and on inputs longer than the blocks they read.
#include <boost/test/unit_test.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "streamfilters/StreamFilter.h"
#include "tessel/engine/EnglishFilter.h"
#include "tessel/engine/PorterFilter.h"
#include "tessel/engine/PunctuationFilter.h"
#include "tessel/engine/WordFilter.h"
#include "utils/StringFunc.h"

namespace {

struct FilterCase {
  std::string input;
  std::string output;
};


void checkCases(StreamFilter& filter, std::initializer_list<FilterCase> cases) {
  for (const FilterCase& c : cases) {
    BOOST_TEST(filter.filterStr(c.input) == c.output, "input '" << c.input << "'");
  }
}

// A unit of mixed text, repeated until the input spans several read blocks
// at ever different offsets.
const std::string kUnit =
    "The Quick, (brown) fox's e-mail \xC2\xAB" "Z\xC3\xBCrich\xC2\xBB ran\xE2\x80\x94" "far! " + std::string(SENTENCE_MARK) +
    " \tit's \xE2\x82\x82\xE2\x82\x82 and/or caf\xC3\xA9s hopping...\n";

std::string repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += unit;
  }
  return text;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(WordFilterWords)

BOOST_AUTO_TEST_CASE(words_are_lower_cased_and_trimmed) {
  WordFilter filter;
  checkCases(filter, {
      {"Hello,", "hello "},
      {"(e-mail)", "e-mail "},
      {"...", ""},
      {"Don't", "don't "},
      {"a\x01" "b\x1F", "ab "},
      {"\"Quoted.\"", "quoted "},
      // Whitespace runs are copied; the space after each word comes on top.
      {" a\tb\n", " a \tb \n"},
      {"a , b", "a   b "},
      // Only ASCII changes: capitals and marks beyond ASCII stay.
      {"\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96 "},
      {"\xC2\xAB" "Z\xC3\xBCrich\xC2\xBB", "\xC2\xAB" "z\xC3\xBCrich\xC2\xBB "},
      {SENTENCE_MARK, SENTENCE_MARK + " "},
      {"x " + SENTENCE_MARK + " y", "x  " + SENTENCE_MARK + "  y "},
      // A byte-order mark at the very start is skipped, elsewhere it is text.
      {"\xEF\xBB\xBFWord", "word "},
      {"a \xEF\xBB\xBFWord", "a  \xEF\xBB\xBFword "},
      {"\xEF\xBB", "\xEF\xBB "},
      {"", ""},
      {"   ", "   "},
  });
}

// Words followed by whitespace inside a block go through the run loop, the
// last word of an input word by word: both treat a word alike.
BOOST_AUTO_TEST_CASE(words_inside_runs_are_treated_alike) {
  WordFilter filter;
  checkCases(filter, {
      {"Hello, (e-mail) ... Don't\n", "hello  e-mail   don't \n"},
      {"a\x01" "b\x1F \"Quoted.\" \x01\x02 .x. \t", "ab  quoted   x  \t"},
      {"A.b,c \xC2\xAB" "Z\xC2\xBB " + SENTENCE_MARK + " ", "a.b,c  \xC2\xAB" "z\xC2\xBB  " + SENTENCE_MARK + "  "},
      {"  ,,  X  ", "    x   "},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(EnglishFilterEndings)

BOOST_AUTO_TEST_CASE(every_flag_expands_its_ending) {
  EnglishFilter all(true, true, true, true, true, true);
  checkCases(all, {
      {"it's", "it is "},
      {"can't", "ca not "},
      {"they're", "they are "},
      {"she'd", "she would "},
      {"I'm", "I am "},
      {"we'll", "we will "},
      // A word that is just the ending becomes the replacement.
      {"'s", " is "},
      // Only the ASCII apostrophe counts, and the case must match.
      {"it\xE2\x80\x99s", "it\xE2\x80\x99s "},
      {"IT'S", "IT'S "},
      {SENTENCE_MARK, SENTENCE_MARK + " "},
      // Every word is followed by a space, also the empty one at the end.
      {"", " "},
      {"a ", "a   "},
      {"a b", "a  b "},
  });
}

BOOST_AUTO_TEST_CASE(the_flags_work_alone) {
  EnglishFilter isOnly(true, false, false, false, false, false);
  checkCases(isOnly, {{"it's", "it is "}, {"can't", "can't "}, {"she'd", "she'd "}});
  EnglishFilter endingsOnly(false, true, true, true, true, true);
  checkCases(endingsOnly, {{"it's", "it's "}, {"can't", "ca not "}});
}

BOOST_AUTO_TEST_CASE(replace_ending_reports_whether_it_replaced) {
  struct Case {
    std::string word, ending, replacement, result;
    bool replaced;
  };
  const Case cases[] = {
      {"it's", "'s", " is", "it is", true},
      {"'s", "'s", " is", " is", true},
      {"s", "'s", " is", "s", false},
      {"its", "'s", " is", "its", false},
      {"won't", "n't", " not", "wo not", true},
      {"", "'d", " would", "", false},
  };
  EnglishFilter filter(false, false, false, false, false, false);
  for (const Case& c : cases) {
    std::string word = c.word;
    BOOST_TEST(filter.replaceEnding(word, c.ending, c.replacement) == c.replaced, c.word);
    BOOST_TEST(word == c.result, c.word);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PunctuationFilterModes)

BOOST_AUTO_TEST_CASE(compounds_join_split_or_stay) {
  PunctuationFilter join("");
  checkCases(join, {{"e-mail", "email"}, {"and/or", "andor"}, {"rock'n'roll", "rocknroll"}});
  PunctuationFilter split(" ");
  checkCases(split, {{"e-mail", "e mail"}, {"and/or", "and or"}, {"rock'n'roll", "rocknroll"}});
  PunctuationFilter keep;
  checkCases(keep, {{"e-mail", "e-mail"}, {"and/or", "and/or"}, {"rock'n'roll", "rocknroll"}});
}

BOOST_AUTO_TEST_CASE(which_characters_go) {
  PunctuationFilter filter("");
  checkCases(filter, {
      {"a_b", "a_b"},
      {"!\"#$%&'()*+,.:;<=>?@[\\]^`{|}~", ""},
      {"Tab\tand\nlines", "Tab\tand\nlines"},
      {"\xC2\xAB" "a\xC2\xBB", "a\xC2\xBB"},             // left guillemet goes, right stays
      {"a\xE2\x80\x94" "b\xE2\x80\xA2", "ab"},            // em dash and bullet (U+2000-U+206F)
      {"\xC2\xA1\xC2\xA6\xC2\xA7\xC2\xA8\xC2\xB7", ""},   // the listed Latin-1 marks
      {"\xC2\xBFqu\xC3\xA9?", "\xC2\xBFqu\xC3\xA9"},      // inverted question mark stays
      {"\xE3\x80\x82\xEF\xBC\x8C", "\xE3\x80\x82\xEF\xBC\x8C"},  // CJK punctuation stays
      {"\xE2\x81\xAF\xE2\x81\xB0", "\xE2\x81\xB0"},       // U+206F goes, U+2070 stays
      {SENTENCE_MARK, SENTENCE_MARK},
      // What is not one well-formed character goes: a stray continuation
      // byte, a cut sequence, a lead byte followed by too many continuations.
      {"a\x80" "b", "b"},
      {"\x80x", "x"},
      {"x\xFF", "x"},
      {"x\xE2\x8F", "x"},
      {"\xE2\x8F\x8E\x8E", ""},
      {"", ""},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PorterFilterWords)

BOOST_AUTO_TEST_CASE(words_become_stems) {
  PorterFilter filter;
  checkCases(filter, {
      {"cats", "cat "},
      {"cats " + SENTENCE_MARK + " ponies", "cat  " + SENTENCE_MARK + "  poni "},
      {"running\nhopping", "run \nhop "},
      {"", " "},
      {"as ", "as   "},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(WordFiltersInBlocks)

// The filters read and write in blocks: a long input gives what its pieces
// give one by one, whatever a block border cuts.
BOOST_AUTO_TEST_CASE(long_inputs_equal_their_pieces) {
  const int times = 5000;  // about 450 KB
  std::string text = repeated(kUnit, times);

  WordFilter words;
  BOOST_TEST(words.filterStr(text) == repeated(words.filterStr(kUnit), times));

  PunctuationFilter punctuation(" ");
  BOOST_TEST(punctuation.filterStr(text) == repeated(punctuation.filterStr(kUnit), times));

  // These two write a space after the empty word at the end of each piece,
  // but after the last one only once for the whole text.
  EnglishFilter english(true, true, true, true, true, true);
  std::string englishUnit = english.filterStr(kUnit);
  BOOST_TEST(english.filterStr(text) == repeated(englishUnit.substr(0, englishUnit.size() - 1), times) + " ");

  PorterFilter porter;
  std::string porterUnit = porter.filterStr(kUnit);
  BOOST_TEST(porter.filterStr(text) == repeated(porterUnit.substr(0, porterUnit.size() - 1), times) + " ");
}

BOOST_AUTO_TEST_CASE(words_and_characters_longer_than_a_block) {
  std::string longWord(300000, 'A');
  WordFilter words;
  BOOST_TEST(words.filterStr(" " + longWord + " x") == " " + std::string(300000, 'a') + "  x ");

  // One "character" of a lead byte and many continuation bytes is dropped
  // whole, even across blocks.
  std::string longChar = "\xE2" + std::string(200000, '\x80');
  PunctuationFilter punctuation("");
  BOOST_TEST(punctuation.filterStr("a" + longChar + "b") == "ab");
}

BOOST_AUTO_TEST_CASE(the_input_is_left_at_its_end) {
  WordFilter words;
  std::stringstream in("some words"), out;
  words.filter(in, out);
  BOOST_TEST(in.eof());
  BOOST_TEST(out.str() == "some  words ");

  // An input that is not good gives nothing at all.
  EnglishFilter english(true, true, true, true, true, true);
  std::stringstream failed("it's"), empty;
  failed.setstate(std::ios::failbit);
  english.filter(failed, empty);
  BOOST_TEST(empty.str() == "");
}

BOOST_AUTO_TEST_SUITE_END()
