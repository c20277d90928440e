// Checks of the Porter stemmer: the algorithm's own examples, the bytes of
// multi-byte characters, and every ASCII word of a large English word list
// against the stems an independent implementation gives (data/porter-stems.txt).
#include <boost/test/unit_test.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tessel/engine/PorterStemmer.h"
#include "utils/StringFunc.h"

namespace {

struct StemCase {
  const char* word;
  const char* stem;
};

// The fixture lives beside this source file; tests run elsewhere.
std::string dataPath(const std::string& name) {
  std::string here(__FILE__);
  std::size_t slash = here.find_last_of('/');
  return here.substr(0, slash + 1) + "data/" + name;
}

// True when the text is a sequence of well-formed UTF-8 characters.
bool isWellFormedUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned int codePoint = 0;
    if (i + length > text.size() || !parseUTF8(text.substr(i, length), codePoint)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(PorterStemmerExamples)

BOOST_AUTO_TEST_CASE(the_steps_of_the_algorithm) {
  const StemCase cases[] = {
      // Short words stay as they are.
      {"", ""}, {"a", "a"}, {"as", "as"}, {"is", "is"},
      // Step 1a and 1b.
      {"caresses", "caress"}, {"ponies", "poni"}, {"ties", "ti"}, {"caress", "caress"}, {"cats", "cat"},
      {"feed", "feed"}, {"agreed", "agre"}, {"plastered", "plaster"}, {"bled", "bled"},
      {"motoring", "motor"}, {"sing", "sing"}, {"conflated", "conflat"}, {"troubled", "troubl"},
      {"sized", "size"}, {"hopping", "hop"}, {"tanned", "tan"}, {"falling", "fall"}, {"hissing", "hiss"},
      {"fizzed", "fizz"}, {"failing", "fail"}, {"filing", "file"},
      // Step 1c.
      {"happy", "happi"}, {"sky", "sky"},
      // Steps 2 to 4.
      {"relational", "relat"}, {"conditional", "condit"}, {"rational", "ration"},
      {"generalization", "gener"}, {"electrical", "electr"}, {"hopeful", "hope"}, {"goodness", "good"},
      {"allowance", "allow"}, {"adoption", "adopt"}, {"controlling", "control"}, {"triplicate", "triplic"},
      {"formative", "form"}, {"formalize", "formal"}, {"adjustment", "adjust"}, {"dependent", "depend"},
      {"replacement", "replac"}, {"homologou", "homolog"}, {"communism", "commun"},
      // The two rules of the reference implementation that differ from the paper.
      {"possibly", "possibl"}, {"archaeology", "archaeolog"},
      // Step 5.
      {"probate", "probat"}, {"rate", "rate"}, {"cease", "ceas"}, {"roll", "roll"},
      // A word cut down to one byte is left alone by steps 2 and 4.
      {"ies", "i"},
      // Bytes are not folded: a capital is a consonant and matches no suffix.
      {"Running", "Run"}, {"UPPER", "UPPER"}, {"CATS", "CATS"},
      // A 'y' at the start is a consonant.
      {"y'all", "y'all"}, {"yyy", "yyi"},
  };
  PorterStemmer stemmer;
  for (const StemCase& c : cases) {
    BOOST_TEST(stemmer.stem(c.word) == c.stem, "stem of '" << c.word << "'");
  }
}

BOOST_AUTO_TEST_CASE(a_stemmer_is_reused_word_after_word) {
  PorterStemmer stemmer;
  BOOST_TEST(stemmer.stem("generalizations") == "gener");
  BOOST_TEST(stemmer.stem("cats") == "cat");
  BOOST_TEST(stemmer.stem("x") == "x");
  BOOST_TEST(stemmer.stem("generalizations") == "gener");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PorterStemmerBytes)

// U+2082 is E2 82 82 and U+1F820 F0 9F A0 A0: their last two bytes are a
// doubled "consonant" that the -ed/-ing rule would cut in half.
BOOST_AUTO_TEST_CASE(multi_byte_characters_stay_whole) {
  const StemCase cases[] = {
      {"ha\xE2\x82\x82" "ed", "ha\xE2\x82\x82"},
      {"ha\xE2\x82\x82" "ing", "ha\xE2\x82\x82"},
      {"a\xF0\x9F\xA0\xA0" "ed", "a\xF0\x9F\xA0\xA0"},
      {"na\xC3\xAFvet\xC3\xA9s", "na\xC3\xAFvet\xC3\xA9"},
      {"caf\xC3\xA9s", "caf\xC3\xA9"},
      {"\xC5\xBC\xC3\xB3\xC5\x82ty", "\xC5\xBC\xC3\xB3\xC5\x82ty"},
      // Plain doubled ASCII consonants are still reduced.
      {"hopping", "hop"},
  };
  PorterStemmer stemmer;
  for (const StemCase& c : cases) {
    std::string stem = stemmer.stem(c.word);
    BOOST_TEST(stem == c.stem, "stem of '" << c.word << "'");
    BOOST_TEST(isWellFormedUtf8(stem));
  }
}

BOOST_AUTO_TEST_CASE(a_long_run_of_y_is_handled) {
  PorterStemmer stemmer;
  std::string word(200000, 'y');
  std::string stem = stemmer.stem(word + "ing");
  BOOST_TEST(stem.size() <= word.size() + 3);
  BOOST_TEST(stem.compare(0, 1000, word, 0, 1000) == 0);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(PorterStemmerWordList)

// Every ASCII word of Debian's wamerican list, with the stem that NLTK's
// implementation of the author's own version gives (see the generator
// script beside the data file). The two agree on every word.
BOOST_AUTO_TEST_CASE(every_word_matches_the_independent_stems) {
  std::ifstream data(dataPath("porter-stems.txt"), std::ios::binary);
  BOOST_REQUIRE_MESSAGE(data.good(), "missing fixture " << dataPath("porter-stems.txt"));
  PorterStemmer stemmer;
  std::string line;
  std::string word;
  std::size_t words = 0;
  std::vector<std::string> mismatches;
  while (std::getline(data, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::size_t shared = static_cast<unsigned char>(line[0]) - 48;
    std::size_t digits = line.find_first_of("0123456789", 1);
    BOOST_REQUIRE(digits != std::string::npos);
    std::size_t added = line.find_first_not_of("0123456789", digits);
    if (added == std::string::npos) {
      added = line.size();
    }
    BOOST_REQUIRE(shared <= word.size());
    word = word.substr(0, shared) + line.substr(1, digits - 1);
    std::size_t cut = std::stoul(line.substr(digits, added - digits));
    BOOST_REQUIRE(cut <= word.size());
    std::string expected = word.substr(0, word.size() - cut) + line.substr(added);
    ++words;
    std::string stem = stemmer.stem(word);
    if (stem != expected && mismatches.size() < 20) {
      mismatches.push_back(word + ": " + stem + " (expected " + expected + ")");
    }
  }
  // A truncated fixture would check less than it claims.
  BOOST_TEST(words == 104078u);
  std::ostringstream shown;
  for (const std::string& m : mismatches) {
    shown << "\n  " << m;
  }
  BOOST_TEST(mismatches.empty(), "stems that differ:" << shown.str());
}

BOOST_AUTO_TEST_SUITE_END()
