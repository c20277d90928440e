// Byte classes, case conversion, trimming, removal and the string tests.
// Bytes from 0x80 up belong to no class: a multi-byte character is never cut.
#include <boost/test/unit_test.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "TextBytes.h"
#include "utils/ByteClass.h"
#include "utils/StringFunc.h"

namespace {

// One row for checkBothForms: the in-place form and the copying form must both turn input into
// exactly expected.
struct Conversion {
  std::string input;
  std::string expected;
};

// Plain pointer types let a table be run against a pair of functions passed by name. If a name is
// overloaded, the parameter type picks the overload.
typedef void (*RefFunction)(std::string&);
typedef std::string (*CpyFunction)(const std::string&);

// Checks the Ref form in place and the Cpy form on a copy, which must agree
// and leave the argument as it was.
void checkBothForms(RefFunction ref, CpyFunction cpy, const std::vector<Conversion>& cases) {
  // The context line names the row, so a failure in the middle of a table can be traced to its
  // input.
  for (const Conversion& c : cases) {
    BOOST_TEST_CONTEXT("input " << shown(c.input)) {
      std::string inPlace = c.input;
      // Both results are compared through shown, which writes NUL and bytes from 0x80 as \xNN. It
      // escapes the backslash as well, so two different strings never print alike.
      ref(inPlace);
      BOOST_TEST(shown(inPlace) == shown(c.expected));
      // Taken afresh from the row, so the Cpy form starts from the untouched input and not from
      // what the Ref form left behind.
      const std::string source = c.input;
      BOOST_TEST(shown(cpy(source)) == shown(c.expected));
      BOOST_TEST(shown(source) == shown(c.input));
    }
  }
}

// The literal is split before "b" because a hex escape takes every hex digit that follows: \x84b
// would be read as one escape. The string has 15 bytes, 3 of them continuation bytes.
const std::string kUtf8Mix = "abc24234\xC4\x84" "b\xC4\x87\xC5\xBC";  // abc24234Ąbćż
// U+FF0C in UTF-8. All three bytes are 0x80 or above, so byte-wise punctuation functions must
// leave it alone, while isPeriod and isPunct on strings know it as a whole.
const std::string kFullWidthComma = "\xEF\xBC\x8C";
const std::string kIdeographicStop = "\xE3\x80\x82";

}  // namespace

BOOST_AUTO_TEST_SUITE(byte_classes)

// Written against the class ranges byte by byte, so a slip in the table shows.
BOOST_AUTO_TEST_CASE(every_byte_is_in_the_right_classes) {
  // The counter is an int because a byte-sized one could never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    // Where char is signed, bytes from 0x80 become negative here, so the class functions are also
    // checked with negative arguments. The expected values are worked out from b, which stays
    // between 0 and 255.
    const char c = static_cast<char>(b);
    BOOST_TEST_CONTEXT("byte " << b) {
      // The range 0x09 to 0x0D covers tab, line feed, vertical tab, form feed and carriage return.
      const bool space = (b >= 0x09 && b <= 0x0D) || b == 0x20;
      const bool digit = b >= '0' && b <= '9';
      const bool upper = b >= 'A' && b <= 'Z';
      const bool lower = b >= 'a' && b <= 'z';
      // What is left of printable ASCII: 94 bytes from 0x21 to 0x7E less 62 letters and digits
      // gives 32 punctuation bytes, '_' and '~' among them.
      const bool punct = b > 0x20 && b < 0x7F && !digit && !upper && !lower;
      BOOST_TEST(corvane::isSpaceByte(c) == space);
      BOOST_TEST(corvane::isDigitByte(c) == digit);
      BOOST_TEST(corvane::isUpperByte(c) == upper);
      BOOST_TEST(corvane::isLowerByte(c) == lower);
      BOOST_TEST(corvane::isPunctByte(c) == punct);
      // Wider than the space class: NUL and 0x1B are trimmed too, though isSpaceByte refuses them.
      // 0x7F is neither trimmed nor unprintable.
      BOOST_TEST(corvane::isTrimByte(c) == (b <= 0x20));
      BOOST_TEST(corvane::isUnprintableByte(c) == (b < 0x20));
      // Form feed counts as a newline, but vertical tab (0x0B) does not, although both are space
      // bytes.
      BOOST_TEST(corvane::isNewlineByte(c) == (b == 0x0A || b == 0x0C || b == 0x0D));
      BOOST_TEST(isnewline(c) == (b == 0x0A || b == 0x0C || b == 0x0D));
      // The count-and-byte constructor keeps NUL as a string of length one. This matters because
      // isspace is true for an empty string but must be false for a lone NUL.
      BOOST_TEST(isspace(std::string(1, c)) == space);
      BOOST_TEST(isPunct(std::string(1, c)) == punct);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(case_conversion)

BOOST_AUTO_TEST_CASE(lower_case_touches_ascii_capitals_only) {
  // The last row holds the direct neighbours of A-Z and a-z, so a range one too wide shows: '@'
  // plus 0x20 would become '`'. The UTF-8 row stays whole because its capital is made of bytes
  // from 0x80.
  checkBothForms(toLowerCaseRef, toLowerCaseCpy,
                 {{"ABC", "abc"},
                  {"abCdEFgh", "abcdefgh"},
                  {"ABCdeFG", "abcdefg"},
                  {"", ""},
                  {"abc", "abc"},
                  {kUtf8Mix, kUtf8Mix},
                  {"ABcd", "abcd"},
                  {"@[`{", "@[`{"}});
}

BOOST_AUTO_TEST_CASE(upper_case_touches_ascii_small_letters_only) {
  // In the UTF-8 row only the ASCII 'b' changes; the two accented small letters keep their bytes.
  checkBothForms(toUpperCaseRef, toUpperCaseCpy,
                 {{"abc", "ABC"},
                  {"abCdEFgh", "ABCDEFGH"},
                  {"ABCdeFG", "ABCDEFG"},
                  {"", ""},
                  {"ABC", "ABC"},
                  {kUtf8Mix, "ABC24234\xC4\x84" "B\xC4\x87\xC5\xBC"},
                  {"ABcd", "ABCD"}});
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(trimming)

BOOST_AUTO_TEST_CASE(trim_string_cuts_control_bytes_and_spaces) {
  // Cuts bytes up to 0x20 from both ends and stops at the first other byte, so inner spaces stay.
  // {0x1B, 0x01, 'a', 0x1F} becomes "a", while 0x7F and bytes from 0x80 hold the trimming back.
  checkBothForms(trimStringRef, trimStringCpy,
                 {{"  abc  da", "abc  da"},
                  {"", ""},
                  {"  ", ""},
                  {" \t\n\r", ""},
                  {"abc", "abc"},
                  {" ab cd ", "ab cd"},
                  {bytes({0, 'a', 0}), "a"},
                  {bytes({0x1B, 0x01, 'a', 0x1F}), "a"},
                  {bytes({0x7F, 'a', 0x7F}), bytes({0x7F, 'a', 0x7F})},
                  {"\xC4\x84 a \xC4\x84", "\xC4\x84 a \xC4\x84"}});
}

BOOST_AUTO_TEST_CASE(trim_punct_cuts_whitespace_and_punctuation) {
  // Whitespace and punctuation may be mixed at an end: "\t(x)\n" gives "x". Unlike trimString,
  // this stops at control bytes that are not whitespace, so in {0, '.', 'a', '.', 0x7F} the dots
  // are shielded and nothing is cut.
  checkBothForms(trimPunctRef, trimPunctCpy,
                 {{".,abc. ,da.", "abc. ,da"},
                  {"", ""},
                  {"..", ""},
                  {",.;:!?'\"()[]{}<>", ""},
                  {"abc", "abc"},
                  {".ab.cd.", "ab.cd"},
                  {"\t(x)\n", "x"},
                  {"abc" + kFullWidthComma, "abc" + kFullWidthComma},
                  {"\xC4\x84.", "\xC4\x84"},
                  {bytes({0, '.', 'a', '.', 0x7F}), bytes({0, '.', 'a', '.', 0x7F})},
                  {bytes({0x1B, 'a'}), bytes({0x1B, 'a'})}});
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(removal)

BOOST_AUTO_TEST_CASE(remove_punct) {
  // Removal works anywhere in the string and leaves whitespace: ".abc?def . " loses three marks
  // and keeps both spaces, giving "abcdef  ".
  checkBothForms(removePunctRef, removePunctCpy,
                 {{"ab.c", "abc"},
                  {"", ""},
                  {"...", ""},
                  {"abc ", "abc "},
                  {".abc?def . ", "abcdef  "},
                  {"_\"a~", "a"},
                  {kIdeographicStop + "a", kIdeographicStop + "a"}});
}

BOOST_AUTO_TEST_CASE(remove_unprintable) {
  // Tab and newline go along with the other bytes below 0x20, so this joins lines together. 0x7F
  // and UTF-8 bytes stay.
  checkBothForms(removeUnprintableRef, removeUnprintableCpy,
                 {{bytes({'a', 'b', 0x1B, 'c'}), "abc"},
                  {"", ""},
                  {bytes({0x1B}), ""},
                  {"abc ", "abc "},
                  {bytes({0x1B, 'a', 'b', 'c', 0x1B, 'd', 'e', 'f', ' ', ' '}), "abcdef  "},
                  {bytes({0, '\t', 'a', '\n', 0x7F, 0xC4, 0x84}), bytes({'a', 0x7F, 0xC4, 0x84})}});
}

BOOST_AUTO_TEST_CASE(remove_nums) {
  // Only the digits go, not the number as a unit: "-1" leaves its sign behind.
  checkBothForms(removeNumsRef, removeNumsCpy,
                 {{"ab1c", "abc"}, {"", ""}, {"0123", ""}, {"abc ", "abc "}, {"1abc2def 3 ", "abcdef  "}, {"-1", "-"}});
}

BOOST_AUTO_TEST_CASE(remove_chars_treats_its_argument_as_a_set) {
  // A table type of its own, since these functions take a second argument and do not fit
  // checkBothForms.
  struct Case {
    std::string s, chars, expected;
  };
  // Repeats in the set change nothing, and an empty set removes nothing. The set is made of bytes,
  // not characters: removing 0x84 from the two-byte letter C4 84 leaves a lone C4, so callers
  // should pass ASCII if the text must stay valid UTF-8.
  const std::vector<Case> cases = {
      {"abcdabcd", "bc", "adad"},
      {"", "", ""},
      {"", "abc", ""},
      {"abc", "", "abc"},
      {"abc", "b", "ac"},
      {"abc", "aa", "bc"},
      {" ab cdebb ", "b", " a cde "},
      {bytes({'a', 0, 'b'}), bytes({0}), "ab"},
      {"x\xC4\x84y", "\x84", "x\xC4y"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.s) << " without " << shown(c.chars)) {
      std::string inPlace = c.s;
      removeCharsRef(inPlace, c.chars);
      BOOST_TEST(shown(inPlace) == shown(c.expected));
      BOOST_TEST(shown(removeCharsCpy(c.s, c.chars)) == shown(c.expected));
    }
  }
}

BOOST_AUTO_TEST_CASE(replace_char_copies_with_each_byte_swapped) {
  // Spaces at both ends and a double space in the middle show that each occurrence is replaced one
  // for one, with no runs merged.
  const std::string text = " a b  c ";
  BOOST_TEST(replaceCharCpy(text, ' ', '_') == "_a_b__c_");
  BOOST_TEST(text == " a b  c ");
  BOOST_TEST(replaceCharCpy(text, 'z', '_') == text);
  // NUL can be the byte replaced, so the function has to go by the string's length and not stop at
  // the first NUL.
  BOOST_TEST(shown(replaceCharCpy(bytes({'a', 0, 'b'}), '\0', '-')) == shown("a-b"));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(string_tests)

BOOST_AUTO_TEST_CASE(isspace_on_strings) {
  // An empty string counts as space because no byte in it is anything else. The no-break space is
  // refused both as the single byte A0 and as UTF-8 C2 A0, and so is NUL.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},         {" ", true},      {"    ", true},          {"\n\r\t\t   ", true}, {"\v\f", true},
      {" !   ", false},   {" asdfa ads   ", false}, {"a b", false}, {"abc", false},
      {" \xA0 ", false},  {"\xC2\xA0", false},      {bytes({0}), false}};
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.first)) { BOOST_TEST(isspace(c.first) == c.second); }
  }
}

BOOST_AUTO_TEST_CASE(periods_and_punctuation_strings) {
  struct Case {
    std::string s;
    bool period, punct;
  };
  // Both tests want exactly one mark, so ".." and ".?" fail. The full-width comma counts as a
  // period but the ideographic full stop is only punctuation. The last row is the comma cut short
  // by a byte, which must match neither.
  const std::vector<Case> cases = {
      {".", true, true},       {kFullWidthComma, true, true}, {kIdeographicStop, false, true},
      {"..", false, false},    {",", false, true},            {" ", false, false},
      {":", false, true},      {"?", false, true},            {"!", false, true},
      {"'", false, true},      {")", false, true},            {"]", false, true},
      {"a", false, false},     {".?", false, false},          {"", false, false},
      {"\xEF\xBC", false, false}};
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.s)) {
      BOOST_TEST(isPeriod(c.s) == c.period);
      BOOST_TEST(isPunct(c.s) == c.punct);
    }
  }
}

BOOST_AUTO_TEST_CASE(contains_nums) {
  for (const char* s : {"1", "1423", "  1  ", "asd1asd", "ada 1 dsf", "dsf1", "^&134sfds"}) {
    BOOST_TEST_CONTEXT(s) { BOOST_TEST(containsNums(s)); }
  }
  // The last text is an Arabic-Indic digit in UTF-8; only ASCII '0' to '9' count.
  for (const char* s : {"", "  ", "\nabc def !@#$%^&*()_+-=[]{};':,./<>?", "\xD9\xA3"}) {
    BOOST_TEST_CONTEXT(shown(s)) { BOOST_TEST(!containsNums(s)); }
  }
}

BOOST_AUTO_TEST_CASE(contains_string) {
  // An empty needle is found in every text, even an empty one.
  BOOST_TEST(containsString("", ""));
  BOOST_TEST(containsString("abc", ""));
  BOOST_TEST(containsString("abcdef", "cde"));
  BOOST_TEST(!containsString("abcdef", "ced"));
  BOOST_TEST(!containsString("", "a"));
  // NUL is ordinary content here: the two-byte needle matches at offset 1.
  BOOST_TEST(containsString(bytes({'a', 0, 'b'}), bytes({0, 'b'})));
}

BOOST_AUTO_TEST_CASE(matches_regex_needs_the_whole_text) {
  // The pattern is anchored at both ends: one extra byte after or before the match, as in the next
  // two checks, makes it fail.
  BOOST_TEST(matchesRegex("abc123", "[a-z]+\\d+"));
  BOOST_TEST(!matchesRegex("abc123x", "[a-z]+\\d+"));
  BOOST_TEST(!matchesRegex("-abc123", "[a-z]+\\d+"));
  BOOST_TEST(matchesRegex("2020-01-31", "[[:digit:]]{4}-\\d\\d-\\d\\d"));
  BOOST_TEST(matchesRegex("", ".*"));
  // A malformed pattern is reported by an exception and not by false, so callers that take
  // patterns from users must be ready to catch it.
  BOOST_CHECK_THROW(matchesRegex("abc", "(unclosed"), std::runtime_error);
}

BOOST_AUTO_TEST_CASE(count_utf8_chars_skips_continuation_bytes) {
  // Every byte not of the form 10xxxxxx is counted: 15 bytes less the continuation bytes 84, 87
  // and BC gives 12.
  BOOST_TEST(countUtf8Chars(kUtf8Mix) == 12u);
  BOOST_TEST(countUtf8Chars("") == 0u);
  BOOST_TEST(countUtf8Chars(SENTENCE_MARK) == 1u);
  BOOST_TEST(countUtf8Chars(bytes({0x80, 0xBF})) == 0u);       // stray continuation bytes
  BOOST_TEST(countUtf8Chars(bytes({0xF8, 0xFF, 0xC0})) == 3u);  // invalid leads still count
}

BOOST_AUTO_TEST_SUITE_END()
