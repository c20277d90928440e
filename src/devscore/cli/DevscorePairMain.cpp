// Entry point of the DevscorePair program.
#include <memory>

#include "devscore/cli/DevscoreMain.h"
#include "devscore/engine/DevscorePair.h"

int main(int argc, char** argv) {
  return devscoreMain(argc, argv, [] { return std::make_unique<DevscorePair>(); });
}
