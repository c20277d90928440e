// Ordmesh: the five-step neighbourhood of one focal word of a pair file, as a
// Pajek network.
#include <set>
#include <string>

#include "converters/cli/ConverterProgram.h"
#include "converters/engine/Ordmesh.h"

namespace {

const int kStepCount = 5;

}  // namespace

int main(int argc, char** argv) {
  return runConverterProgram(argc, argv, 3, "Usage: Ordmesh focalword input.pr output.csv", [](char** arguments) {
    Ordmesh ordmesh(kStepCount, std::set<std::string>{arguments[0]});
    return ordmesh.run(arguments[1], arguments[2]);
  });
}
