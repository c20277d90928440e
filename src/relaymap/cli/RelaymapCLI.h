// The Relaymap console program's front end: takes the seed, the target (or
// the central-word choice), the limits and a list of networks from the command
// line, or asks for one network and its settings when started without any
// argument, and runs the engine on each network with a log file beside it.
#ifndef CORVANE_RELAYMAP_CLI_RELAYMAPCLI_H
#define CORVANE_RELAYMAP_CLI_RELAYMAPCLI_H

#include <string>
#include <vector>

#include "relaymap/engine/RelaymapBase.h"
#include "utils/ConsoleFrontEnd.h"

class RelaymapCLI : public ConsoleFrontEnd<RelaymapBase> {
 public:
  RelaymapCLI();

  // The whole run. Returns the exit status: 0 when every network went
  // through (its chains listed, or none within the limits), 1 when any of
  // them failed (their logs say why; the others still run). A network whose
  // log cannot be created ends the run with that error.
  int run(int argc, char** argv);

  // Asks for one word-tag file and the settings. Ends the run (ProgramEnd)
  // with status 1 when standard input ends before every question is
  // answered.
  void interactive(std::vector<std::string>& files);

  // Reads the settings and the list file's entries into `files`. Ends the
  // run (ProgramEnd) after the help text (0), after a bad option (1) and
  // when the list does not open or names no network (1).
  void parseArguments(std::vector<std::string>& files, int argc, char** argv);

  // The three lines for a missing or bad option.
  static std::string argumentErrorText(const std::string& option);

 private:
  // The list file "-f" named: no network's file may be written over it.
  std::string listFile;
};

#endif
