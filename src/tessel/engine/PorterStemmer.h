// Porter's suffix-stripping stemmer for English words (1980), in the form of
// its author's reference implementation: it works on bytes, so upper-case
// letters, digits and the bytes of multi-byte characters are all consonants.
#ifndef CORVANE_TESSEL_ENGINE_PORTERSTEMMER_H
#define CORVANE_TESSEL_ENGINE_PORTERSTEMMER_H

#include <string>

class PorterStemmer {
 public:
  PorterStemmer();

  // The stem of the word; words of fewer than three bytes come back
  // unchanged. The stemmer can be reused for any number of words.
  std::string stem(std::string word);

 private:
  // Loads the buffer with the word's bytes.
  void setWord(const std::string& word);

  bool cons(int i) const;
  int m() const;
  bool vowelInStem() const;
  bool doubleC(int i) const;
  bool cvc(int i) const;
  bool ends(const char* suffix);
  void setTo(const char* replacement);
  void r(const char* replacement);

  void step1ab();
  void step1c();
  void step2();
  void step3();
  void step4();
  void step5();

  // The word being stemmed; reused for every word, so it only ever grows.
  std::string b;
  int k;  // index of the last byte of the current word
  int j;  // end of the stem found by the last suffix test
  int length;  // length of the result, k + 1 once stemmed
};

#endif
