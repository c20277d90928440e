/*
 * Checks how readChar, readWhitespace and readWord cut a byte stream into characters, whitespace
 * runs and words, and which stream state they leave behind. Most tables feed a string stream, call
 * until the answer is empty and compare the pieces. The result strings often start with old text,
 * so a function that appends or leaves them alone is caught. The whitespace test uses readChar to
 * collect what was left unread, and readWord is also held against the stream's own extraction.
 */
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "utils/StreamFunc.h"

namespace {

struct SplitCase {
  const char* name;
  std::string input;
  std::vector<std::string> pieces;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(read_char)

BOOST_AUTO_TEST_CASE(reads_a_lead_byte_and_every_following_continuation_byte) {
  // A piece is one byte of any kind and the bytes 80 to BF that follow it; the length a lead byte
  // announces is not checked. In C4 C4 85 the second C4 is no continuation byte, so the first
  // stands alone.
  const std::vector<SplitCase> cases = {
      {"one letter", "b", {"b"}},
      {"letters", "abc", {"a", "b", "c"}},
      {"two-byte characters", "\xC4\x85\xC4\x87\xC5\xBA", {"\xC4\x85", "\xC4\x87", "\xC5\xBA"}},
      {"whitespace is a character", " a\nb ", {" ", "a", "\n", "b", " "}},
      {"ASCII lead takes continuation bytes", "a\x80\x80", {"a\x80\x80"}},
      {"stray continuation byte", "\x85" "b", {"\x85", "b"}},
      {"run longer than announced", "\xE2\x80\x80\x80\x80", {"\xE2\x80\x80\x80\x80"}},
      {"lead byte followed by a lead byte", "\xC4\xC4\x85", {"\xC4", "\xC4\x85"}},
      {"bytes C0 and FF lead too", "\xC0\xFF\x80", {"\xC0", "\xFF\x80"}},
  };
  for (const SplitCase& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream in(c.input);
      std::vector<std::string> got;
      std::string ch = "left over";
      for (readChar(in, ch); !ch.empty(); readChar(in, ch)) got.push_back(ch);
      BOOST_TEST(got == c.pieces, boost::test_tools::per_element());
      // The last character's look-ahead met the end: no failure, so
      // further calls are allowed and keep answering the empty string.
      BOOST_TEST(in.eof());
      for (int i = 0; i < 3; ++i) BOOST_TEST(readChar(in).empty());
    }
  }
}

BOOST_AUTO_TEST_CASE(both_forms_agree) {
  std::istringstream a("x\xC4\x85y");
  std::istringstream b("x\xC4\x85y");
  // Three characters and four calls: the last compares the empty answers at the end.
  for (int i = 0; i < 4; ++i) {
    std::string ch;
    readChar(b, ch);
    BOOST_TEST(readChar(a) == ch);
  }
}

BOOST_AUTO_TEST_CASE(an_empty_stream_gives_nothing_and_fails) {
  std::istringstream in("");
  std::string ch = "x";
  readChar(in, ch);
  BOOST_TEST(ch.empty());
  BOOST_TEST(in.eof());
  // Nothing could be read, so failbit joins eofbit, unlike after a last character that was read in
  // full.
  BOOST_TEST(in.fail());
}

BOOST_AUTO_TEST_CASE(a_character_read_at_the_very_end_leaves_only_eof) {
  std::istringstream in("a");
  BOOST_TEST(readChar(in) == "a");
  BOOST_TEST(in.eof());
  BOOST_TEST(!in.fail());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(read_whitespace)

BOOST_AUTO_TEST_CASE(reads_the_whitespace_run_and_stops_at_the_next_byte) {
  struct Case {
    const char* name;
    std::string input;
    std::string run;
    std::string left;
  };
  // The lengths 3 and 2 are needed because a NUL would end a plain C string; without them the row
  // would lose its a.
  const std::vector<Case> cases = {
      {"space tab line feed", " \t\na", " \t\n", "a"},
      {"letter first", "ab", "", "ab"},
      {"all six whitespace bytes", "\t\n\v\f\r x", "\t\n\v\f\r ", "x"},
      {"no-break space byte is not whitespace", "\xA0 a", "", "\xA0 a"},
      {"NUL is not whitespace", std::string(" \0a", 3), " ", std::string("\0a", 2)},
      {"whitespace to the end", " \t", " \t", ""},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream in(c.input);
      std::string run = "left over";
      readWhitespace(in, run);
      BOOST_TEST(run == c.run);
      // An empty run is no failure, even on an empty stream, so the readChar loop below can still
      // collect what is left.
      BOOST_TEST(!in.fail());
      std::string left;
      for (std::string ch = readChar(in); !ch.empty(); ch = readChar(in)) left += ch;
      BOOST_TEST(left == c.left);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(read_word)

BOOST_AUTO_TEST_CASE(reads_whitespace_delimited_words_until_none_is_left) {
  const std::vector<SplitCase> cases = {
      {"words", "ab cd", {"ab", "cd"}},
      {"leading and trailing whitespace", " \n\tab\v\fcd \r\n", {"ab", "cd"}},
      {"UTF-8 bytes stay inside words", "\xC4\x85x \xE2\x8F\x8E", {"\xC4\x85x", "\xE2\x8F\x8E"}},
      {"no-break space byte does not separate", "a\xA0" "b", {"a\xA0" "b"}},
      {"punctuation stays", "a,b. c", {"a,b.", "c"}},
      {"only whitespace", " \n ", {}},
      {"empty", "", {}},
  };
  for (const SplitCase& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream in(c.input);
      std::vector<std::string> got;
      std::string word = "left over";
      for (readWord(in, word); !word.empty(); readWord(in, word)) got.push_back(word);
      BOOST_TEST(got == c.pieces, boost::test_tools::per_element());
      BOOST_TEST(in.fail());
      BOOST_TEST(in.eof());
    }
  }
}

BOOST_AUTO_TEST_CASE(matches_the_stream_extraction_state_by_state) {
  for (const std::string input : {"ab", "ab ", " ab", "", " ", "ab cd"}) {
    BOOST_TEST_CONTEXT('"' << input << '"') {
      std::istringstream mine(input);
      std::istringstream theirs(input);
      std::string a;
      std::string b;
      for (int i = 0; i < 3; ++i) {
        readWord(mine, a);
        // Extraction on a stream already at its end leaves the string untouched, while readWord
        // empties it; without the clear, the second round on "ab" would compare an empty string
        // with ab.
        b.clear();
        theirs >> b;
        BOOST_TEST(a == b);
        BOOST_TEST(mine.rdstate() == theirs.rdstate());
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(honours_the_field_width_once) {
  std::istringstream in("abcdef gh");
  std::string word;
  in >> std::setw(4);
  // Width 4 cuts abcdef to abcd and is used up by that call, so the next one runs on to the space.
  readWord(in, word);
  BOOST_TEST(word == "abcd");
  BOOST_TEST(in.width() == 0);
  readWord(in, word);
  BOOST_TEST(word == "ef");
}

BOOST_AUTO_TEST_CASE(a_failed_stream_gives_the_empty_word) {
  std::istringstream in("abc");
  in.setstate(std::ios::failbit);
  std::string word = "x";
  readWord(in, word);
  // The old x must go: a caller looping until the word is empty would otherwise never stop.
  BOOST_TEST(word.empty());
  BOOST_TEST(in.fail());
}

BOOST_AUTO_TEST_SUITE_END()
