#include "tessel/engine/PorterStemmer.h"

#include <cstring>

namespace {

bool isVowelLetter(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Consonant test of byte c given whether the byte before it was a consonant:
// a 'y' after a consonant is a vowel. A 'y' at the start is a consonant, so
// the first byte is tested as if a vowel came before it.
bool consAfter(char c, bool previousCons) {
  if (isVowelLetter(c)) {
    return false;
  }
  if (c == 'y') {
    return !previousCons;
  }
  return true;
}

}  // namespace

PorterStemmer::PorterStemmer() : k(0), j(0), length(0) {}

std::string PorterStemmer::stem(std::string word) {
  setWord(word);
  if (k >= 2) {
    step1ab();
    step1c();
    step2();
    step3();
    step4();
    step5();
  }
  length = k + 1;
  return b.substr(0, static_cast<std::size_t>(length));
}

void PorterStemmer::setWord(const std::string& word) {
  b.assign(word);
  k = static_cast<int>(word.size()) - 1;
  j = 0;
}

// A 'y' is a consonant at the start and after a vowel, a vowel after a
// consonant. Walking back over a run of 'y's instead of recursing keeps a
// word of many 'y's from exhausting the stack; the answer is the same.
bool PorterStemmer::cons(int i) const {
  char c = b[i];
  if (isVowelLetter(c)) {
    return false;
  }
  if (c != 'y') {
    return true;
  }
  int start = i;
  while (start > 0 && b[start - 1] == 'y') {
    --start;
  }
  bool firstCons = start == 0 ? true : !cons(start - 1);
  return ((i - start) % 2 == 0) ? firstCons : !firstCons;
}

// The number of vowel-consonant sequences in b[0..j]: the m of [C](VC)^m[V].
int PorterStemmer::m() const {
  int n = 0;
  bool previous = false;
  for (int i = 0; i <= j; ++i) {
    bool current = consAfter(b[i], previous);
    if (i > 0 && current && !previous) {
      ++n;
    }
    previous = current;
  }
  return n;
}

bool PorterStemmer::vowelInStem() const {
  bool previous = false;
  for (int i = 0; i <= j; ++i) {
    previous = consAfter(b[i], previous);
    if (!previous) {
      return true;
    }
  }
  return false;
}

bool PorterStemmer::doubleC(int i) const {
  if (i < 1) {
    return false;
  }
  if (b[i] != b[i - 1]) {
    return false;
  }
  return cons(i);
}

// Consonant-vowel-consonant ending at i, where the last consonant is not
// w, x or y: the condition *o of the algorithm.
bool PorterStemmer::cvc(int i) const {
  if (i < 2 || !cons(i) || cons(i - 1) || !cons(i - 2)) {
    return false;
  }
  char c = b[i];
  return !(c == 'w' || c == 'x' || c == 'y');
}

bool PorterStemmer::ends(const char* suffix) {
  int n = static_cast<int>(std::strlen(suffix));
  if (suffix[n - 1] != b[k]) {
    return false;
  }
  if (n > k + 1) {
    return false;
  }
  if (std::memcmp(b.data() + k - n + 1, suffix, static_cast<std::size_t>(n)) != 0) {
    return false;
  }
  j = k - n;
  return true;
}

void PorterStemmer::setTo(const char* replacement) {
  int n = static_cast<int>(std::strlen(replacement));
  std::size_t needed = static_cast<std::size_t>(j + 1 + n);
  if (b.size() < needed) {
    b.resize(needed);
  }
  std::memcpy(&b[static_cast<std::size_t>(j + 1)], replacement, static_cast<std::size_t>(n));
  k = j + n;
}

void PorterStemmer::r(const char* replacement) {
  if (m() > 0) {
    setTo(replacement);
  }
}

// Plurals and -ed or -ing endings.
void PorterStemmer::step1ab() {
  if (b[k] == 's') {
    if (ends("sses")) {
      k -= 2;
    } else if (ends("ies")) {
      setTo("i");
    } else if (b[k - 1] != 's') {
      k--;
    }
  }
  if (ends("eed")) {
    if (m() > 0) {
      k--;
    }
  } else if ((ends("ed") || ends("ing")) && vowelInStem()) {
    k = j;
    if (ends("at")) {
      setTo("ate");
    } else if (ends("bl")) {
      setTo("ble");
    } else if (ends("iz")) {
      setTo("ize");
    } else if (doubleC(k)) {
      k--;
      unsigned char c = static_cast<unsigned char>(b[k]);
      // A byte from 0x80 up belongs to a multi-byte character: dropping
      // it would cut the character in two, so it stays like l, s and z.
      if (c == 'l' || c == 's' || c == 'z' || c >= 0x80) {
        k++;
      }
    } else if (m() == 1 && cvc(k)) {
      setTo("e");
    }
  }
}

// A final y becomes i when there is another vowel in the stem.
void PorterStemmer::step1c() {
  if (ends("y") && vowelInStem()) {
    b[k] = 'i';
  }
}

// Double suffixes map to single ones, grouped by the last but one letter.
void PorterStemmer::step2() {
  if (k == 0) {
    return;
  }
  switch (b[k - 1]) {
    case 'a':
      if (ends("ational")) { r("ate"); break; }
      if (ends("tional")) { r("tion"); break; }
      break;
    case 'c':
      if (ends("enci")) { r("ence"); break; }
      if (ends("anci")) { r("ance"); break; }
      break;
    case 'e':
      if (ends("izer")) { r("ize"); break; }
      break;
    case 'l':
      if (ends("bli")) { r("ble"); break; }
      if (ends("alli")) { r("al"); break; }
      if (ends("entli")) { r("ent"); break; }
      if (ends("eli")) { r("e"); break; }
      if (ends("ousli")) { r("ous"); break; }
      break;
    case 'o':
      if (ends("ization")) { r("ize"); break; }
      if (ends("ation")) { r("ate"); break; }
      if (ends("ator")) { r("ate"); break; }
      break;
    case 's':
      if (ends("alism")) { r("al"); break; }
      if (ends("iveness")) { r("ive"); break; }
      if (ends("fulness")) { r("ful"); break; }
      if (ends("ousness")) { r("ous"); break; }
      break;
    case 't':
      if (ends("aliti")) { r("al"); break; }
      if (ends("iviti")) { r("ive"); break; }
      if (ends("biliti")) { r("ble"); break; }
      break;
    case 'g':
      if (ends("logi")) { r("log"); break; }
      break;
    default:
      break;
  }
}

// -ic-, -full, -ness and the like, grouped by the last letter.
void PorterStemmer::step3() {
  switch (b[k]) {
    case 'e':
      if (ends("icate")) { r("ic"); break; }
      if (ends("ative")) { r(""); break; }
      if (ends("alize")) { r("al"); break; }
      break;
    case 'i':
      if (ends("iciti")) { r("ic"); break; }
      break;
    case 'l':
      if (ends("ical")) { r("ic"); break; }
      if (ends("ful")) { r(""); break; }
      break;
    case 's':
      if (ends("ness")) { r(""); break; }
      break;
    default:
      break;
  }
}

// -ant, -ence and the like come off in context <c>vcvc<v>.
void PorterStemmer::step4() {
  if (k == 0) {
    return;
  }
  switch (b[k - 1]) {
    case 'a':
      if (ends("al")) break;
      return;
    case 'c':
      if (ends("ance")) break;
      if (ends("ence")) break;
      return;
    case 'e':
      if (ends("er")) break;
      return;
    case 'i':
      if (ends("ic")) break;
      return;
    case 'l':
      if (ends("able")) break;
      if (ends("ible")) break;
      return;
    case 'n':
      if (ends("ant")) break;
      if (ends("ement")) break;
      if (ends("ment")) break;
      if (ends("ent")) break;
      return;
    case 'o':
      if (ends("ion") && j >= 0 && (b[j] == 's' || b[j] == 't')) break;
      if (ends("ou")) break;
      return;
    case 's':
      if (ends("ism")) break;
      return;
    case 't':
      if (ends("ate")) break;
      if (ends("iti")) break;
      return;
    case 'u':
      if (ends("ous")) break;
      return;
    case 'v':
      if (ends("ive")) break;
      return;
    case 'z':
      if (ends("ize")) break;
      return;
    default:
      return;
  }
  if (m() > 1) {
    k = j;
  }
}

// A final -e goes when m > 1 (or m = 1 without *o), and -ll becomes -l
// when m > 1.
void PorterStemmer::step5() {
  j = k;
  if (b[k] == 'e') {
    int a = m();
    if (a > 1 || (a == 1 && !cvc(k - 1))) {
      k--;
    }
  }
  if (b[k] == 'l' && doubleC(k) && m() > 1) {
    k--;
  }
}
