/*
 * Tests replacement of substrings by rules, the reading of such rules from a text, and the
 * exception that gathers the errors found in it. Expected results come from hand-written tables
 * and, for random or large inputs, mostly from two reference matchers: replaceByTrieWalk here and
 * replaceByPositionTable from the included header. Both take the same Rules map and text as the
 * filter, so one assertion compares whole outputs. Rule texts that must fail go through
 * rejectedRules, which turns the thrown exception into plain records the tables can list.
 */
#include <boost/test/unit_test.hpp>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ReplaceByTable.h"
#include "streamfilters/InputFormatException.h"
#include "streamfilters/ReplaceFilter.h"

namespace {

typedef std::map<std::string, std::string> Rules;

const char* const kFailure = "Initialization of ReplaceFilter failed.";

using corvane_test::replaceByPositionTable;

// The matcher as it was first written: from every position, walk a byte trie
// of the left-hand sides as far as the text follows it and take the longest
// one met. Kept here only as a reference; it costs the line's length times
// the length of the longest partial match.
std::string replaceByTrieWalk(const Rules& rules, const std::string& text) {
  // Nodes refer to each other by index into trie, because growing the vector may move them. A rule
  // of -1 means that no left-hand side ends here.
  struct Node {
    int rule = -1;
    std::map<unsigned char, int> children;
  };
  std::vector<Node> trie(1);
  std::vector<const std::pair<const std::string, std::string>*> byIndex;
  for (const auto& rule : rules) {
    int node = 0;
    for (char c : rule.first) {
      auto found = trie[node].children.find(static_cast<unsigned char>(c));
      if (found == trie[node].children.end()) {
        trie[node].children[static_cast<unsigned char>(c)] = static_cast<int>(trie.size());
        trie.emplace_back();
        node = static_cast<int>(trie.size()) - 1;
      } else {
        node = found->second;
      }
    }
    // For an empty left-hand side the loop above does not run, so its rule lands on the root.
    trie[node].rule = static_cast<int>(byIndex.size());
    byIndex.push_back(&rule);
  }
  std::string result;
  std::size_t lineStart = 0;
  // Each line is searched on its own, together with its LF, so no match can run into the next
  // line. Text that ends with LF has one more, empty line after it, where an empty left-hand side
  // matches again: with "" -> "|", "a\n" becomes "|a|\n||".
  for (;;) {
    std::size_t lf = text.find('\n', lineStart);
    std::size_t lineEnd = lf == std::string::npos ? text.size() : lf + 1;
    std::size_t copied = lineStart;
    std::size_t pos = lineStart;
    // The position after the last byte is tried too, since an empty left-hand side matches there.
    while (pos <= lineEnd) {
      int best = trie[0].rule;
      std::size_t bestLength = 0;
      int node = 0;
      for (std::size_t at = pos; at < lineEnd; ++at) {
        auto found = trie[node].children.find(static_cast<unsigned char>(text[at]));
        if (found == trie[node].children.end()) break;
        node = found->second;
        // The walk goes on past a match to look for a longer one. With bc, bcd and bcdef over
        // abcdefghijkl, bestLength at position 1 grows from 2 to 3 to 5.
        if (trie[node].rule >= 0) {
          best = trie[node].rule;
          bestLength = at + 1 - pos;
        }
      }
      if (best < 0) {
        ++pos;
        continue;
      }
      result.append(text, copied, pos - copied);
      result += byIndex[best]->second;
      copied = pos + bestLength;
      // An empty match moves on by one byte, or the loop would never end, while copied stays, so
      // that the byte passed over still reaches the result. For ab with "" -> "|" and b -> B,
      // position 0 gives |, position 1 gives aB and position 2 the last |.
      pos += bestLength > 0 ? bestLength : 1;
    }
    if (copied < lineEnd) result.append(text, copied, lineEnd - copied);
    if (lf == std::string::npos) break;
    lineStart = lineEnd;
  }
  return result;
}

struct RuleFileError {
  std::string message;
  int line;
  std::string text;
};

// Reads rules from text that must be rejected, and returns what was collected.
std::vector<RuleFileError> rejectedRules(const std::string& ruleText, const std::string& separator) {
  std::stringstream ruleFile(ruleText);
  try {
    ReplaceFilter filter(ruleFile, separator);
  } catch (const InputFormatException& e) {
    BOOST_TEST(std::string(e.what()) == kFailure);
    std::vector<RuleFileError> errors;
    for (int i = 0; i < e.getErrorCount(); ++i) {
      errors.push_back({e.getErrorMessage(i), e.getLineNumber(i), e.getLineText(i)});
    }
    return errors;
  }
  // BOOST_FAIL ends the test case by throwing, so the return below only satisfies the compiler.
  BOOST_FAIL("the rule file was accepted");
  return {};
}

}  // namespace

BOOST_AUTO_TEST_SUITE(input_format_exception)

BOOST_AUTO_TEST_CASE(collects_errors_in_order) {
  InputFormatException e("Reading failed.");
  BOOST_TEST(std::string(e.what()) == "Reading failed.");
  BOOST_TEST(e.getErrorCount() == 0);

  e.addError("No left-hand side found.", 2, "->abc");
  e.addError("Whole input is wrong.");
  e.addError("Third.", 7, "");
  BOOST_TEST(e.getErrorCount() == 3);
  const RuleFileError expected[] = {{"No left-hand side found.", 2, "->abc"}, {"Whole input is wrong.", 0, ""},
                                    {"Third.", 7, ""}};
  for (int i = 0; i < 3; ++i) {
    BOOST_TEST(e.getErrorMessage(i) == expected[i].message);
    BOOST_TEST(e.getLineNumber(i) == expected[i].line);
    BOOST_TEST(e.getLineText(i) == expected[i].text);
  }

  // Throwing an exception object may copy it, so a copy must carry the message and the whole list.
  InputFormatException copy(e);
  BOOST_TEST(std::string(copy.what()) == "Reading failed.");
  BOOST_TEST(copy.getErrorCount() == 3);
  BOOST_TEST(copy.getLineText(0) == "->abc");
}

BOOST_AUTO_TEST_CASE(is_caught_as_a_runtime_error) {
  try {
    InputFormatException e("Bad list.");
    e.addError("bad", 1, "x");
    throw e;
  } catch (const std::runtime_error& e) {
    // Catching by reference keeps the object whole, which lets the cast below get back to the list
    // of errors.
    BOOST_TEST(std::string(e.what()) == "Bad list.");
    const InputFormatException* collected = dynamic_cast<const InputFormatException*>(&e);
    BOOST_REQUIRE(collected != nullptr);
    BOOST_TEST(collected->getErrorCount() == 1);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(replace_filter_replaces)

BOOST_AUTO_TEST_CASE(by_rule_map) {
  struct Case {
    Rules rules;
    std::string input;
    std::string expected;
  };
  // At each position the longest left-hand side wins, and the search resumes behind it. In the
  // fourth row abc is taken first, which uses up the b and c that bcdef needs; then de is taken
  // and leaves ef without its e.
  const Case cases[] = {
      {{{"simple", "easy"}, {" is ", " isn't "}}, "this is simple test", "this isn't easy test"},
      {{{"abcdef", "w"}, {"jkl", "xy"}}, "abcdefghijkl", "wghixy"},
      {{{"abc", ""}, {"bcd", ""}, {"fg", ""}, {"l", ""}}, "abcdefghijkl", "dehijk"},
      {{{"abc", "12"}, {"bcdef", "3"}, {"de", "4"}, {"ef", "5"}}, "abcdefghijkl", "124fghijkl"},
      {{{"bc", "12"}, {"bcdef", "3"}, {"bcd", "4"}, {"cdefghijkl", "5"}}, "abcdefghijkl", "a3ghijkl"},
      // Adjacent occurrences are both replaced; results are not searched again.
      {{{"ab", "b"}}, "abab", "bb"},
      {{{"aa", "X"}}, "aaa", "Xa"},
      {{{"a", "b"}, {"b", "c"}}, "ab", "bc"},
      // Lines keep their LF: a left-hand side with LF matches only at a line end.
      {{{"end\n", "END\n"}}, "end\nend", "END\nend"},
      {{{"a\nb", "X"}}, "a\nb", "a\nb"},
      {{{"x", "y"}}, "", ""},
      {{{"x", "y"}}, "x\n\nx\n", "y\n\ny\n"},
      // An empty left-hand side stands at every position, the line's end included.
      {{{"", "|"}, {"b", "B"}}, "ab", "|aB|"},
      {{{"\xC4\x85", "a"}}, "\xC4\x85\xC4\x87", "a\xC4\x87"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("input: " << c.input) {
      ReplaceFilter filter(c.rules);
      BOOST_TEST(filter.filterStr(c.input) == c.expected);
    }
  }
}

BOOST_AUTO_TEST_CASE(by_rule_file) {
  struct Case {
    std::string ruleText;
    std::string separator;
    std::string input;
    std::string expected;
  };
  // Spaces beside the separator belong to the rule: in the second row " abc " matches with both
  // its spaces. The later of two equal left-hand sides wins, and the CR of a CR LF ending does not
  // get into the result.
  const Case cases[] = {
      {"abc->xyz\ndef->abc", "->", "abcdefghijkl", "xyzabcghijkl"},
      {" abc ->xyz\nijk-> abc \n", "->", " abc defghijkl", "xyzdefgh abc l"},
      {"abc->\n", "->", "xabcx", "xx"},
      {"\n  \n\t\nab->c\n\n", "->", "abab", "cc"},
      {"ab->1\nab->2\n", "->", "ab", "2"},
      {"abc->xyz\r\ndef->uvw\r\n", "->", "abcdef", "xyzuvw"},
      {"aa=>b\n", "=>", "aaa=>", "ba=>"},
      {"", "->", "abc", "abc"},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("rules: " << c.ruleText) {
      std::stringstream ruleFile(c.ruleText);
      ReplaceFilter filter(ruleFile, c.separator);
      BOOST_TEST(filter.filterStr(c.input) == c.expected);
    }
  }
}

BOOST_AUTO_TEST_CASE(as_the_position_table_does) {
  // Random rules over a small alphabet make overlaps, shared prefixes and
  // nested left-hand sides common.
  std::mt19937 random(20240601);
  const std::string alphabet = "ab\n c";
  auto randomText = [&](std::size_t maxLength, bool withLineEnds) {
    std::string s;
    std::size_t length = random() % (maxLength + 1);
    for (std::size_t i = 0; i < length; ++i) {
      char c = alphabet[random() % alphabet.size()];
      if (c == '\n' && !withLineEnds) c = 'a';
      s.push_back(c);
    }
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    Rules rules;
    int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      std::string left = randomText(5, round % 3 == 0);
      // Empty left-hand sides are left out of this comparison, so a round may have fewer rules
      // than count, even none.
      if (left.empty()) continue;
      rules[left] = randomText(3, false);
    }
    std::string input = randomText(60, true);
    ReplaceFilter filter(rules);
    BOOST_TEST_CONTEXT("round " << round) {
      BOOST_TEST(filter.filterStr(input) == replaceByPositionTable(rules, input));
    }
  }
}

// Random rule sets, also with the empty left-hand side and with rules that
// are prefixes, suffixes and inner parts of each other, against the trie
// walk it replaced; long lines cross the borders of the matcher's windows.
BOOST_AUTO_TEST_CASE(as_the_trie_walk_did) {
  std::mt19937 random(5107);
  auto randomText = [&](const std::string& alphabet, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s.push_back(alphabet[random() % alphabet.size()]);
    return s;
  };
  // The length 5 is passed because the third alphabet holds a zero byte, at which a plain C string
  // would end.
  const std::string alphabets[] = {"ab", "abc\n", std::string("a\0\xFF\n ", 5)};
  for (int round = 0; round < 400; ++round) {
    const std::string& alphabet = alphabets[round % 3];
    Rules rules;
    int count = 1 + static_cast<int>(random() % 20);
    for (int i = 0; i < count; ++i) {
      // About three in four lengths are 0 to 5, where repeated, nested and empty left-hand sides
      // are likely; the others reach up to 39.
      std::size_t length = random() % 4 == 0 ? random() % 40 : random() % 6;
      rules[randomText(alphabet, length)] = randomText("XYZ", random() % 4);
    }
    // Every twentieth round takes 40000 to 42999 bytes. Round 0 uses the alphabet without LF, so
    // its text is a single line.
    std::size_t length = round % 20 == 0 ? 40000 + random() % 3000 : random() % 200;
    std::string input = randomText(alphabet, length);
    ReplaceFilter filter(rules);
    BOOST_TEST_CONTEXT("round " << round << ", " << rules.size() << " rules, " << length << " bytes") {
      BOOST_TEST(filter.filterStr(input) == replaceByTrieWalk(rules, input));
    }
  }
}

// Rules longer than a window of the matcher, over a line of several windows.
BOOST_AUTO_TEST_CASE(rules_longer_than_a_window) {
  const std::string unit = "abcdefgh";
  std::string longRule;
  while (longRule.size() < 40000) longRule += unit;
  // The units between x and y fill 79999 bytes, so y stands where the last h would be, and
  // longRule + "y" finds no match.
  std::string input = "x" + longRule + longRule.substr(0, 39999) + "y" + longRule + "z";
  Rules rules = {{longRule, "L"}, {longRule + "y", "M"}, {"h", "H"}, {"xa", "X"}};
  ReplaceFilter filter(rules);
  BOOST_TEST(filter.filterStr(input) == replaceByPositionTable(rules, input));
  // xa takes the first a, so longRule first matches one unit later, at 9, and then once more after
  // y. These two matches shrink 120002 bytes to 40003; with one of them missed, the result would
  // be far above the limit.
  BOOST_TEST(filter.filterStr(input).size() < 40010u);
}

// A rule of 5,001 bytes over a line of a megabyte that follows it almost to
// its end from every position: the trie walk took minutes here.
BOOST_AUTO_TEST_CASE(a_long_rule_over_a_long_line_takes_linear_time) {
  const std::string rule = std::string(5000, 'a') + "b";
  const std::string line = std::string(1 << 20, 'a') + "b\n";
  ReplaceFilter filter(Rules{{rule, "<R>"}});
  auto started = std::chrono::steady_clock::now();
  std::string result = filter.filterStr(line);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The rule fits only where its b meets the b of the line, so the last 5000 a's are replaced and
  // those ahead of them stay.
  BOOST_TEST(result == std::string((1u << 20) - 5000, 'a') + "<R>\n");
  BOOST_TEST(seconds < 5.0);
}

BOOST_AUTO_TEST_CASE(thousands_of_rules) {
  Rules rules;
  std::string input;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    std::string name = "Name" + std::to_string(i);
    rules[name + " Surname"] = name + "_Surname";
    // The second name on each line follows its rule through the space and then parts from it.
    // Names such as Name1 and Name10 also share their beginning, so near matches are frequent.
    input += name + " Surname and " + name + " alone\n";
  }
  ReplaceFilter filter(rules);
  BOOST_TEST(filter.filterStr(input) == replaceByPositionTable(rules, input));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(replace_filter_rejects)

BOOST_AUTO_TEST_CASE(bad_rule_lines) {
  struct Case {
    std::string ruleText;
    std::string separator;
    std::vector<RuleFileError> errors;
  };
  const Case cases[] = {
      {"abc->\n->abc\n", "->", {{"No left-hand side found.", 2, "->abc"}}},
      {"abc->ij->abc", "->", {{"Found multiple seperators (->).", 1, "abc->ij->abc"}}},
      {"abc", "->", {{"Seperator (->) not found.", 1, "abc"}}},
      {"->a->b", "->", {{"No left-hand side found.", 1, "->a->b"}}},
      // Overlapping occurrences of the separator count as two.
      {"a---b", "--", {{"Found multiple seperators (--).", 1, "a---b"}}},
      // Blank lines are skipped but counted; good lines around bad ones are read on.
      {"\nx->y\n  \nbad\n\n->z\r\nu->v->w\n",
       "->",
       {{"Seperator (->) not found.", 4, "bad"},
        {"No left-hand side found.", 6, "->z"},
        {"Found multiple seperators (->).", 7, "u->v->w"}}},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("rules: " << c.ruleText) {
      std::vector<RuleFileError> errors = rejectedRules(c.ruleText, c.separator);
      // The loop indexes both lists with the same i, so unequal sizes must end the test here.
      BOOST_REQUIRE(errors.size() == c.errors.size());
      for (std::size_t i = 0; i < errors.size(); ++i) {
        BOOST_TEST(errors[i].message == c.errors[i].message);
        BOOST_TEST(errors[i].line == c.errors[i].line);
        BOOST_TEST(errors[i].text == c.errors[i].text);
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
