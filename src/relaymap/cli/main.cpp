// Entry point of the Relaymap console program.
#include "relaymap/cli/RelaymapCLI.h"
#include "utils/ConsoleProgram.h"

int main(int argc, char** argv) {
  // "Unexpecte" is the program's own closing text, kept as users know it.
  return runConsoleProgram({"\nUnexpecte Error. Exiting...", false, 1}, [&] {
    RelaymapCLI cli;
    return cli.run(argc, argv);
  });
}
