#include "namefind/engine/NounSearch.h"

#include <sstream>

#include "namefind/engine/NounDictionary.h"

TextStorage readSections(std::istream& utf8Text) {
  TextStorage text(true, 0);
  text.addText(utf8Text);
  return text;
}

void searchSections(TextStorage& text, NounDictionary& dictionary, const std::function<void()>& beforeSection) {
  text.requestAll();
  while (text.isValid()) {
    if (beforeSection) beforeSection();
    std::istringstream section(text.currentText());
    dictionary.learn(section);
    text.next();
  }
  text.requestAll();
  while (text.isValid()) {
    if (beforeSection) beforeSection();
    std::istringstream section(text.currentText());
    dictionary.extract(section);
    text.next();
  }
}
