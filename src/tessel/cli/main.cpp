// Entry point of the Tessel console program.
#include "tessel/cli/TesselCLI.h"
#include "utils/ConsoleProgram.h"

int main(int argc, char** argv) {
  // "Unexpecte" is the program's own closing text, kept as users know it.
  return runConsoleProgram({"\nUnexpecte Error. Exiting...", false, 1}, [&] {
    TesselCLI cli;
    return cli.run(argc, argv);
  });
}
