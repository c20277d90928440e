// The Tessel console program's front end: takes the options from the command
// line (or asks for them when there are none), then hands every listed text
// file to the engine with a log file of its own beside it.
#ifndef CORVANE_TESSEL_CLI_TESSELCLI_H
#define CORVANE_TESSEL_CLI_TESSELCLI_H

#include <string>
#include <vector>

#include "tessel/engine/TesselBase.h"
#include "utils/ConsoleFrontEnd.h"

class TesselCLI : public ConsoleFrontEnd<TesselBase> {
 public:
  TesselCLI();

  // The whole run. Returns the exit status: 0 when every listed text file
  // was processed, 1 when one failed or no file list was given.
  int run(int argc, char** argv);

  // Reads the options into `config` and the text-file names into `files`.
  // Ends the run for the help text (0) and a bad argument (1) by throwing
  // ProgramEnd.
  void parseArguments(int argc, char** argv, std::vector<std::string>& files);

  // Asks for one text file and the options at the console. Ends the run
  // with status 1 (ProgramEnd) when standard input ends before every
  // question is answered.
  void interactive(std::vector<std::string>& files);

 private:
  // False when the command line named no list file: the run then fails.
  bool hasFileList;
  // The list of text files, when the command line named one.
  std::string listFile;
};

#endif
