// Entry point of the Chronocut console program.
#include "chronocut/cli/ChronocutCli.h"
#include "utils/ConsoleProgram.h"

int main(int argc, char** argv) {
  // "Unkown error occured!" is the program's own closing text, misspelt on
  // purpose: it is the text users know.
  return runConsoleProgram({"Unkown error occured!\nExiting...", false, 1}, [&] {
    ChronocutCli cli;
    return cli.run(argc, argv);
  });
}
