// Tokenisers and path functions, including the results that look odd but
// that callers rely on (a bare name has no file name, "/" is its own parent).
#include <boost/test/unit_test.hpp>

#include <string>
#include <vector>

#include "TextBytes.h"
#include "utils/StringFunc.h"

namespace {

typedef std::vector<std::string> Tokens;

// The delimiters are a set of single bytes, not one separator string. An empty expected list means
// that no token is found.
struct TokenCase {
  std::string text;
  std::string delimiters;
  Tokens expected;
};

// Both tokenisers have this signature, so the same checker can run either of them.
typedef void (*Tokenizer)(const std::string&, std::vector<std::string>&, const std::string&);

// Runs one tokeniser over a table. The output vector starts non-empty, so a tokeniser that only
// appended would fail on each row.
void checkTokens(Tokenizer tokenizer, const std::vector<TokenCase>& cases) {
  for (const TokenCase& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.text) << " at " << shown(c.delimiters)) {
      Tokens tokens = {"left over"};  // must not survive the call
      tokenizer(c.text, tokens, c.delimiters);
      // The lists are compared in printed form, which shows where the tokens begin and end when a
      // check fails.
      BOOST_TEST(shown(tokens) == shown(c.expected));
    }
  }
}

struct PathCase {
  std::string path;
  std::string expected;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(tokenizing)

BOOST_AUTO_TEST_CASE(tokenize_string_splits_at_whitespace_and_delimiters) {
  // Whitespace separates even when the delimiter set is empty. A run of separators counts as one,
  // and those at the ends yield nothing, so no token is ever empty: "1;2;;3" gives three tokens,
  // not four. The bytes C2 A0 are not whitespace and stay inside the token.
  checkTokens(tokenizeString,
              {{"", "", {}},
               {"abc", "", {"abc"}},
               {"abc def", "", {"abc", "def"}},
               {"  abc  def ", "", {"abc", "def"}},
               {"..abc.def.", ".", {"abc", "def"}},
               {"., .,,.abc...,., ,. ,.,def .", ".,", {"abc", "def"}},
               {". , ., . ,", ".,", {}},
               {"a\tb\nc\rd\ve\ff", "", {"a", "b", "c", "d", "e", "f"}},
               {"a\xC2\xA0" "b", "", {"a\xC2\xA0" "b"}},
               {"1;2;;3", ";", {"1", "2", "3"}}});
}

BOOST_AUTO_TEST_CASE(tokenize_string_exact_keeps_whitespace) {
  // Here only the given delimiters split, so "a \n.b\t" gives "a \n" and "b\t". Empty tokens are
  // still dropped.
  checkTokens(tokenizeStringExact,
              {{"", ".", {}},
               {"abc", "", {"abc"}},
               {"abc def", ".", {"abc def"}},
               {"  abc  def ", ".", {"  abc  def "}},
               {"..abc.def.", ".", {"abc", "def"}},
               {".,.,,.abc...,.,,.,.,def.", ".,", {"abc", "def"}},
               {".,...,", ".,", {}},
               {"a \n.b\t", ".", {"a \n", "b\t"}}});
}

BOOST_AUTO_TEST_CASE(nul_always_separates_and_ends_the_delimiter_set) {
  // The NUL splits "ab" from "cd" even with no delimiters given; the comma splits only when it is
  // listed.
  const std::string text = bytes({'a', 'b', 0, 'c', 'd', ',', 'e'});
  checkTokens(tokenizeString, {{text, "", {"ab", "cd,e"}}, {text, ",", {"ab", "cd", "e"}}});
  checkTokens(tokenizeStringExact, {{text, "", {"ab", "cd,e"}}, {text, ",", {"ab", "cd", "e"}}});
  // Delimiter bytes after a NUL take no part.
  const std::string delimiters = bytes({'.', 0, ','});
  // The set ends at its NUL, leaving just '.', so the comma stays in "b,c".
  checkTokens(tokenizeString, {{"a.b,c", delimiters, {"a", "b,c"}}});
  checkTokens(tokenizeStringExact, {{"a.b,c", delimiters, {"a", "b,c"}}});
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(paths)

BOOST_AUTO_TEST_CASE(drop_extention_from_the_last_dot) {
  // A dot counts only after the last separator, of either kind: "abc.t/def" has none there and is
  // unchanged. A leading dot is not special, so ".a" becomes empty and "dir/.profile" becomes
  // "dir/".
  const std::vector<PathCase> cases = {
      {"abc.txt", "abc"},         {"abc..txt", "abc."},          {"abc", "abc"},
      {"abc.txt.exe", "abc.txt"}, {"abc.t/def.txt", "abc.t/def"}, {"abc.t/def", "abc.t/def"},
      {"abc.t\\def.txt", "abc.t\\def"}, {"abc.t\\def", "abc.t\\def"}, {"", ""},
      {".a", ""},                 {"/a", "/a"},                  {"\\a", "\\a"},
      {"abc.", "abc"},            {"dir/.profile", "dir/"},      {"a.b/", "a.b/"}};
  for (const PathCase& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.path)) { BOOST_TEST(dropExtention(c.path) == c.expected); }
  }
}

BOOST_AUTO_TEST_CASE(drop_extention_of_a_given_extension) {
  struct Case {
    std::string path, extension, expected;
  };
  // The ending removed is a dot plus the extension, compared with case: "abcdef" keeps "def"
  // because no dot precedes it. An extension given as ".txt" therefore needs two dots, which
  // "abc..txt" has. An empty extension removes a final dot.
  const std::vector<Case> cases = {
      {"abc.txt", "txt", "abc"},
      {"abc.txt", "exe", "abc.txt"},
      {"abc..txt", "txt", "abc."},
      {"abc..txt", ".txt", "abc"},
      {"abc", "txt", "abc"},
      {"abcdef", "def", "abcdef"},
      {"abc.txt.exe", "exe", "abc.txt"},
      {"abc.txt.exe", "txt", "abc.txt.exe"},
      {"", "", ""},
      {"abc", "", "abc"},
      {"abc.", "", "abc"},
      {"", "abc", ""},
      {".txt", "txt", ""},
      {"txt", "txt", "txt"},
      {"abc.TXT", "txt", "abc.TXT"},
      {"a/b.c/txt", "txt", "a/b.c/txt"},
      {"dir.d/.txt", "txt", "dir.d/"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.path) << " less " << shown(c.extension)) {
      BOOST_TEST(dropExtention(c.path, c.extension) == c.expected);
    }
  }
}

BOOST_AUTO_TEST_CASE(get_file_name) {
  // One trailing separator is ignored, so "a/b/" gives "b", but after that "a//" still ends in a
  // separator and gives nothing. Without any separator the result is empty, not the whole text.
  const std::vector<PathCase> cases = {
      {"a/b/", "b"},   {"a/b", "b"},     {"a\\b.txt", "b.txt"}, {"C:\\x\\y.txt", "y.txt"},
      {"abc", ""},     {"/", ""},        {"\\", ""},            {"", ""},
      {"a//", ""},     {"/a", "a"},      {"a/b\\c", "c"},       {"a/b\\", "b"}};
  for (const PathCase& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.path)) { BOOST_TEST(getFileName(c.path) == c.expected); }
  }
}

BOOST_AUTO_TEST_CASE(get_parent_path) {
  // The path is cut at the last separator, trailing or not: "a/b/" gives "a/b", and "/a" gives an
  // empty string. "/" and a drive root with a backslash are returned whole, yet "C:/" becomes
  // "C:". A name without a separator comes back unchanged, so a loop climbing to the parent must
  // stop when the result repeats.
  const std::vector<PathCase> cases = {
      {"", ""},        {"/", "/"},      {"C:\\", "C:\\"},   {"x:\\", "x:\\"},  {"/a", ""},
      {"a/b/", "a/b"}, {"abc", "abc"},  {"\\", ""},         {"C:/", "C:"},     {"C:\\a", "C:"},
      {"a/b\\c", "a/b"}, {"//", "/"},   {"C:\\\\", "C:\\"}};
  for (const PathCase& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.path)) { BOOST_TEST(getParentPath(c.path) == c.expected); }
  }
}

BOOST_AUTO_TEST_SUITE_END()
