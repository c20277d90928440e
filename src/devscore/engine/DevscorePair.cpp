/*
 * Supplies the pair reader to the base class's shared run, which creates the two lists, has
 * readList fill them and releases them at its end.
 */
#include "devscore/engine/DevscorePair.h"

#include "exceptions/Assert.h"
#include "devscore/engine/InputText.h"

DevscorePair::DevscorePair() { setAllColumns(true); }

DevscorePair::~DevscorePair() {}

bool DevscorePair::run(std::vector<std::string> inputs, std::string output) {
  return compare(inputs, output, "PR", "Pair");
}

void DevscorePair::readFile(std::string path, int listIdx) {
  CORVANE_ASSERT(listIdx >= 0);
  // Must outlive the readList call, whose stream reads from this object's memory.
  InputText text(path);
  readList(text.stream(), static_cast<std::size_t>(listIdx));
}

void DevscorePair::parseLine(std::string line, int listIdx) {
  CORVANE_ASSERT(stats != nullptr && listIdx >= 0);
  parsePairLine(line, *stats, static_cast<std::size_t>(listIdx));
}

void DevscorePair::readList(std::istream& in, std::size_t listIdx) { readPairList(in, *stats, listIdx); }
