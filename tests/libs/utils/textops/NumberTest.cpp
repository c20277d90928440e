// Number readers and the concatenation family: the strict number grammar,
// clamping, saturation, and independence from whatever locale the host sets.
#include <boost/test/unit_test.hpp>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "TextBytes.h"
#include "utils/StringFunc.h"

namespace {

// The expected result for numbers too large for a double.
const double kInfinity = std::numeric_limits<double>::infinity();

// The value the target holds before each call; a failed read must leave it.
const int kIntSentinel = 10;
// No successful row in the tables expects 10, so a target left alone cannot be mistaken for one
// that was written. Keep it so when adding rows.
const double kDoubleSentinel = 10.0;

// For a row with ok false, checkInts compares with the sentinel and ignores expected, which is why
// such rows can simply hold 0.
struct IntCase {
  std::string text;
  bool ok;
  int expected;  // kIntSentinel when ok is false
};

struct DoubleCase {
  std::string text;
  bool ok;
  double expected;  // kDoubleSentinel when ok is false
};

// Checks the return value and the target separately: a reader that returned false but had already
// stored a partial number would fail the second check.
void checkInts(const std::vector<IntCase>& cases) {
  for (const IntCase& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.text)) {
      // Set again for each row, so a value from the row before cannot pass for an untouched
      // target.
      int value = kIntSentinel;
      BOOST_TEST(parseInt(c.text, value) == c.ok);
      BOOST_TEST(value == (c.ok ? c.expected : kIntSentinel));
    }
  }
}

// The same scheme as checkInts. Equality cannot tell 0.0 from -0.0, so the sign of a zero needs a
// check of its own.
void checkDoubles(const std::vector<DoubleCase>& cases) {
  for (const DoubleCase& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.text)) {
      double value = kDoubleSentinel;
      BOOST_TEST(parseDouble(c.text, value) == c.ok);
      // Exact comparison: the conversion must round like the C library does.
      BOOST_TEST(value == (c.ok ? c.expected : kDoubleSentinel));
    }
  }
}

// A C++ global locale that writes and reads ',' as the decimal point, as a
// host application might install.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The byte of value 3, not the digit '3', asks for groups of three: a stream using this locale
  // writes 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

// Installs the foreign settings for as long as the object lives and puts them back in the
// destructor, so the tests that follow are not affected even if this one ends early.
struct ForeignLocale {
  // std::locale::global returns the locale it replaces, which is saved for the destructor. The new
  // locale owns the facet, so the bare new needs no delete.
  ForeignLocale() : previous(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))) {
    // The C library has a locale of its own, which a C++ locale without a name does not change, so
    // it is set separately.
    std::setlocale(LC_ALL, "C.UTF-8");
  }
  ~ForeignLocale() {
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
  }
  std::locale previous;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(parse_int)

BOOST_AUTO_TEST_CASE(whole_trimmed_text_is_one_decimal_integer) {
  // A leading zero does not mean octal: "012" is 12, not 10. Trimming takes control bytes as well
  // as spaces, so "\t\r\n12\x01" is read, but the UTF-8 no-break space is not trimmed and spoils
  // the number. A sign needs a digit right after it.
  checkInts({{"", false, 0},
             {"123", true, 123},
             {"  456 ", true, 456},
             {"a", false, 0},
             {"789 ab", false, 0},
             {"234ab", false, 0},
             {"ab567", false, 0},
             {"ab 891", false, 0},
             {"12.9", false, 0},
             {"012", true, 12},
             {"-987", true, -987},
             {"+5", true, 5},
             {" 12 ", true, 12},
             {"\t\r\n12\x01", true, 12},
             {"1.0", false, 0},
             {"1e3", false, 0},
             {"0x10", false, 0},
             {"- 5", false, 0},
             {"+-5", false, 0},
             {"-", false, 0},
             {"+", false, 0},
             {"1 2", false, 0},
             {"-0", true, 0},
             {"   ", false, 0},
             {"\xD9\xA3", false, 0},
             {"1\xC2\xA0", false, 0}});
}

BOOST_AUTO_TEST_CASE(the_first_nul_ends_the_text) {
  // Trimming comes before the cut at NUL. In {0, ' ', '7'} the leading NUL is trimmed away and 7
  // is read. In {'1', ' ', 0, 'a'} nothing can be trimmed, the cut leaves "1 ", and the space now
  // at the end makes it fail.
  checkInts({{bytes({'1', '2', 0, 'a', 'b'}), true, 12},
             {bytes({0, ' ', '7'}), true, 7},
             {bytes({'1', ' ', 0, 'a'}), false, 0},
             {bytes({'-', 0, '1'}), false, 0}});
}

BOOST_AUTO_TEST_CASE(beyond_the_int_range_clamps) {
  // Too large a number is a success with the nearest limit, so callers cannot tell it from a true
  // INT_MAX. 4294967296 is 2 to the 32nd and would wrap to 0 if narrowed. The last row shows that
  // length alone is not overflow, since leading zeros add nothing.
  checkInts({{"2147483647", true, INT_MAX},
             {"2147483648", true, INT_MAX},
             {"-2147483648", true, INT_MIN},
             {"-2147483649", true, INT_MIN},
             // beyond 64 bits as well: no wrap-around anywhere
             {"9223372036854775808", true, INT_MAX},
             {"-9223372036854775809", true, INT_MIN},
             {"4294967296", true, INT_MAX},
             {"-4294967296", true, INT_MIN},
             {"99999999999999999999999999999999999999", true, INT_MAX},
             {"00000000000000000000000000000000000042", true, 42}});
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(parse_double)

BOOST_AUTO_TEST_CASE(whole_trimmed_text_is_one_decimal_number) {
  // Trimming, signs and the cut at NUL follow parseInt, but a fraction is now allowed: "12.9" is
  // refused there and read here.
  checkDoubles({{"", false, 0},
                {"123", true, 123},
                {"  456 ", true, 456},
                {"a", false, 0},
                {"789 ab", false, 0},
                {"234ab", false, 0},
                {"ab567", false, 0},
                {"ab 891", false, 0},
                {"12.9", true, 12.9},
                {"012", true, 12},
                {"-987", true, -987},
                {"0.987", true, 0.987},
                {"-0.987", true, -0.987},
                {"+2.5", true, 2.5},
                {"1 2", false, 0},
                {"- 1", false, 0},
                {bytes({'1', '.', '5', 0, 'x'}), true, 1.5}});
}

BOOST_AUTO_TEST_CASE(decimal_point_and_exponent_forms) {
  // 'd' and 'D' mark an exponent just as 'e' does, so "1D-2" is 0.01. Digits may be missing on one
  // side of the point but not both. Zeros in front of an exponent do not count: the long one is
  // simply 5. The last two rows are the largest and the smallest positive double.
  checkDoubles({{"1e5", true, 100000},
                {"1E+05", true, 100000},
                {"1d5", true, 100000},
                {"1D-2", true, 0.01},
                {"2.5e-3", true, 0.0025},
                {".5e1", true, 5},
                {"5.e1", true, 50},
                {"5.", true, 5},
                {".5", true, 0.5},
                {"-.5", true, -0.5},
                {"0.1", true, 0.1},
                {"1e0000000000000000000005", true, 100000},
                {"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
                {"4.9406564584124654e-324", true, std::numeric_limits<double>::denorm_min()}});
}

BOOST_AUTO_TEST_CASE(everything_else_is_no_number) {
  // strtod would accept inf, nan and hexadecimal forms, so a reader that relies on it has to
  // refuse these first. A point needs a digit beside it, an exponent needs digits after its sign,
  // and a comma is refused in any role.
  checkDoubles({{".", false, 0},
                {"-", false, 0},
                {"+.", false, 0},
                {"e5", false, 0},
                {".e5", false, 0},
                {"1e", false, 0},
                {"1e+", false, 0},
                {"1e5.0", false, 0},
                {"1.2.3", false, 0},
                {"1,5", false, 0},
                {"1.000,5", false, 0},
                {"1,000.5", false, 0},
                {"inf", false, 0},
                {"-inf", false, 0},
                {"Infinity", false, 0},
                {"nan", false, 0},
                {"NaN", false, 0},
                {"nan(1)", false, 0},
                {"0x10", false, 0},
                {"0x1p3", false, 0},
                {"1f", false, 0},
                {"1ee5", false, 0},
                {"1e5e5", false, 0},
                {"1x5", false, 0},
                {"++1", false, 0},
                {"1 e5", false, 0},
                {"1e 5", false, 0}});
}

BOOST_AUTO_TEST_CASE(out_of_range_saturates_with_the_sign) {
  // Overflow gives infinity and underflow gives zero, both reported as success. 2e-324 is less
  // than half the smallest double, about 4.94e-324, so it rounds to 0. Some exponents do not fit
  // in 64 bits themselves, so they must not wrap while being read. 1e-310 is subnormal and has to
  // keep its value.
  checkDoubles({{"1e999", true, kInfinity},
                {"-1e999", true, -kInfinity},
                {"1e-999", true, 0.0},
                {"1.7976931348623159e308", true, kInfinity},
                {"2e-324", true, 0.0},
                {"1e-400000000000000000000", true, 0.0},
                {"1e400000000000000000000", true, kInfinity},
                {"0.0000000000000000000000000000001e-300", true, 0.0},
                {std::string(400, '9'), true, kInfinity},
                {"0." + std::string(400, '0') + "1", true, 0.0},
                {"0e99999", true, 0.0},
                {"1e-310", true, 1e-310}});
  double value = kDoubleSentinel;
  BOOST_TEST(parseDouble("-1e-999", value));
  BOOST_TEST(value == 0.0);
  // The comparison above holds for both zeros; only the sign bit shows that the minus was kept.
  BOOST_TEST(std::signbit(value));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(concatenation)

BOOST_AUTO_TEST_CASE(in_place_form_appends_and_returns_the_argument) {
  std::string s = "abc";
  // A non-const string selects the overload that appends in place. Comparing addresses proves that
  // the result is the argument itself and not an equal copy.
  std::string& result = concatInt(s, 123);
  BOOST_TEST(&result == &s);
  BOOST_TEST(s == "abc123");

  std::string empty;
  BOOST_TEST(concatInt(empty, -123) == "-123");
  BOOST_TEST(empty == "-123");

  std::string u = "abc";
  concatUInt(u, 123u);
  BOOST_TEST(u == "abc123");
  std::string d = "abc";
  concatDouble(d, 12.34);
  BOOST_TEST(d == "abc12.34");
  std::string l = "n=";
  // The value does not fit in 32 bits, so a path through int would change it.
  concatLong(l, -9000000000L);
  BOOST_TEST(l == "n=-9000000000");
}

BOOST_AUTO_TEST_CASE(copy_form_leaves_a_constant_source) {
  // The const is what selects the copying overload; without it these calls would append to abc,
  // and each later result would carry the earlier numbers.
  const std::string abc = "abc";
  const std::string empty;
  BOOST_TEST(concatInt(abc, 123) == "abc123");
  BOOST_TEST(concatInt(empty, -123) == "-123");
  BOOST_TEST(concatUInt(abc, 123u) == "abc123");
  BOOST_TEST(concatUInt(empty, 123u) == "123");
  BOOST_TEST(concatDouble(abc, 12.34) == "abc12.34");
  BOOST_TEST(concatDouble(empty, 3.14) == "3.14");
  BOOST_TEST(concatLong(abc, 123L) == "abc123");
  BOOST_TEST(abc == "abc");
  BOOST_TEST(empty.empty());
  // A temporary takes the copy form too.
  BOOST_TEST(concatInt(std::string("x"), 1) == "x1");
}

BOOST_AUTO_TEST_CASE(integers_are_written_plain) {
  const std::string none;
  // INT_MIN has no positive counterpart in int, so writing it by negating first would overflow.
  BOOST_TEST(concatInt(none, INT_MIN) == "-2147483648");
  BOOST_TEST(concatInt(none, INT_MAX) == "2147483647");
  BOOST_TEST(concatInt(none, 1234567) == "1234567");  // no grouping
  BOOST_TEST(concatUInt(none, 4294967295u) == "4294967295");
  // The expected text assumes a 64-bit long, so this check holds only on platforms that have one.
  BOOST_TEST(concatLong(none, LONG_MIN) == "-9223372036854775808");
  BOOST_TEST(concatLong(none, LONG_MAX) == "9223372036854775807");
}

BOOST_AUTO_TEST_CASE(doubles_take_six_significant_digits) {
  // The rules are those of printf's %g: six significant digits, trailing zeros dropped. 999999.5
  // rounds up to 1000000, which needs seven digits and so becomes 1e+06. Small values switch to an
  // exponent below 0.0001. Text written this way can lose precision: 1234567.0 comes out as
  // 1.23457e+06.
  const std::vector<std::pair<double, std::string>> cases = {
      {12.34, "12.34"},       {3.14, "3.14"},         {5.0, "5"},           {123456.0, "123456"},
      {0.0001, "0.0001"},     {3.14159265, "3.14159"}, {1234567.0, "1.23457e+06"},
      {0.00001, "1e-05"},     {999999.5, "1e+06"},    {0.0, "0"},           {-2.5, "-2.5"},
      {1e100, "1e+100"},      {1e-100, "1e-100"},     {0.5, "0.5"},         {100.0, "100"}};
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.second) { BOOST_TEST(concatDouble(std::string(), c.first) == c.second); }
  }
}

BOOST_AUTO_TEST_CASE(no_locale_reaches_the_numbers) {
  // The object needs a name: an unnamed temporary would be destroyed at once and the checks would
  // run under the normal locale.
  ForeignLocale foreign;
  const std::string none;
  // A plain stream would write "12,34" here, and 1.234.567 for the integer below.
  BOOST_TEST(concatDouble(none, 12.34) == "12.34");
  BOOST_TEST(concatInt(none, 1234567) == "1234567");
  BOOST_TEST(concatLong(none, 1234567L) == "1234567");
  double value = kDoubleSentinel;
  BOOST_TEST(parseDouble("12.5", value));
  BOOST_TEST(value == 12.5);
  // The successful read changed the target, so it is set back before the failure check.
  value = kDoubleSentinel;
  BOOST_TEST(!parseDouble("12,5", value));
  BOOST_TEST(value == kDoubleSentinel);
  int number = kIntSentinel;
  // The point is the thousands separator of this locale, so a reader that followed it could take
  // the text for 1234.
  BOOST_TEST(!parseInt("1.234", number));
  BOOST_TEST(number == kIntSentinel);
}

BOOST_AUTO_TEST_SUITE_END()
