// Entry point of the Vantor console program.
#include <iostream>

#include "vantor/cli/VantorCli.h"

int main(int argc, char** argv) {
  try {
    VantorCli cli;
    return cli.run(argc, argv);
  } catch (...) {
    std::cout << "\n"
              << "Unexpected Error. Exiting..." << std::endl;
    return 1;
  }
}
