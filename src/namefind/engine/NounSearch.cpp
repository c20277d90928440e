/*
 * Feeds a text to the dictionary section by section, in two full passes that share one loop and
 * differ only in the dictionary method called.
 */
#include "namefind/engine/NounSearch.h"

#include <functional>
#include <istream>

#include "namefind/engine/NounDictionary.h"
#include "text/StringStreams.h"

TextStorage readSections(std::istream& utf8Text) {
  TextStorage text(true, 0);
  text.addText(utf8Text);
  return text;
}

namespace {

// One pass: `pass` of the dictionary on every section in order.
void eachSection(TextStorage& text, NounDictionary& dictionary, void (NounDictionary::*pass)(std::istream&),
                 const std::function<void()>& beforeSection) {
  // The loop below ends with the text no longer valid, so the second pass relies on this call to
  // start over.
  text.requestAll();
  while (text.isValid()) {
    // An empty std::function would throw when called, so it is skipped.
    if (beforeSection) beforeSection();
    corvane::StringInput section(text.currentText());
    (dictionary.*pass)(section);
    text.next();
  }
}

}  // namespace

void searchSections(TextStorage& text, NounDictionary& dictionary, const std::function<void()>& beforeSection) {
  eachSection(text, dictionary, &NounDictionary::learn, beforeSection);
  eachSection(text, dictionary, &NounDictionary::extract, beforeSection);
}
