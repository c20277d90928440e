/*
 * Checks how UnicodeFilter normalizes UTF-8 text and counts ill-formed input. The first suite
 * compares output and error count for tables of byte strings; the second covers the count over
 * several calls, a failed input stream and long text. Replacing and counting are separate matters:
 * some well-formed characters are replaced without being counted, and ill-formed units are counted
 * even when the replacement is empty.
 */
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>

#include "SieveFixtures.h"
#include "streamfilters/UnicodeFilter.h"

using sieve::bytes;
using sieve::hex;

namespace {

struct CleanCase {
  const char* name;
  std::string input;
  std::string expected;
  // Ill-formed units expected in this input alone.
  int errors;
};

void checkCases(const CleanCase* begin, const CleanCase* end, const std::string& replacement) {
  for (const CleanCase* c = begin; c != end; ++c) {
    BOOST_TEST_CONTEXT(c->name) {
      // The error count adds up over calls, so each case needs a filter of its own.
      UnicodeFilter filter(replacement);
      BOOST_TEST(hex(filter.filterStr(c->input)) == hex(c->expected));
      BOOST_TEST(filter.getErrorCount() == c->errors);
    }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(unicode_filter_rules)

BOOST_AUTO_TEST_CASE(line_ends) {
  // Each CR becomes an LF, and a CR LF pair becomes a single one: CR CR LF gives two LFs, the
  // first CR standing alone. Literals are split after some escapes because a hex escape would
  // swallow a following letter such as b.
  const CleanCase cases[] = {
      {"CR LF", "a\r\nb", "a\nb", 0},
      {"lone CR", "a\rb", "a\nb", 0},
      {"CR at the end", "a\r", "a\n", 0},
      {"CR CR LF", "\r\r\n", "\n\n", 0},
      {"LF CR", "\n\r", "\n\n", 0},
      {"CR LF CR LF", "a\r\n\r\nb", "a\n\nb", 0},
      // A continuation byte after CR makes one ill-formed unit of both.
      {"CR with a continuation byte", "a\r\x80" "b", "aEb", 1},
  };
  checkCases(std::begin(cases), std::end(cases), "E");
}

BOOST_AUTO_TEST_CASE(ascii_and_controls) {
  // The bytes helper is needed for NUL, at which a string built from a plain literal would end. C1
  // controls and the soft hyphen are removed outright; a replacement would show up as E.
  const CleanCase cases[] = {
      {"ASCII unchanged", "azZ3\t\n", "azZ3\t\n", 0},
      {"NUL and DEL pass", bytes({0x00, 0x7F, 0x1B}), bytes({0x00, 0x7F, 0x1B}), 0},
      {"C1 controls vanish", "a\xC2\x80" "b\xC2\x85" "c\xC2\x9F" "d", "abcd", 0},
      {"soft hyphen vanishes", "ab\xC2\xAD" "c", "abc", 0},
      {"U+00A0 and U+00BF", "\xC2\xA0\xC2\xBF", " \xC2\xBF", 0},
  };
  checkCases(std::begin(cases), std::end(cases), "E");
}

BOOST_AUTO_TEST_CASE(spaces_and_full_width_forms) {
  // Full-width forms U+FF01 to U+FF5E map to ASCII by subtracting 0xFEE0: U+FF24 becomes 0x44, the
  // letter D. Their neighbours U+FF00 and U+FF5F must pass unchanged.
  const CleanCase cases[] = {
      {"listed spaces", "\xE2\x90\xA3\xE2\x80\x8B\xE2\x80\x83\xE2\x80\x82\xC2\xA0" "1", "     1", 0},
      {"more listed spaces",
       "\xE1\x9A\x80\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\x9F\xE2\x81\xA0\xE3\x80\x80\xE2\x90\xA0", "       ", 0},
      {"U+2000, U+2001 and U+200C pass", "\xE2\x80\x80\xE2\x80\x81\xE2\x80\x8C", "\xE2\x80\x80\xE2\x80\x81\xE2\x80\x8C", 0},
      {"full-width letters and digit", "\xEF\xBD\x81\xEF\xBC\xA4\xEF\xBC\x99", "aD9", 0},
      {"first and last full-width form", "\xEF\xBC\x81\xEF\xBD\x9E", "!~", 0},
      {"just outside the full-width forms", "\xEF\xBC\x80\xEF\xBD\x9F", "\xEF\xBC\x80\xEF\xBD\x9F", 0},
      {"specials are replaced, not counted", "a\xEF\xBF\xBD" "b\xEF\xBF\xB0\xEF\xBF\xBF", "aEbEE", 0},
      {"U+FFEF passes", "\xEF\xBF\xAF", "\xEF\xBF\xAF", 0},
      {"characters beyond U+FFFF pass", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", 0},
      {"the sentence mark passes", "a\xE2\x8F\x8E" "b", "a\xE2\x8F\x8E" "b", 0},
  };
  checkCases(std::begin(cases), std::end(cases), "E");
}

BOOST_AUTO_TEST_CASE(byte_order_marks) {
  // Only one mark at the very start is dropped; a later one is ordinary text.
  const CleanCase cases[] = {
      {"empty", "", "", 0},
      {"mark alone", "\xEF\xBB\xBF", "", 0},
      {"mark then text", "\xEF\xBB\xBF" "ab", "ab", 0},
      {"mark after the first character stays", "a\xEF\xBB\xBF" "b", "a\xEF\xBB\xBF" "b", 0},
      {"second mark stays", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF", 0},
      {"two bytes of a mark are ill-formed", "\xEF\xBB" "a", "Ea", 1},
  };
  checkCases(std::begin(cases), std::end(cases), "E");
}

BOOST_AUTO_TEST_CASE(ill_formed_units_count_once_each) {
  // A unit is a byte with all continuation bytes after it, and it is replaced as a whole. A stray
  // 0x80 therefore takes the valid letter before it along, while in 0xC4 "a" the letter starts a
  // new unit and survives.
  const CleanCase cases[] = {
      {"character with stray continuation bytes", "\xC3\xA9\xA9", "E", 1},
      {"surrogate, space, 0xFF", "\xED\xA4\x91 \xFF", "E E", 2},
      {"lead byte without its continuation", "\xC4" "a", "Ea", 1},
      {"run of stray continuation bytes", "a\x80\x80\x80", "E", 1},
      {"overlong forms", "\xC0\x80 \xE0\x80\x80", "E E", 2},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "E", 1},
      {"five-byte form", "\xF8\x88\x80\x80\x80", "E", 1},
      {"lone lead at the end", "ab\xE2", "abE", 1},
  };
  checkCases(std::begin(cases), std::end(cases), "E");
}

BOOST_AUTO_TEST_CASE(empty_replacement_removes) {
  const CleanCase cases[] = {
      {"ill-formed removed but counted", "a\xFF" "b", "ab", 1},
      {"specials removed", "a\xEF\xBF\xBD" "b", "ab", 0},
  };
  checkCases(std::begin(cases), std::end(cases), "");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(unicode_filter_state)

BOOST_AUTO_TEST_CASE(count_grows_over_calls_until_reset) {
  UnicodeFilter filter("E");
  filter.filterStr("\xFF");
  // 0xFF and 0xFE are no continuation bytes, so each is a unit of its own and the total becomes 1
  // + 2 = 3.
  filter.filterStr("a\xFF\xFE");
  BOOST_TEST(filter.getErrorCount() == 3);
  filter.resetErrorCount();
  BOOST_TEST(filter.filterStr("\r\n") == "\n");
  BOOST_TEST(filter.getErrorCount() == 0);
}

BOOST_AUTO_TEST_CASE(failed_input_gives_nothing) {
  std::stringstream in("abc");
  // With failbit set beforehand, reads from the stream deliver nothing although "abc" is still in
  // its buffer.
  in.setstate(std::ios::failbit);
  std::stringstream out;
  UnicodeFilter filter("E");
  filter.filter(in, out);
  BOOST_TEST(out.str().empty());
}

BOOST_AUTO_TEST_CASE(long_text_across_read_blocks) {
  // Characters, CR LF pairs and bad bytes at the borders of the blocks the
  // filter reads; the result must not depend on where they fall.
  for (std::size_t shift = 0; shift < 4; ++shift) {
    // Six pieces make a round of 14 bytes. Borders at multiples of an even block size would meet
    // only even offsets in the round; the odd shifts bring in the odd ones.
    std::string input(shift, 'x');
    std::string expected(shift, 'x');
    int errors = 0;
    for (int i = 0; i < 60000; ++i) {
      switch (i % 6) {
        case 0: input += "\xC4\x85"; expected += "\xC4\x85"; break;
        case 1: input += "\r\n"; expected += "\n"; break;
        case 2: input += "\xE3\x80\x80"; expected += " "; break;
        case 3: input += "\xC3\xA9\xA9"; expected += "E"; ++errors; break;
        case 4: input += "\xEF\xBC\xA1"; expected += "A"; break;
        // The next piece starts with 0xC4, not LF, so this CR stays a lone one.
        default: input += "\r"; expected += "\n"; break;
      }
    }
    UnicodeFilter filter("E");
    BOOST_TEST((filter.filterStr(input) == expected));
    BOOST_TEST(filter.getErrorCount() == errors);
  }
}

BOOST_AUTO_TEST_SUITE_END()
