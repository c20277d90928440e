// The z-test of two Pajek networks: each arc's weight in the first network
// against its weight in the second, the arc keyed by its two quoted labels.
#ifndef CORVANE_DEVSCORE_ENGINE_DEVSCOREPAIRNET_H
#define CORVANE_DEVSCORE_ENGINE_DEVSCOREPAIRNET_H

#include "devscore/engine/DevscoreBase.h"

class DevscorePairNet : public DevscoreBase {
 public:
  DevscorePairNet();
  ~DevscorePairNet() override;

  bool run(std::vector<std::string> inputs, std::string output) override;

  // A whole network into list `listIdx` of the current run.
  void readNetFile(std::istream& in, int listIdx);

 protected:
  void readList(std::istream& in, std::size_t listIdx) override;
};

#endif
