/*
 * Checks where SentenceFilter puts its separator by comparing whole outputs with expected strings.
 * The first suite sends tables of cases through checkCases and filterStr; the second calls filter
 * on string streams, where the read position and the final stream state matter too. The expected
 * texts keep every input character and add a space plus the separator.
 */
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>

#include "streamfilters/SentenceFilter.h"

namespace {

struct SentenceCase {
  std::string input;
  std::string expected;
};

// One filter serves the whole table, so state left over from one filterStr call would spoil a
// later case.
void checkCases(const std::string& separator, const SentenceCase* begin, const SentenceCase* end) {
  SentenceFilter filter(separator);
  for (const SentenceCase* c = begin; c != end; ++c) {
    BOOST_TEST_CONTEXT("input: " << c->input) { BOOST_TEST(filter.filterStr(c->input) == c->expected); }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(sentence_filter_marks)

BOOST_AUTO_TEST_CASE(sentence_ends) {
  const SentenceCase cases[] = {
      {"This is some sentence. This is another sentence.", "This is some sentence. -- This is another sentence. --"},
      {"This is some sentence", "This is some sentence"},
      {"One? Two! Three.", "One? -- Two! -- Three. --"},
      {"One, two: three; four.", "One, two: three; four. --"},
      {" Some \n important   text \t here.", " Some \n important   text \t here. --"},
      {"This costs 1.2 dollars.", "This costs 1.2 dollars. --"},
      {"www.example.org is here", "www.example.org is here"},
      {"", ""},
  };
  checkCases("--", std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(whitespace_after_the_end_mark) {
  const SentenceCase cases[] = {
      {"End.\rX", "End. --\rX"},     {"End.\tX", "End. --\tX"}, {"End.\vX", "End. --\vX"},
      {"End.\fX", "End. --\fX"},     {"End.\nX", "End. --\nX"}, {"End.\xC3\xA9", "End.\xC3\xA9"},
      {"End?\xE2\x8F\x8E", "End?\xE2\x8F\x8E"},
  };
  checkCases("--", std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(brackets_and_quotation_marks) {
  // A closing bracket or quotation mark stays with the sentence it closes, and the separator
  // follows it.
  const SentenceCase cases[] = {
      {"This is (some) sentence. Abc.", "This is (some) sentence. -- Abc. --"},
      {"Abc. (This is sentence.) Abc.", "Abc. -- (This is sentence.) -- Abc. --"},
      {"Abc. (First sentence. Second sentence.) Abc.", "Abc. -- (First sentence. -- Second sentence.) -- Abc. --"},
      {"He said \"yes\" today.", "He said \"yes\" today. --"},
      {"\"Why?\" he asked.", "\"Why?\" -- he asked. --"},
      {"The end.)", "The end.) --"},
  };
  checkCases("--", std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(runs_of_punctuation) {
  // A run of end marks gives one separator, but before a closing bracket there is one for each
  // mark: ?!) gives two and ...) gives three. Three dots without a bracket give none, even at the
  // end of the text.
  const SentenceCase cases[] = {
      {"This is... sentence.", "This is... sentence. --"},
      {"This is ... sentence.", "This is ... sentence. --"},
      {"The end...", "The end..."},
      {".. a", ".. -- a"},
      {"... a", "... a"},
      {". a", ". -- a"},
      {"Really?! Yes", "Really?! -- Yes"},
      {"Stop?!) Go", "Stop?!) -- -- Go"},
      {"Stop?!)", "Stop?!) -- --"},
      {"(Wait...) Yes", "(Wait...) -- -- -- Yes"},
      {"Wait...)", "Wait...) -- -- --"},
      {"Yes!.", "Yes!. --"},
      {"a,.", "a,. --"},
      {"Yes!\", he said.", "Yes!\", -- he said. --"},
  };
  checkCases("--", std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(blank_lines) {
  // Two LFs in a row end a sentence without any end mark, and the separator goes in front of the
  // first. After a full stop this makes two separators. A space or CR between the LFs prevents it.
  const SentenceCase cases[] = {
      {"One\n\n Two three.", "One --\n\n Two three. --"},
      {"One.\n\n Two three.", "One. -- --\n\n Two three. --"},
      {"One\n two three.", "One\n two three. --"},
      {"A\n \nB", "A\n \nB"},
      {"A\r\n\r\nB", "A\r\n\r\nB"},
      {"\n\nA", " --\n\nA"},
      {"A\n\n\nB", "A --\n\n\nB"},
      {"A\n\n\n", "A --\n\n\n"},
      {"A\n\nB\n\nC", "A --\n\nB --\n\nC"},
  };
  checkCases("--", std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(other_separators) {
  // The space in front of the separator is written even when the separator is empty, hence two
  // spaces inside and one at the end.
  const SentenceCase empty[] = {{"One. Two.", "One.  Two. "}};
  checkCases("", std::begin(empty), std::end(empty));
  const SentenceCase mark[] = {{"Go. Now!\n\nYes", "Go. \xE2\x8F\x8E Now! \xE2\x8F\x8E \xE2\x8F\x8E\n\nYes"}};
  checkCases("\xE2\x8F\x8E", std::begin(mark), std::end(mark));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(sentence_filter_streams)

BOOST_AUTO_TEST_CASE(looks_back_before_the_read_position) {
  // The two dots before the read position make the third an ellipsis.
  std::stringstream in("... Go.", std::ios::in | std::ios::out);
  // Output starts at the read position. Judged alone, the third dot would get a separator, as the
  // case ". a" does.
  in.seekg(2);
  std::stringstream out;
  SentenceFilter("--").filter(in, out);
  BOOST_TEST(out.str() == ". Go. --");
  BOOST_TEST(in.eof());
}

BOOST_AUTO_TEST_CASE(long_text_across_read_blocks) {
  // Ellipses and punctuation runs at every offset around the filter's block
  // borders are judged as anywhere else.
  std::string input;
  std::string expected;
  // Each round adds 23 bytes, so borders of blocks whose size is no multiple of 23 keep shifting
  // through the pattern.
  while (input.size() < 300000) {
    input += "Word... word?) Next.\n\n";
    expected += "Word... word?) -- Next. -- --\n\n";
    input += "x";
    expected += "x";
  }
  SentenceFilter filter("--");
  BOOST_TEST((filter.filterStr(input) == expected));
}

BOOST_AUTO_TEST_CASE(input_is_left_at_its_end) {
  std::stringstream in("a.", std::ios::in | std::ios::out);
  std::stringstream out;
  SentenceFilter("--").filter(in, out);
  BOOST_TEST(in.eof());
  BOOST_TEST(!in.bad());
  BOOST_TEST(out.str() == "a. --");
}

BOOST_AUTO_TEST_SUITE_END()
