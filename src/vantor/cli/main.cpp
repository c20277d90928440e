// Entry point of the Vantor console program.
#include "utils/ConsoleProgram.h"
#include "vantor/cli/VantorCli.h"

int main(int argc, char** argv) {
  return runConsoleProgram({"\nUnexpected Error. Exiting...", false, 1}, [&] {
    VantorCli cli;
    return cli.run(argc, argv);
  });
}
