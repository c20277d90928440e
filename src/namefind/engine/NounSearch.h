// Both passes of a proper-noun search over a text held in memory, section by
// section: every section is learned before any is searched, so a noun first
// learned in a late paragraph is found in the earlier ones too.
#ifndef CORVANE_NAMEFIND_ENGINE_NOUNSEARCH_H
#define CORVANE_NAMEFIND_ENGINE_NOUNSEARCH_H

#include <functional>
#include <istream>

#include "utils/TextStorage.h"

class NounDictionary;

// A UTF-8 text as the search takes it: a section at every "@@" line (the line
// is its label, not its text) and after every empty line that follows text,
// so in practice every paragraph is a section of its own.
TextStorage readSections(std::istream& utf8Text);

// Learns every section of `text`, then finds the learned nouns in every
// section. `beforeSection` runs before each section of each pass; what it
// throws ends the search there.
void searchSections(TextStorage& text, NounDictionary& dictionary, const std::function<void()>& beforeSection);

#endif
