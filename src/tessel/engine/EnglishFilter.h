// Word-level filter of Tessel's chain that expands English contracted forms:
// "'s", "'m", "'re", "'ll", "'d" and "n't" at the end of a word become the
// separate words is, am, are, will, would and not, each by its own flag.
#ifndef CORVANE_TESSEL_ENGINE_ENGLISHFILTER_H
#define CORVANE_TESSEL_ENGINE_ENGLISHFILTER_H

#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/StreamFilter.h"

class EnglishFilter : public StreamFilter {
 public:
  // Which endings become words, by name.
  struct Endings {
    bool is = false;        // "'s" becomes " is"
    bool am = false;        // "'m" becomes " am"
    bool are = false;       // "'re" becomes " are"
    bool will = false;      // "'ll" becomes " will"
    bool would = false;     // "'d" becomes " would"
    bool negation = false;  // "n't" becomes " not"
  };

  explicit EnglishFilter(const Endings& endings);
  EnglishFilter(bool replaceIs, bool replaceAm, bool replaceAre, bool replaceWill, bool replaceWould,
                bool replaceNot);
  ~EnglishFilter() override;

  void filter(std::istream& in, std::ostream& out) override;

  // Replaces the ending of the word (compared byte for byte) by the
  // replacement; true when the word ended with it.
  bool replaceEnding(std::string& word, const std::string& ending, const std::string& replacement);

 private:
  bool replaceIs;
  bool replaceAm;
  bool replaceAre;
  bool replaceWill;
  bool replaceWould;
  bool replaceNot;
};

#endif
