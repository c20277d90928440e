#include "namefind/engine/NounSearch.h"

#include <istream>

#include "namefind/engine/NounDictionary.h"
#include "text/StringSource.h"

TextStorage readSections(std::istream& utf8Text) {
  TextStorage text(true, 0);
  text.addText(utf8Text);
  return text;
}

void searchSections(TextStorage& text, NounDictionary& dictionary, const std::function<void()>& beforeSection) {
  text.requestAll();
  while (text.isValid()) {
    if (beforeSection) beforeSection();
    corvane::StringSource source(text.currentText());
    std::istream section(&source);
    dictionary.learn(section);
    text.next();
  }
  text.requestAll();
  while (text.isValid()) {
    if (beforeSection) beforeSection();
    corvane::StringSource source(text.currentText());
    std::istream section(&source);
    dictionary.extract(section);
    text.next();
  }
}
