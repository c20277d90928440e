// The z-test of two pair files: each word pair's frequency in the first file
// against its frequency in the second, the pair keyed as "first second".
#ifndef CORVANE_DEVSCORE_ENGINE_DEVSCOREPAIR_H
#define CORVANE_DEVSCORE_ENGINE_DEVSCOREPAIR_H

#include "devscore/engine/DevscoreBase.h"

class DevscorePair : public DevscoreBase {
 public:
  DevscorePair();
  ~DevscorePair() override;

  bool run(std::vector<std::string> inputs, std::string output) override;

  // A whole pair file, read as UTF-8, into list `listIdx` of the current run.
  void readFile(std::string path, int listIdx);
  // One data line of a pair file into list `listIdx` of the current run.
  void parseLine(std::string line, int listIdx);

 protected:
  void readList(std::istream& in, std::size_t listIdx) override;
};

#endif
