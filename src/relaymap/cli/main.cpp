// Entry point of the Relaymap console program.
#include <clocale>
#include <iostream>

#include "relaymap/cli/RelaymapCLI.h"

int main(int argc, char** argv) {
  // Nothing may depend on a user locale the environment hands us.
  std::setlocale(LC_ALL, "C");
  try {
    RelaymapCLI cli;
    return cli.run(argc, argv);
  } catch (...) {
    std::cout << "\n"
              << "Unexpecte Error. Exiting..." << std::endl;
    return 1;
  }
}
