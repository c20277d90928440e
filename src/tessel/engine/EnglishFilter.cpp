#include "tessel/engine/EnglishFilter.h"

#include "tessel/engine/WordCycle.h"

EnglishFilter::EnglishFilter(const Endings& endings)
    : EnglishFilter(endings.is, endings.am, endings.are, endings.will, endings.would, endings.negation) {}

EnglishFilter::EnglishFilter(bool replaceIs, bool replaceAm, bool replaceAre, bool replaceWill,
                             bool replaceWould, bool replaceNot)
    : replaceIs(replaceIs),
      replaceAm(replaceAm),
      replaceAre(replaceAre),
      replaceWill(replaceWill),
      replaceWould(replaceWould),
      replaceNot(replaceNot) {}

EnglishFilter::~EnglishFilter() {}

void EnglishFilter::filter(std::istream& in, std::ostream& out) {
  static const std::string isEnding("'s"), isWord(" is");
  static const std::string amEnding("'m"), amWord(" am");
  static const std::string areEnding("'re"), areWord(" are");
  static const std::string willEnding("'ll"), willWord(" will");
  static const std::string wouldEnding("'d"), wouldWord(" would");
  static const std::string notEnding("n't"), notWord(" not");

  WordCycle cycle(in, out);
  std::string word;
  while (cycle.next(word)) {
    // Each rule sees the word as the rules before it left it.
    if (replaceIs) replaceEnding(word, isEnding, isWord);
    if (replaceAm) replaceEnding(word, amEnding, amWord);
    if (replaceAre) replaceEnding(word, areEnding, areWord);
    if (replaceWill) replaceEnding(word, willEnding, willWord);
    if (replaceWould) replaceEnding(word, wouldEnding, wouldWord);
    if (replaceNot) replaceEnding(word, notEnding, notWord);
    // Every word is followed by a space, also the empty one at the end;
    // the space filter at the end of the chain tidies the runs.
    cycle.write(word);
    cycle.write(' ');
  }
  cycle.finish();
}

bool EnglishFilter::replaceEnding(std::string& word, const std::string& ending,
                                  const std::string& replacement) {
  if (word.size() < ending.size() ||
      word.compare(word.size() - ending.size(), ending.size(), ending) != 0) {
    return false;
  }
  word.erase(word.size() - ending.size());
  word.append(replacement);
  return true;
}
