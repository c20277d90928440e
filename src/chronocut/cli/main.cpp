// Entry point of the Chronocut console program.
#include <clocale>
#include <iostream>

#include "chronocut/cli/ChronocutCli.h"

int main(int argc, char** argv) {
  // Nothing may depend on a user locale the environment hands us.
  std::setlocale(LC_ALL, "C");
  try {
    ChronocutCli cli;
    return cli.run(argc, argv);
  } catch (...) {
    std::cout << "Unkown error occured!" << std::endl << "Exiting..." << std::endl;
    return 1;
  }
}
