// The z-test of two word files: each word's frequency in the first file
// against its frequency in the second.
#ifndef CORVANE_DEVSCORE_ENGINE_DEVSCOREWORD_H
#define CORVANE_DEVSCORE_ENGINE_DEVSCOREWORD_H

#include "devscore/engine/DevscoreBase.h"

class DevscoreWord : public DevscoreBase {
 public:
  DevscoreWord();
  ~DevscoreWord() override;

  bool run(std::vector<std::string> inputs, std::string output) override;

  // One data line of a word file into list `listIdx` of the current run.
  void parseLine(std::string line, int listIdx);

 protected:
  void readList(std::istream& in, std::size_t listIdx) override;
};

#endif
