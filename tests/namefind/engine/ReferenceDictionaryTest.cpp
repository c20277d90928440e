// The dictionary against a plain rendering of its rules: string keys in an
// ordered map, a window of the longest run's width copied at every position
// and every growing phrase of it looked up. Random texts over a vocabulary
// full of the cases that matter (sentence ends, brackets, tildes, one-byte,
// all-capitals and non-ASCII words, control bytes) must give the same learned
// nouns, groups and found nouns, also when learning and finding alternate.
#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <list>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "namefind/engine/NounDictionary.h"
#include "streamfilters/SentenceFilter.h"
#include "utils/StringFunc.h"

namespace {

class PlainDictionary {
 public:
  void learn(std::istream& in) {
    std::stringstream marked;
    if (in.good()) SentenceFilter("~").filter(in, marked);
    atSentenceStart = true;
    while (marked.good()) {
      std::list<std::string> run;
      bool flag = false;
      readSequence(marked, run, flag);
      if (!run.empty() && flag) run.pop_front();
      if (run.empty()) continue;
      maxWords = std::max(maxWords, run.size());
      std::string s;
      for (auto word = run.rbegin(); word != run.rend(); ++word) {
        s = *word + s;
        if (s.size() > 1) learned.insert({s, groupCount});
        s = " " + s;
      }
      ++groupCount;
      extracted.resize(static_cast<std::size_t>(groupCount));
    }
  }

  void extract(std::istream& text) {
    if (maxWords == 0) return;
    std::list<std::string> sequence;
    while (!sequence.empty() || text.good()) {
      while (sequence.size() < maxWords && text.good()) {
        std::string word;
        text >> word;
        trimPunctRef(word);
        removeUnprintableRef(word);
        if (!word.empty()) sequence.push_back(word);
      }
      if (sequence.empty()) return;
      std::size_t size = findLongestNoun(sequence);
      for (std::size_t i = 0; i < std::max<std::size_t>(size, 1); ++i) sequence.pop_front();
    }
  }

  std::set<std::string> learnedNouns() const {
    std::set<std::string> keys;
    for (const auto& entry : learned) keys.insert(entry.first);
    return keys;
  }

  std::vector<std::set<std::string>> extracted;
  std::size_t maxWords = 0;
  int groupCount = 0;

 private:
  // The byte classes as the rules list them.
  static bool isPunct(char c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
  }
  static bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
  static bool isSmall(char c) { return c >= 'a' && c <= 'z'; }

  void readSequence(std::istream& in, std::list<std::string>& run, bool& flag) {
    run.clear();
    while (in.good()) {
      readCapitalisedRun(in, run, flag);
      if (!run.empty()) break;
    }
  }

  void readCapitalisedRun(std::istream& in, std::list<std::string>& run, bool& flag) {
    flag = atSentenceStart;
    atSentenceStart = false;
    run.clear();
    while (in.good()) {
      std::string word;
      in >> word;
      if (word.empty()) continue;
      const bool ends = isPunct(word.back());
      if (word.back() == '~') {
        word.pop_back();
        atSentenceStart = true;
      }
      trimPunctRef(word);
      if (word.empty()) {
        if (ends) return;
        continue;
      }
      if (!isCapital(word[0])) return;
      bool lower = false, letter = false;
      for (std::size_t i = 1; i < word.size(); ++i) {
        if (isSmall(word[i])) lower = true;
        if (isCapital(word[i]) || isSmall(word[i])) letter = true;
      }
      if (letter && !lower) return;
      run.push_back(word);
      if (ends) return;
    }
  }

  std::size_t findLongestNoun(std::list<std::string> sequence) {
    std::string str, noun;
    std::size_t strSize = 0, nounSize = 0;
    int nounId = -1;
    for (const std::string& word : sequence) {
      str += word;
      ++strSize;
      auto found = learned.find(str);
      if (found != learned.end()) {
        noun = str;
        nounId = found->second;
        nounSize = strSize;
      }
      str += ' ';
    }
    if (!noun.empty()) extracted[static_cast<std::size_t>(nounId)].insert(noun);
    return nounSize;
  }

  bool atSentenceStart = true;
  std::map<std::string, int> learned;
};

const std::vector<std::string> kVocabulary = {
    "Orvel", "Tamber", "Brenno", "Pellut", "Ann", "Al", "Bo", "I", "A", "The", "Dr.", "Orvel,", "Tamber.",
    "(Brenno", "Pellut)", "Ann?", "Al!", "'-Orvel-'", "Tamber~", "~", "NASA", "ABC", "X-ray", "B52",
    "the", "met", "and", "of", "a", "--", "...", "Orvel...", "\xC3\x98rvel", "Tamber\xE2\x80\x9D",
    "Orv\x01" "el", "Tam\x02", "Brenno:", "Pellut;", "\"Ann\"", "Bo.)", "Al?!"};
const std::vector<std::string> kGaps = {" ", " ", " ", "  ", "\n", "\t", "\n\n", " \r\n"};

std::string randomText(std::mt19937& random, std::size_t words, const std::vector<std::string>& vocabulary) {
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
  std::uniform_int_distribution<std::size_t> gap(0, kGaps.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < words; ++i) {
    if (i > 0) text += kGaps[gap(random)];
    text += vocabulary[pick(random)];
  }
  return text;
}

void compare(NounDictionary& dictionary, PlainDictionary& plain, const std::string& context) {
  BOOST_TEST_CONTEXT(context) {
    BOOST_TEST(dictionary.getLearned() == plain.learnedNouns());
    BOOST_TEST(dictionary.getGroupCount() == plain.groupCount);
    BOOST_TEST(dictionary.getMaxWords() == plain.maxWords);
    BOOST_TEST(dictionary.getExtractedVector() == plain.extracted);
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(AgainstThePlainRules)

BOOST_AUTO_TEST_CASE(random_texts_learned_then_searched) {
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> length(0, 60);
  std::uniform_int_distribution<int> sections(1, 4);
  for (int round = 0; round < 1500; ++round) {
    NounDictionary dictionary;
    PlainDictionary plain;
    std::vector<std::string> texts;
    for (int s = sections(random); s > 0; --s) texts.push_back(randomText(random, length(random), kVocabulary));
    for (const std::string& text : texts) {
      std::istringstream a(text), b(text);
      dictionary.learn(a);
      plain.learn(b);
    }
    for (const std::string& text : texts) {
      std::istringstream a(text), b(text);
      dictionary.extract(a);
      plain.extract(b);
    }
    compare(dictionary, plain, "round " + std::to_string(round) + ": " + texts.front());
    if (dictionary.getExtractedVector() != plain.extracted) break;
  }
}

BOOST_AUTO_TEST_CASE(learning_and_finding_alternate) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  std::bernoulli_distribution learnNext(0.5);
  for (int round = 0; round < 300; ++round) {
    NounDictionary dictionary;
    PlainDictionary plain;
    for (int step = 0; step < 8; ++step) {
      const std::string text = randomText(random, length(random), kVocabulary);
      std::istringstream a(text), b(text);
      if (learnNext(random)) {
        dictionary.learn(a);
        plain.learn(b);
      } else {
        dictionary.extract(a);
        plain.extract(b);
      }
    }
    compare(dictionary, plain, "round " + std::to_string(round));
  }
}

// Long runs over few words: many shared trailing parts, and finding that
// must fall back from long partial matches again and again.
BOOST_AUTO_TEST_CASE(long_runs_over_few_words) {
  const std::vector<std::string> few = {"Ab", "Cd", "Ef", "Ab", "Cd", "I", "Gh,", "x"};
  std::mt19937 random(99);
  std::uniform_int_distribution<std::size_t> length(50, 400);
  for (int round = 0; round < 40; ++round) {
    NounDictionary dictionary;
    PlainDictionary plain;
    const std::string learned = "x " + randomText(random, length(random), few);
    const std::string searched = randomText(random, length(random), few);
    std::istringstream a(learned), b(learned), c(searched), d(searched);
    dictionary.learn(a);
    plain.learn(b);
    dictionary.extract(c);
    plain.extract(d);
    compare(dictionary, plain, "round " + std::to_string(round));
  }
}

BOOST_AUTO_TEST_SUITE_END()
