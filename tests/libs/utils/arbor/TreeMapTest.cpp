// The ordered map: presence after insertions in any order, replacement of a
// present key's value, lookups and queries that never insert, removal and
// clearing, stable value addresses, and ascending walks over many keys.
#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "utils/TreeMap.h"

namespace {

// Exercises TreeMap through its public operations and compares the results with small tables or
// with a std::set built from the same keys. The set serves as the model: it gives the distinct
// keys in ascending order, which size, lookups and a walk over the map must all agree with.
// Lookups return a pointer to the stored value, or null for an absent key, so the tests check the
// pointer before they follow it.
typedef TreeMap<int, std::string> IntMap;

// Collects the keys in the order the iterators give them, so comparing the result checks the order
// as well as the content.
std::vector<int> keysOf(const IntMap& map) {
  std::vector<int> keys;
  for (const auto& entry : map) {
    keys.push_back(entry.first);
  }
  return keys;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(ContainsAndInsert)

BOOST_AUTO_TEST_CASE(PresenceAfterEachInsertion) {
  struct Case {
    const char* name;
    std::vector<int> inserted;
    std::vector<int> absent;
  };
  const Case cases[] = {
      {"none", {}, {0, 1, -1}},
      {"one", {10}, {0, 11, 9}},
      {"twice the same", {10, 10}, {0, 11}},
      {"two", {10, 11}, {9, 12}},
      {"descending", {10, 9, 8, 7}, {6, 11}},
      {"ascending", {10, 11, 12, 13}, {9, 14}},
      {"mixed signs", {0, -5, 5, -10, 10}, {-1, 1, 3}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      IntMap map;
      for (size_t n = 0; n < c.inserted.size(); ++n) {
        map.insert(c.inserted[n], "v");
        // Every key inserted so far is present after each insertion.
        for (size_t k = 0; k <= n; ++k) {
          // Looks back at the earlier keys too, since an insertion that rearranges the tree could
          // lose one put in before.
          BOOST_TEST(map.contains(c.inserted[k]));
        }
      }
      for (int key : c.absent) {
        BOOST_TEST(!map.contains(key));
      }
      // Drops the repeats: {10, 10} becomes {10}, so the map must report size 1. For the mixed
      // signs the walk has to give -10, -5, 0, 5, 10.
      const std::set<int> distinct(c.inserted.begin(), c.inserted.end());
      BOOST_TEST(map.size() == distinct.size());
      BOOST_TEST(map.empty() == distinct.empty());
      BOOST_TEST(keysOf(map) == std::vector<int>(distinct.begin(), distinct.end()), boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(SizeCountsKeysNotInsertions) {
  IntMap map;
  BOOST_TEST(map.size() == 0u);
  BOOST_TEST(map.empty());
  const int keys[] = {10, 10, 15, 25, 25};
  // The size expected after the insertion at the same index: the second 10 leaves it at 1, the
  // second 25 at 3.
  const size_t sizes[] = {1, 1, 2, 3, 3};
  for (int n = 0; n < 5; ++n) {
    map.insert(keys[n], "v");
    BOOST_TEST(map.size() == sizes[n]);
  }
  BOOST_TEST(!map.empty());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Lookup)

BOOST_AUTO_TEST_CASE(LookupGivesTheLatestValue) {
  IntMap map;
  BOOST_TEST(map[10] == nullptr);
  map.insert(10, "ten");
  BOOST_TEST_REQUIRE(map[10] != nullptr);
  BOOST_TEST(*map[10] == "ten");
  map.insert(10, "10");
  BOOST_TEST(*map[10] == "10");
  map.insert(11, "11");
  map.insert(12, "12");
  for (int key : {10, 11, 12}) {
    BOOST_TEST_REQUIRE(map[key] != nullptr);
    // One formula fits all three keys because the value of 10 was replaced by "10" above.
    BOOST_TEST(*map[key] == std::to_string(key));
  }
  map.insert(10, "");
  BOOST_TEST(map.contains(10));
  BOOST_TEST(*map[10] == "");
}

BOOST_AUTO_TEST_CASE(LookupsNeverInsert) {
  IntMap map;
  map.insert(5, "five");
  // Reads through a const reference pick the const lookup, which must answer like the other one.
  const IntMap& constMap = map;
  for (int key : {-1, 0, 4, 6, 1000}) {
    BOOST_TEST(map[key] == nullptr);
    BOOST_TEST(constMap[key] == nullptr);
    BOOST_TEST(!map.contains(key));
  }
  BOOST_TEST(map.size() == 1u);
  BOOST_TEST(keysOf(map) == std::vector<int>{5}, boost::test_tools::per_element());

  IntMap empty;
  BOOST_TEST(empty[0] == nullptr);
  BOOST_TEST(empty.empty());
  BOOST_TEST((empty.begin() == empty.end()));
}

BOOST_AUTO_TEST_CASE(ValuesChangeThroughTheLookupPointer) {
  TreeMap<std::string, std::vector<std::string> > map;
  map.insert("-f", {});
  // The pointer leads to the stored vector, not to a copy, so the added entry shows in the const
  // lookup below.
  map["-f"]->push_back("list.txt");
  const auto& constMap = map;
  BOOST_TEST_REQUIRE(constMap["-f"] != nullptr);
  BOOST_TEST(*constMap["-f"] == std::vector<std::string>{"list.txt"}, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(ValueAddressesSurviveOtherKeys) {
  TreeMap<int, double> map;
  map.insert(500, 1.5);
  // Kept while 999 other keys are inserted and 499 of them removed again. Code that holds on to
  // such a pointer relies on the value staying where it is.
  const double* value = map[500];
  for (int key = 0; key < 1000; ++key) {
    if (key != 500) {
      map.insert(key, key);
    }
  }
  for (int key = 0; key < 1000; key += 2) {
    if (key != 500) {
      map.remove(key);
    }
  }
  BOOST_TEST(map[500] == value);
  BOOST_TEST(*value == 1.5);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(RemoveAndClear)

BOOST_AUTO_TEST_CASE(RemoveTakesOnlyItsKey) {
  IntMap map;
  for (int key : {1, 3, 4, 5, 10}) {
    map.insert(key, std::to_string(key));
  }
  map.remove(3);
  BOOST_TEST(map[3] == nullptr);
  for (int key : {1, 4, 5, 10}) {
    BOOST_TEST_REQUIRE(map[key] != nullptr);
    BOOST_TEST(*map[key] == std::to_string(key));
  }
  // Removing a key that has already gone, or one that was never there, changes nothing: five keys
  // less one leaves four.
  map.remove(3);
  map.remove(7);
  BOOST_TEST(map.size() == 4u);

  IntMap empty;
  empty.remove(1);
  BOOST_TEST(empty.empty());
}

BOOST_AUTO_TEST_CASE(ClearEmptiesAndTheMapStaysUsable) {
  IntMap map;
  for (int key : {3, 1, 2}) {
    map.insert(key, "v");
  }
  map.clear();
  BOOST_TEST(map.empty());
  BOOST_TEST(map.size() == 0u);
  for (int key : {1, 2, 3}) {
    BOOST_TEST(map[key] == nullptr);
  }
  map.insert(2, "again");
  BOOST_TEST(keysOf(map) == std::vector<int>{2}, boost::test_tools::per_element());
  // Clearing a map that never held a key must work as well; there is nothing to compare, the call
  // only has to return.
  IntMap().clear();
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(ManyKeys)

BOOST_AUTO_TEST_CASE(RunningSumsInShuffledOrder) {
  struct Case {
    unsigned seed;
    int steps;
  };
  // The standard fixes the sequence mt19937 gives for a seed, so each run inserts the same keys in
  // the same order.
  for (const Case c : {Case{314, 1000}, Case{413, 40000}}) {
    BOOST_TEST_CONTEXT("seed " << c.seed << ", " << c.steps << " steps") {
      // Steps of 0 to 3 make many sums repeat.
      std::mt19937 random(c.seed);
      std::vector<int> keys;
      int sum = 0;
      for (int n = 0; n < c.steps; ++n) {
        sum += static_cast<int>(random() % 4);
        keys.push_back(sum);
      }
      for (size_t i = 0; i < keys.size(); ++i) {
        // The sums never fall, so without the swaps the keys would arrive in ascending order.
        std::swap(keys[i], keys[random() % keys.size()]);
      }
      TreeMap<int, int> map;
      for (int key : keys) {
        // The value follows from the key, so a lookup that lands on the wrong entry is noticed,
        // and repeats of a key store the same value again.
        map.insert(key, -key);
      }
      const std::set<int> distinct(keys.begin(), keys.end());
      BOOST_TEST(map.size() == distinct.size());
      bool allFound = true;
      for (int key : distinct) {
        const int* value = map[key];
        // The null test has to come before the value is read. All results go into one flag, which
        // makes a single check out of thousands of lookups.
        allFound = allFound && value != nullptr && *value == -key;
      }
      BOOST_TEST(allFound);
      std::vector<int> walked;
      for (const auto& entry : map) {
        walked.push_back(entry.first);
      }
      BOOST_TEST((walked == std::vector<int>(distinct.begin(), distinct.end())));
    }
  }
}

BOOST_AUTO_TEST_CASE(StringKeysWalkInByteOrder) {
  TreeMap<std::string, size_t> map;
  for (const char* key : {"-noorder", "-f", "--help", "-F", "\xC3\xA9"}) {
    map.insert(key, 1);
  }
  std::vector<std::string> walked;
  for (const auto& entry : map) {
    walked.push_back(entry.first);
  }
  // The second byte decides among the first four: '-' is 2D, 'F' 46, 'f' 66 and 'n' 6E. The key
  // starting with C3 comes last because std::string compares bytes as unsigned, even where char is
  // signed.
  const std::vector<std::string> expected = {"--help", "-F", "-f", "-noorder", "\xC3\xA9"};
  BOOST_TEST(walked == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()
