// Vantor's console front end: takes the options from the command line and
// runs one comparison, its results on the console and in the system log.
#ifndef CORVANE_VANTOR_CLI_VANTORCLI_H
#define CORVANE_VANTOR_CLI_VANTORCLI_H

#include "utils/ConsoleFrontEnd.h"
#include "vantor/engine/VantorBase.h"

class VantorCli : public ConsoleFrontEnd<VantorBase> {
 public:
  // The whole run; returns the exit status: 0 after a comparison that gave
  // a correlation, 1 after one that did not (its reason logged). The help
  // text and option errors end the run in parseArguments.
  int run(int argc, char** argv);

  // Reads the command line into the parser. Help asked for, no option at
  // all, or an option error (logged) print the help text and end the
  // program with status 1 (ProgramEnd).
  void parseArguments(int argc, char** argv);
};

#endif
