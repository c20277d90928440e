#include <boost/test/unit_test.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "SieveFixtures.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/EncodingConverter.h"
#include "streamfilters/SentenceFilter.h"
#include "streamfilters/SpaceFilter.h"
#include "streamfilters/UnicodeFilter.h"

using sieve::Chain;
using sieve::runChain;

namespace {

using sieve::M;

// Upper-cases ASCII letters: a filter of the kind the engines add, written
// against the interface alone.
class UpperFilter : public StreamFilter {
 public:
  void filter(std::istream& in, std::ostream& out) override {
    char c;
    while (in.get(c)) out.put(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  }
};

}  // namespace

BOOST_AUTO_TEST_SUITE(stream_filter_interface)

BOOST_AUTO_TEST_CASE(filter_str) {
  UpperFilter upper;
  BOOST_TEST(upper.filterStr("") == "");
  const std::string text = "abc D\xC3\xA9";
  BOOST_TEST(upper.filterStr(text) == "ABC D\xC3\xA9");
  BOOST_TEST(text == "abc D\xC3\xA9");
  BOOST_TEST(upper.filterStr(text) == upper.filterStr(text));
}

BOOST_AUTO_TEST_CASE(filter_through_the_interface) {
  std::shared_ptr<StreamFilter> filter = std::make_shared<SentenceFilter>("--");
  BOOST_TEST(filter->filterStr("Hi. Yo") == "Hi. -- Yo");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(filter_chains)

BOOST_AUTO_TEST_CASE(empty_chain_returns_the_text) {
  BOOST_TEST(runChain(Chain(), "a \r\n b") == "a \r\n b");
}

BOOST_AUTO_TEST_CASE(two_stages_equal_filter_str_twice) {
  auto sentences = std::make_shared<SentenceFilter>(M);
  auto spaces = std::make_shared<SpaceFilter>();
  const std::string texts[] = {"One.  Two!\n\n\nThree", "", "  a\t\tb...  c?) d"};
  for (const auto& text : texts) {
    BOOST_TEST(runChain({sentences, spaces}, text) == spaces->filterStr(sentences->filterStr(text)));
  }
}

BOOST_AUTO_TEST_CASE(default_cleaning_chain) {
  auto unicode = std::make_shared<UnicodeFilter>(" ");
  Chain chain = {unicode, std::make_shared<SentenceFilter>(M), std::make_shared<SpaceFilter>()};
  const std::string input =
      "\xEF\xBB\xBF" "In the beginning.\r\n\r\n\r\n"
      "And\xC2\xA0the earth \xEF\xBC\x88was\xEF\xBC\x89 void!\xFF  Light...";
  // The blank line's mark repeats the sentence end's and is dropped; the
  // space in front of it stays before the line end.
  const std::string expected =
      "In the beginning. " + M + " \n\nAnd the earth (was) void! " + M + " Light...";
  BOOST_TEST(runChain(chain, input) == expected);
  BOOST_TEST(unicode->getErrorCount() == 1);
}

BOOST_AUTO_TEST_CASE(mark_survives_drop_and_space_filters) {
  std::stringstream list("the");
  Chain chain = {std::make_shared<SentenceFilter>(M), std::make_shared<DropFilter>(list, false, false),
                 std::make_shared<SpaceFilter>()};
  BOOST_TEST(runChain(chain, "The end. The start.") == "end. " + M + " start. " + M + " ");
}

BOOST_AUTO_TEST_CASE(converter_then_cleaning) {
  // UTF-16LE text with a lone surrogate in the middle: only that unit turns
  // into the replacement, the rest of the text stays readable.
  std::string utf16 = sieve::bytes({0x41, 0, 0x00, 0xDC, 0x42, 0, 0x0D, 0, 0x0A, 0, 0x43, 0});
  Chain chain = {std::make_shared<EncodingConverter>("UTF-16LE", "UTF-8", std::string(" ")),
                 std::make_shared<UnicodeFilter>(" ")};
  BOOST_TEST(runChain(chain, utf16) == "A B\nC");
}

BOOST_AUTO_TEST_SUITE_END()
