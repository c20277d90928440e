// Entry point of the DevscorePairNet program.
#include <memory>

#include "devscore/cli/DevscoreMain.h"
#include "devscore/engine/DevscorePairNet.h"

int main(int argc, char** argv) {
  return devscoreMain(argc, argv, [] { return std::make_unique<DevscorePairNet>(); });
}
