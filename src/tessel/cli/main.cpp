// Entry point of the Tessel console program.
#include "platform/ThreadMemory.h"
#include "tessel/cli/TesselCLI.h"
#include "utils/ConsoleProgram.h"

int main(int argc, char** argv) {
  // Under ulimit -v the filter and counting threads' own arenas would take
  // the address space the memory budget is for.
  platform::shareMallocArenaUnderAddressLimit();
  // "Unexpecte" is the program's own closing text, kept as users know it.
  return runConsoleProgram({"\nUnexpecte Error. Exiting...", false, 1}, [&] {
    TesselCLI cli;
    return cli.run(argc, argv);
  });
}
