// Checks that every order of a list is equally likely, near its start as
// well as far into a long list, and that a seed repeats a run.
#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

#include "vantor/engine/UniformShuffle.h"

namespace {

// Pearson's chi-square statistic of observed counts against equal expected ones.
double chiSquare(const std::vector<long>& counts) {
  const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
  const double expected = total / counts.size();
  double sum = 0.0;
  for (long c : counts) sum += (c - expected) * (c - expected) / expected;
  return sum;
}

std::vector<double> iota(std::size_t n) {
  std::vector<double> list(n);
  std::iota(list.begin(), list.end(), 0.0);
  return list;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(Shuffle)

// 24 orders of four elements, 2400 expected each. The chi-square bound with
// 23 degrees of freedom is exceeded by chance once in about a million runs;
// the seed is fixed, so the test is repeatable anyway.
BOOST_AUTO_TEST_CASE(every_order_of_four_elements_is_equally_likely) {
  UniformShuffle shuffle(2024);
  std::map<std::vector<double>, long> seen;
  for (int i = 0; i < 24 * 2400; ++i) {
    std::vector<double> list = iota(4);
    shuffle.shuffle(list);
    ++seen[list];
  }
  BOOST_TEST(seen.size() == 24u);
  std::vector<long> counts;
  for (const auto& entry : seen) counts.push_back(entry.second);
  BOOST_TEST(chiSquare(counts) < 70.0);
}

// A shuffle that only draws from a window ahead of each place never brings
// an element from far away to the front. The first place must take any of
// 10000 elements alike: 10 bins of 1000 values, 300 draws expected in each;
// bound of 9 degrees of freedom at about one in a million.
BOOST_AUTO_TEST_CASE(the_first_place_takes_any_element_of_a_long_list) {
  UniformShuffle shuffle(7);
  std::vector<long> bins(10);
  std::vector<double> list = iota(10000);
  for (int i = 0; i < 3000; ++i) {
    shuffle.shuffle(list);
    ++bins[static_cast<std::size_t>(list.front()) / 1000];
  }
  BOOST_TEST(chiSquare(bins) < 44.0);
}

BOOST_AUTO_TEST_CASE(the_last_element_lands_anywhere) {
  UniformShuffle shuffle(8);
  std::vector<long> bins(10);
  for (int i = 0; i < 3000; ++i) {
    std::vector<double> list = iota(5000);
    shuffle.shuffle(list);
    const auto last = std::find(list.begin(), list.end(), 4999.0) - list.begin();
    ++bins[static_cast<std::size_t>(last) / 500];
  }
  BOOST_TEST(chiSquare(bins) < 44.0);
}

BOOST_AUTO_TEST_CASE(a_seed_repeats_the_permutations_and_another_seed_does_not) {
  UniformShuffle first(42);
  UniformShuffle second(1);
  second.seed(42);
  UniformShuffle other(43);
  std::vector<double> a = iota(500), b = iota(500), c = iota(500);
  for (int i = 0; i < 3; ++i) {
    first.shuffle(a);
    second.shuffle(b);
    other.shuffle(c);
    BOOST_TEST(a == b, boost::test_tools::per_element());
    BOOST_TEST(a != c);
  }
}

BOOST_AUTO_TEST_CASE(short_lists_are_left_as_they_are) {
  UniformShuffle shuffle(3);
  std::vector<double> empty;
  std::vector<double> one{5.0};
  shuffle.shuffle(empty);
  shuffle.shuffle(one);
  BOOST_TEST(empty.empty());
  BOOST_TEST(one == std::vector<double>{5.0}, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(draws_stay_below_their_bound_and_cover_it) {
  UniformShuffle shuffle(5);
  const std::uint64_t wide = (std::uint64_t(1) << 40) + 3;
  std::vector<long> thirds(3);
  bool upperHalf = false;
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t small = shuffle.below(3);
    BOOST_REQUIRE(small < 3u);
    ++thirds[small];
    const std::uint64_t large = shuffle.below(wide);
    BOOST_REQUIRE(large < wide);
    upperHalf = upperHalf || large > wide / 2;
  }
  BOOST_TEST(chiSquare(thirds) < 27.0);
  BOOST_TEST(upperHalf);
  BOOST_TEST(shuffle.below(1) == 0u);
}

BOOST_AUTO_TEST_SUITE_END()
