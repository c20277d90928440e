// Checks of the aligned weight lists, their sums and correlation, and the
// pair reader behind them.
#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "VantorProbeSupport.h"
#include "exceptions/IoErrors.h"
#include "vantor/engine/PairWeights.h"
#include "vantor/engine/QAPCalc.h"

using namespace vantorprobe;

namespace {

typedef std::vector<double> Weights;

// Opened in binary so the bytes reach the reader as stored. A missing fixture ends the test case
// here, instead of being compared as an empty network.
std::string fileText(const std::string& name) {
  std::ifstream in(std::string(VANTOR_PROBE_DATA) + "/" + name, std::ios::binary);
  BOOST_REQUIRE_MESSAGE(in, "fixture " << name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists of n weights with fractions, so that summing in another order would
// round differently.
void fill(QAPCalc& calc, std::size_t n, unsigned seed) {
  // The seed makes a run repeatable, but the standard leaves the algorithm of
  // uniform_int_distribution to the library. Tests built on these lists therefore compare results
  // with each other and not with fixed numbers.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> draw(1, 100000);
  PairWeightMap a;
  PairWeightMap b;
  for (std::size_t i = 0; i < n; ++i) {
    // Both maps get the same keys, so each x has a partner y and no zeros are filled in. Keys sort
    // as bytes, so "w10 v" comes before "w2 v" and list positions are not the values of i.
    const std::string key = "w" + std::to_string(i) + " v";
    a.insert(key, draw(random) / 7.0);
    b.insert(key, draw(random) / 3.0);
  }
  calc.align(a, b);
}

// Under this facet a '.' separates groups of three digits and a ',' starts the fraction, so a
// reader that followed the stream's locale would not get 2.5 from "2.5".
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// One pair of network texts with the lists they must give; x and y are in ascending key order,
// position by position.
struct LoadCase {
  const char* what;
  std::string first;
  std::string second;
  Weights x;
  Weights y;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(Loading)

BOOST_AUTO_TEST_CASE(pairs_line_up_by_key_with_zero_on_the_side_that_lacks_them) {
  // In the first case the union of keys is "alpha beta", "beta gamma": x takes 5 and 0, y takes 4
  // and 2. In the case of the blank, "a bc" precedes "ab c" because a blank (0x20) is less than
  // 'b' (0x62), hence 2 before 1.
  const std::vector<LoadCase> cases = {
      {"a pair only in the second network has 0.0 in x",
       pairText({{"alpha", "beta", "5"}}), pairText({{"alpha", "beta", "4"}, {"beta", "gamma", "2"}}),
       {5, 0}, {4, 2}},
      {"a pair only in the first network has 0.0 in y",
       pairText({{"alpha", "beta", "5"}, {"zeta", "eta", "7"}}), pairText({{"alpha", "beta", "4"}}),
       {5, 7}, {4, 0}},
      {"(a, b) and (b, a) are two pairs",
       pairText({{"a", "b", "3"}, {"b", "a", "3"}}), pairText({{"a", "b", "1"}}), {3, 3}, {1, 0}},
      {"keys ascend as bytes: upper case, then lower case, then UTF-8",
       pairText({{"\xc3\xa9t\xc3\xa9", "x", "1"}, {"b", "x", "2"}, {"B", "x", "3"}}), pairText({}),
       {3, 2, 1}, {0, 0, 0}},
      {"the blank inside the key sorts before every letter",
       pairText({{"ab", "c", "1"}, {"a", "bc", "2"}}), pairText({}), {2, 1}, {0, 0}},
      {"a weight of 0.000001 is dropped, 0.00001 is taken",
       pairText({{"a", "b", "0.000001"}, {"c", "d", "0.00001"}}), pairText({}), {0.00001}, {0}},
      {"zero and negative weights are dropped",
       pairText({{"a", "b", "0"}, {"c", "d", "-4"}, {"e", "f", "2"}}), pairText({}), {2}, {0}},
      {"a later record of a pair replaces the earlier",
       pairText({{"a", "b", "3"}, {"a", "b", "8"}}), pairText({}), {8}, {0}},
      {"the first line is a header whatever it holds",
       "a b 9\nc d 2\n", "", {2}, {0}},
      {"records are tokens, not lines",
       "header\na b\n3 c d 4", "header", {3, 4}, {0, 0}},
      {"zero-filled weights of Tessel's files",
       pairText({{"a", "b", "0000000012"}}), pairText({{"a", "b", "0000000003"}}), {12}, {3}},
      {"empty networks give empty lists", "", "", {}, {}},
  };
  for (const LoadCase& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      QAPCalc calc;
      loadText(calc, c.first, c.second);
      // Per-element comparison also fails on lists of different length, so a dropped pair that
      // came back as an extra entry would be noticed.
      BOOST_TEST(calc.getX() == c.x, boost::test_tools::per_element());
      BOOST_TEST(calc.getY() == c.y, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(the_reader_reads_numbers_the_same_under_any_global_locale) {
  // A host may have made a decimal comma and digit grouping the default.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  // A stream takes the global locale when it is constructed, so this one keeps the comma facet
  // although the global locale is put back on the next line. Restoring it before any check keeps a
  // failure from leaking the facet into later tests.
  std::istringstream in("h\na b 2.5\nc d 1,000\n");
  std::locale::global(saved);
  PairWeightMap weights;
  // 1,000 is neither a thousand nor one: 1, and ",000" a record of its own,
  // which the input ends in.
  try {
    readPairWeights(in, weights);
    BOOST_ERROR("1,000 read as a weight");
  } catch (const read_error& e) {
    BOOST_TEST(e.what() == std::string("The record in line 3 ends before its second word."));
  }
  // The two records before the bad one stay in the map when the reader throws. The check is a
  // REQUIRE because the lines below dereference the entries looked up.
  BOOST_REQUIRE_EQUAL(weights.size(), 2u);
  BOOST_TEST(*weights["a b"] == 2.5);
  BOOST_TEST(*weights["c d"] == 1.0);
}

// A record that cannot be read is an error naming its line and the field: a
// correlation of the pairs before it would pass for the network's (the reader
// used to end quietly at it).
BOOST_AUTO_TEST_CASE(a_record_that_cannot_be_read_is_refused_with_its_line) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
    const char* field;
  } cases[] = {
      {"a weight that is no number", pairText({{"a", "b", "3"}, {"b", "c", "5"}, {"c", "d", "abc"}, {"d", "e", "4"}}),
       "The weight in line 4 could not be read.", "abc"},
      {"a weight beyond double", pairText({{"a", "b", "3"}, {"c", "d", "2e308"}}),
       "The weight in line 3 could not be read.", "2e308"},
      {"a negative weight beyond double", pairText({{"c", "d", "-1e400"}}), "The weight in line 2 could not be read.",
       "-1e400"},
      {"a record cut short at the end", pairText({{"a", "b", "3"}}) + "c d",
       "The record in line 3 ends before its weight.", nullptr},
      {"a word alone on the last line, after blank lines", "h\na b 1\n\n\nc\n",
       "The record in line 5 ends before its second word.", nullptr},
      {"records are fields: a weight on the next line", "h\na b\nmany c d 4\n",
       "The weight in line 3 could not be read.", "many"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      std::istringstream in(c.text);
      PairWeightMap weights;
      try {
        readPairWeights(in, weights);
        // BOOST_ERROR records the failure without throwing, so the handler below sees only what
        // the reader threw.
        BOOST_ERROR("read without an error");
      } catch (const read_error& e) {
        BOOST_TEST(e.what() == std::string(c.message));
        const std::string* field = boost::get_error_info<err_text>(e);
        // Both a missing field and an expected null become "(none)", so an error that carries a
        // field it should not have fails as well as one that lacks it.
        BOOST_TEST((field == nullptr ? std::string("(none)") : *field) == (c.field ? c.field : "(none)"));
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(the_reader_takes_any_bytes_without_failing) {
  // Junk gives weights of at least the smallest one taken, or an error that
  // names a line of the junk; nothing else.
  const char raw[] = "\xff\n\0\x01 \x80 3 a\tb 1e999 c d 4 \x7f";
  // The explicit length keeps the zero byte inside the junk and drops only the literal's
  // terminator.
  const std::string junk(raw, sizeof raw - 1);
  // Every prefix is tried, from the empty one to the whole. Cuts inside "1e999" matter: "1e9" and
  // "1e99" are weights that fit a double, while the full token overflows and must be refused.
  for (std::size_t cut = 0; cut <= junk.size(); ++cut) {
    std::istringstream in(junk.substr(0, cut));
    PairWeightMap weights;
    try {
      readPairWeights(in, weights);
    } catch (const read_error& e) {
      BOOST_TEST(std::string(e.what()).find(" line 2 ") != std::string::npos, e.what());
    }
    for (const auto& entry : weights) BOOST_TEST(entry.second >= kMinPairWeight);
  }
}

// The second load has fewer pairs and reuses a key of the first, so a leftover entry would show as
// extra length and a merged weight as a value other than 5.
BOOST_AUTO_TEST_CASE(loading_again_replaces_the_lists) {
  QAPCalc calc;
  loadText(calc, pairText({{"a", "b", "1"}, {"c", "d", "2"}}), pairText({}));
  loadText(calc, pairText({{"a", "b", "5"}}), pairText({{"a", "b", "6"}}));
  BOOST_TEST(calc.getX() == Weights({5}), boost::test_tools::per_element());
  BOOST_TEST(calc.getY() == Weights({6}), boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Correlation)

// The expected values were computed once with numpy.corrcoef; see
// data/make-correlation-fixture.py.
BOOST_AUTO_TEST_CASE(r_agrees_with_numpy_on_the_fixture_networks) {
  std::istringstream expected(fileText("correlation-expected.txt"));
  std::string name;
  std::size_t length = 0;
  std::string rText;
  int cases = 0;
  // Each entry is a name, the expected list length and r; the name selects the two network files.
  // The loop also ends at a malformed entry, which the count after it catches.
  while (expected >> name >> length >> rText) {
    BOOST_TEST_CONTEXT(name) {
      QAPCalc calc;
      loadText(calc, fileText(name + "-1.pr"), fileText(name + "-2.pr"));
      BOOST_TEST(calc.getX().size() == length);
      const double r = std::stod(rText);
      BOOST_TEST(std::fabs(calc.correlation() - r) < 1e-12);
    }
    ++cases;
  }
  BOOST_TEST(cases == 3);
}

// For 5, 3, 9 the spread n * sxx - sx * sx is 3 * 115 - 17 * 17 = 56. For 4, 4, 4 it is 3 * 48 -
// 12 * 12 = 0, and a single pair gives 0 too, so r would be a division by zero there and is
// defined as 0.
BOOST_AUTO_TEST_CASE(r_is_one_for_a_network_and_itself_and_zero_without_spread) {
  const std::string varied = pairText({{"a", "b", "5"}, {"b", "c", "3"}, {"c", "a", "9"}});
  const std::string flat = pairText({{"a", "b", "4"}, {"b", "c", "4"}, {"c", "a", "4"}});
  const struct {
    const char* what;
    std::string first;
    std::string second;
    double r;
  } cases[] = {
      {"identical networks with unequal weights", varied, varied, 1.0},
      {"all weights equal in one network", varied, flat, 0.0},
      {"a single pair", pairText({{"a", "b", "5"}}), pairText({{"a", "b", "2"}}), 0.0},
      {"no pair at all", "", "", 0.0},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      QAPCalc calc;
      loadText(calc, c.first, c.second);
      // The tolerance is relative, so it allows rounding for the expected 1.0 but nothing for 0.0:
      // those cases must give exactly zero.
      BOOST_TEST(calc.correlation() == c.r, boost::test_tools::tolerance(1e-15));
    }
  }
}

// Equal weights vary not at all, whatever their sums give: eleven times 1.1
// leaves n * sxx - sx * sx at about 1e-13, not 0.
BOOST_AUTO_TEST_CASE(a_list_varies_when_two_of_its_weights_differ) {
  // The cases with a difference at either end catch a scan that skips an end. The last one differs
  // by a single unit in the last place, so the comparison may not use a tolerance.
  const struct {
    const char* what;
    Weights t;
    bool varies;
  } cases[] = {
      {"no weight", {}, false},
      {"one weight", {4.0}, false},
      {"equal whole weights", {4.0, 4.0, 4.0}, false},
      {"equal fractions", Weights(11, 1.1), false},
      {"zeros", {0.0, 0.0}, false},
      {"the last differs", {1.1, 1.1, 1.1, 1.2}, true},
      {"the first differs", {0.0, 3.0, 3.0}, true},
      {"a difference in the last place", {1.1, std::nextafter(1.1, 2.0)}, true},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.what) { BOOST_TEST(QAPCalc::varies(c.t) == c.varies); }
  }
}

// Multiplying a list by a power of two changes no digit of r, so weights
// whose sums overflow must give r of the same weights made small, bit for bit,
// and every permuted dot product must fall on the same side of the observed
// one. Lists whose formula fits are left as they are.
BOOST_AUTO_TEST_CASE(weights_beyond_the_range_of_the_sums_give_the_r_of_smaller_ones) {
  // A double ends just below 2^1024. A factor of 2^600 puts squares at 2^1200; with 2^330 on both
  // sides each spread still fits, but their product has a factor of 2^1320. The weights themselves
  // stay finite: 100000 / 3 is just over 2^15, so 2^1000 times it is near 2^1015.
  const struct {
    const char* what;
    int powerX;
    int powerY;
    bool scaled;
  } cases[] = {
      {"squares of x overflow", 600, 0, true},
      {"the product of the spreads overflows", 330, 330, true},
      {"the largest weights", 1000, 1000, true},
      {"large weights that fit", 400, 0, false},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      QAPCalc small;
      fill(small, 3000, 21);
      PairWeightMap a;
      PairWeightMap b;
      for (std::size_t i = 0; i < small.getX().size(); ++i) {
        // Keys that sort in index order keep the positions of `small`.
        std::string key = std::to_string(i);
        // Index 42 becomes "000042"; unpadded, "10" would sort before "2" and shift the positions.
        // This needs keys of at most six digits, as 6 - key.size() would wrap around otherwise.
        key.insert(0, 6 - key.size(), '0');
        // Scaling by ldexp changes only the exponent here, so no digit is rounded and a bitwise
        // comparison of r is fair.
        a.insert(key, std::ldexp(small.getX()[i], c.powerX));
        b.insert(key, std::ldexp(small.getY()[i], c.powerY));
      }
      QAPCalc large;
      large.align(a, b);
      // Copied before correlation() is called, because that call may rescale the lists in place;
      // the comparison with getX() below tells whether it did.
      const Weights asRead = large.getX();
      const double r = small.correlation();
      const double rLarge = large.correlation();
      BOOST_TEST(std::memcmp(&r, &rLarge, sizeof r) == 0, r << " against " << rLarge);
      BOOST_TEST((large.getX() != asRead) == c.scaled);

      double sx, sy, sxx, syy, observed, observedLarge;
      // The observed products must be taken before the first permute(), while x still has its
      // original order.
      small.correlationSums(sx, sy, sxx, syy, observed);
      large.correlationSums(sx, sy, sxx, syy, observedLarge);
      // Equal seeds and equal lengths give both objects the same sequence of orders, so the k-th
      // products can be compared.
      small.seed(8);
      large.seed(8);
      for (int k = 0; k < 50; ++k) {
        small.permute();
        large.permute();
        BOOST_TEST((small.dot() <= observed) == (large.dot() <= observedLarge));
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(a_rounding_negative_spread_gives_zero_not_nan) {
  QAPCalc calc;
  // The lists only supply n = 3. Then 3 * 0.3 - 1 * 1 = -0.1 and 3 * 3.0 - 1 * 1 = 8, whose
  // product is negative, and its square root would be NaN.
  fill(calc, 3, 1);
  // a * b below zero, as rounding can make it for lists without spread.
  BOOST_TEST(calc.pearson(1.0, 1.0, 0.3, 3.0, 1.0) == 0.0);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Sums)

// Around the block size, and long enough for several levels of halving.
BOOST_AUTO_TEST_CASE(an_order_that_changed_nothing_gives_the_observed_dot_product_bit_for_bit) {
  for (std::size_t n : {0u, 1u, 2u, 1023u, 1024u, 2047u, 5000u, 100000u}) {
    BOOST_TEST_CONTEXT("n = " << n) {
      QAPCalc calc;
      fill(calc, n, static_cast<unsigned>(n));
      double sx, sy, sxx, syy, sxy;
      calc.sums(sx, sy, sxx, syy, sxy);
      const double dot = calc.dot();
      // Bits are compared because permuted products are held against the observed one with <=. If
      // dot() rounded differently from sums(), an unchanged order could fall on the wrong side of
      // its own value.
      BOOST_TEST(std::memcmp(&dot, &sxy, sizeof dot) == 0);
    }
  }
}

BOOST_AUTO_TEST_CASE(the_sums_are_the_sums_of_the_lists) {
  QAPCalc calc;
  fill(calc, 5000, 9);
  double sx, sy, sxx, syy, sxy;
  calc.sums(sx, sy, sxx, syy, sxy);
  // A plain loop in long double serves as the reference. It adds in another order than sums() may,
  // so the results are compared with a tolerance and not bit for bit.
  long double ex = 0, ey = 0, exx = 0, eyy = 0, exy = 0;
  for (std::size_t i = 0; i < calc.getX().size(); ++i) {
    const long double x = calc.getX()[i], y = calc.getY()[i];
    ex += x, ey += y, exx += x * x, eyy += y * y, exy += x * y;
  }
  BOOST_TEST(sx == static_cast<double>(ex), boost::test_tools::tolerance(1e-13));
  BOOST_TEST(sy == static_cast<double>(ey), boost::test_tools::tolerance(1e-13));
  BOOST_TEST(sxx == static_cast<double>(exx), boost::test_tools::tolerance(1e-13));
  BOOST_TEST(syy == static_cast<double>(eyy), boost::test_tools::tolerance(1e-13));
  BOOST_TEST(sxy == static_cast<double>(exy), boost::test_tools::tolerance(1e-13));
}

BOOST_AUTO_TEST_CASE(a_permutation_moves_x_only_and_keeps_its_weights) {
  QAPCalc calc;
  fill(calc, 3000, 4);
  Weights x = calc.getX();
  const Weights y = calc.getY();
  calc.seed(1);
  calc.permute();
  BOOST_TEST(calc.getY() == y, boost::test_tools::per_element());
  // This relies on the seeded shuffle of 3000 weights not returning the original order, which is
  // practically impossible by chance.
  BOOST_TEST(calc.getX() != x);
  Weights moved = calc.getX();
  // Sorting both copies removes the order, so the exact comparison shows that no weight was lost,
  // duplicated or recomputed.
  std::sort(moved.begin(), moved.end());
  std::sort(x.begin(), x.end());
  BOOST_TEST(moved == x, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()
