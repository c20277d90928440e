// Ordmesh: the five-step neighbourhood of one focal word of a pair file, as a
// Pajek network.
#include <iostream>
#include <set>
#include <string>

#include "converters/engine/Ordmesh.h"
#include "log/ConsoleLog.h"
#include "log/Log.h"

namespace {

const int kStepCount = 5;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cout << "Usage: Ordmesh focalword input.pr output.csv" << std::endl;
    return 1;
  }
  installConsoleLogs();
  Log& log = Log::getInstance();
  Ordmesh ordmesh(kStepCount, std::set<std::string>{argv[1]});
  const bool extracted = ordmesh.run(argv[2], argv[3]);
  log.clear();
  return extracted ? 0 : 1;
}
