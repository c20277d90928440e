/*
 * Plugs the word reader into the shared run, which creates stats before readList dereferences it.
 */
#include "devscore/engine/DevscoreWord.h"

#include "exceptions/Assert.h"

DevscoreWord::DevscoreWord() { setAllColumns(true); }

DevscoreWord::~DevscoreWord() {}

bool DevscoreWord::run(std::vector<std::string> inputs, std::string output) {
  return compare(inputs, output, "WRD", "Word");
}

void DevscoreWord::parseLine(std::string line, int listIdx) {
  CORVANE_ASSERT(stats != nullptr && listIdx >= 0);
  // After "the 3", the line "the 5" adds 2 to the list's sum.
  parseWordLine(line, *stats, static_cast<std::size_t>(listIdx));
}

void DevscoreWord::readList(std::istream& in, std::size_t listIdx) { readWordList(in, *stats, listIdx); }
