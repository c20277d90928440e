// Chronocut's console front end: one marking job with options from the
// command line, plus what a console user needs and the engine leaves open: a
// usage hint, the help text, checks that the input, output and period were
// given, and default start and end dates.
#ifndef CORVANE_CHRONOCUT_CLI_CHRONOCUTCLI_H
#define CORVANE_CHRONOCUT_CLI_CHRONOCUTCLI_H

#include <string>

#include "chronocut/engine/Chronocut.h"

class ChronocutCli : public Chronocut {
 public:
  ChronocutCli();
  ~ChronocutCli() override;

  // The whole run; the exit status: 0 when the marked text was written, 1
  // after the usage hint, the help text or a job that wrote nothing.
  int run(int argc, char** argv);

 private:
  // The settings from the command line, with the default dates filled in.
  // False once the help text or the usage hint has been written: the run
  // ends there.
  bool parseArguments(int argc, char** argv);
  // Writes the usage hint, naming `what` as the missing argument when it is
  // not empty.
  void usageError(const std::string& what = std::string());

  std::string programName;
};

#endif
