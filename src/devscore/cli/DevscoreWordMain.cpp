// Entry point of the DevscoreWord program.
#include <memory>

#include "devscore/cli/DevscoreMain.h"
#include "devscore/engine/DevscoreWord.h"

int main(int argc, char** argv) {
  return devscoreMain(argc, argv, [] { return std::make_unique<DevscoreWord>(); });
}
