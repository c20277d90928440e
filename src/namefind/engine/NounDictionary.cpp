#include "namefind/engine/NounDictionary.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <utility>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"
#include "streamfilters/SentenceFilter.h"
#include "utils/ByteClass.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// What the sentence filter writes after every sentence end. A word that ends
// in it, whether written by the filter or found in the text, ends a sentence.
const char kSentenceMark = '~';

// A capital first, at least one more letter and no lower-case letter after
// the first byte: ABC is all capitals, while Abc, I, B52 and X-ray are not.
bool isAllCapitals(const std::string& word) {
  bool furtherLetter = false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (corvane::isLowerByte(word[i])) return false;
    if (corvane::isUpperByte(word[i])) furtherLetter = true;
  }
  return corvane::isUpperByte(word[0]) && furtherLetter;
}

}  // namespace

NounDictionary::NounDictionary() : atSentenceStart(true), maxWords(0), groupCount(0) {}

void NounDictionary::learn(std::istream& text) {
  std::stringstream marked;
  // Memory that runs out while the marked text is read is not its end.
  throwWhenBad(marked);
  if (text.good()) {
    SentenceFilter filter(std::string(1, kSentenceMark));
    filter.filter(text, marked);
  }
  atSentenceStart = true;
  std::vector<std::string> run;
  while (marked.good()) {
    bool sentenceStart = false;
    readSequence(marked, run, sentenceStart);
    // The first word of a sentence is capitalised whether or not it is a name.
    if (!run.empty() && sentenceStart) run.erase(run.begin());
    if (run.empty()) continue;
    storeRun(run);
  }
}

void NounDictionary::readSequence(std::istream& in, std::vector<std::string>& run, bool& sentenceStart) {
  run.clear();
  while (in.good()) {
    readCapitalisedRun(in, run, sentenceStart);
    if (!run.empty()) break;
  }
}

void NounDictionary::readCapitalisedRun(std::istream& in, std::vector<std::string>& run, bool& sentenceStart) {
  sentenceStart = atSentenceStart;
  atSentenceStart = false;
  run.clear();
  std::string word;
  while (in.good()) {
    readWord(in, word);
    if (word.empty()) continue;
    // Judged on the word as read: "Tamber)" and "Tamber," end the run.
    const bool endsRun = corvane::isPunctByte(word.back());
    if (word.back() == kSentenceMark) {
      word.pop_back();
      atSentenceStart = true;
    }
    trimPunctRef(word);
    if (word.empty()) {
      if (endsRun) return;
      continue;
    }
    if (!corvane::isUpperByte(word[0]) || isAllCapitals(word)) return;
    run.push_back(std::move(word));
    if (endsRun) return;
  }
}

void NounDictionary::storeRun(const std::vector<std::string>& run) {
  CORVANE_ASSERT(!run.empty());
  if (groupCount == INT_MAX) BOOST_THROW_EXCEPTION(exception_base("Too many runs of names learned."));
  maxWords = std::max(maxWords, run.size());
  learned.addRun(run, groupCount);
  ++groupCount;
}

void NounDictionary::extract(std::istream& text) {
  if (maxWords == 0) return;
  std::vector<std::uint32_t> words;
  readSearchWords(text, words);
  std::vector<std::uint32_t> nounAt;
  learned.longestNouns(words, nounAt);
  // Leftmost first, then longest: a noun found at a word takes all its words,
  // so a noun that starts inside it is not looked for.
  std::size_t at = 0;
  while (at < words.size()) {
    const std::uint32_t noun = nounAt[at];
    if (noun == NounIndex::kNoNoun) {
      ++at;
      continue;
    }
    const std::size_t length = learned.wordCount(noun);
    CORVANE_ASSERT(length >= 1 && length <= words.size() - at && length <= maxWords);
    recordFound(noun);
    at += length;
  }
}

void NounDictionary::readSearchWords(std::istream& text, std::vector<std::uint32_t>& words) const {
  std::string word;
  while (text.good()) {
    readWord(text, word);
    trimPunctRef(word);
    // A learned noun that holds a control byte is therefore never found.
    removeUnprintableRef(word);
    if (!word.empty()) words.push_back(learned.wordNumber(word));
  }
}

void NounDictionary::recordFound(std::uint32_t noun) {
  if (isFound.size() < learned.nodeCount()) isFound.resize(learned.nodeCount(), 0);
  if (isFound[noun]) return;
  CORVANE_ASSERT(learned.groupOf(noun) >= 0 && learned.groupOf(noun) < groupCount);
  isFound[noun] = 1;
  found.push_back(noun);
}

std::set<std::string> NounDictionary::getLearned() const {
  std::set<std::string> nouns;
  for (std::uint32_t noun : learned.nouns()) nouns.insert(learned.text(noun));
  return nouns;
}

std::vector<std::set<std::string>> NounDictionary::getExtractedVector() const {
  std::vector<std::set<std::string>> groups(static_cast<std::size_t>(groupCount));
  for (std::uint32_t noun : found) groups[static_cast<std::size_t>(learned.groupOf(noun))].insert(learned.text(noun));
  return groups;
}

std::set<std::string> NounDictionary::getExtracted() const {
  std::set<std::string> nouns;
  for (std::uint32_t noun : found) nouns.insert(learned.text(noun));
  return nouns;
}

std::vector<std::vector<std::string>> NounDictionary::getFoundGroups() const {
  std::vector<std::pair<int, std::string>> byGroup;
  byGroup.reserve(found.size());
  for (std::uint32_t noun : found) byGroup.emplace_back(learned.groupOf(noun), learned.text(noun));
  std::sort(byGroup.begin(), byGroup.end());
  std::vector<std::vector<std::string>> groups;
  int last = -1;
  for (auto& entry : byGroup) {
    if (groups.empty() || entry.first != last) groups.emplace_back();
    last = entry.first;
    groups.back().push_back(std::move(entry.second));
  }
  return groups;
}
