/*
 * Runs the text engine from the console: settings come from the command line, or from a dialogue
 * when there are no arguments, and the listed texts then go through a file loop. Options are
 * checked and written into the configuration before the first text is processed, so a bad setting
 * ends the program early. Help and argument errors leave by throwing ProgramEnd with the exit
 * status, past the loop. A normal return gives 0 only when every text was processed and a file
 * list was given.
 */
#include "tessel/cli/TesselCLI.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "log/ConsoleLog.h"
#include "log/FileLoop.h"
#include "log/Log.h"
#include "streamfilters/ErrorPrinters.h"
#include "text/ArgumentTable.h"
#include "utils/ConsoleProgram.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// Printed one entry per line. The defaults named here are plain text, not read from the
// configuration, so a changed default has to be changed here as well.
const char* const kHelpLines[] = {
    "Tessel Help",
    "usage: Tessel [-d lst.txt | -i lst.txt] [-r rep.txt] [-s sel.txt] [-p] [-ch] [-dw 3]",
    "                [-dp 3] [-noorder] [-num] [-nosent] [-l 3] [-linear | -exponential]",
    "                [-mem 1000] -f text.txt",
    "",
    " -d lst.txt   : file with words to drop",
    " -i lst.txt   : file with words to include",
    " -r rep.txt   : file with a list of string-replacements to perform;",
    "                format of each line: 'string to replace->new string'",
    " -s sel.txt   : select file",
    " -p           : use Porter stemming algorithm",
    " -ch          : use Chinese filter",
    " -dw 3        : drop words occurring less often than given number of times;",
    "                default is 3",
    " -dp 3          drop pairs occurring less often than given number of times;",
    "                default is 3",
    " -noorder     : ignore wordpair order",
    " -num         : keep numbers as words",
    " -nosent      : don't perform analysis at sentence level",
    " -l 3         : maximum link steps included in analysis; default is 3",
    " -linear      : use linear linkage strength method; default is constant",
    " -exponential : use exponential linkage strength method; default is constant",
    " -mem 1000    : memory in megabytes for the word pair counts; counts beyond it",
    "                go to run files on disk; default is what the machine allows",
    " -f text.txt  : file with a list of text files to analyze",
    " -nobom       : do not print BOM character in output",
    " -outputclean : output text after filtering",
    "",
};

// Every declared option with the number of words that follow it.
const ArgumentTable::Declaration kOptions[] = {
    {"-h", 0},       {"--help", 0},  {"-d", 1},        {"-i", 1},        {"-r", 1},
    {"-s", 1},       {"-p", 0},      {"-ch", 0},       {"-dw", 1},       {"-dp", 1},
    {"-noorder", 0}, {"-num", 0},    {"-nosent", 0},   {"-l", 1},        {"-linear", 0},
    {"-exponential", 0}, {"-f", 1},  {"-nobom", 0},    {"-outputclean", 0}, {"-mem", 1},
};

// Ends by an exception rather than an exit call, so the destructors of the callers' locals still
// run. The message is flushed before the throw.
[[noreturn]] void argumentError(const std::string& message) {
  std::cout << message << "\n"
            << "Tessel program terminated" << std::endl;
  throw ProgramEnd{1};
}

}  // namespace

// The details of an error nobody expected go to standard error, where a
// console user or a calling script sees them.
TesselCLI::TesselCLI() : hasFileList(true) { setDiagnostics(std::cerr); }

// The caller has to expect ProgramEnd as well as a return value, since it passes through here
// uncaught.
int TesselCLI::run(int argc, char** argv) {
  // Comes before the arguments are parsed, because parsing can already log an error.
  installConsoleLogs();
  std::vector<std::string> files;
  if (argc < 2) {
    interactive(files);
  } else {
    parseArguments(argc, argv, files);
  }

  std::cout << "\n"
            << "TESSEL (1.2): Processing Text Files." << std::endl;

  // The lambdas hold this object's pointer, and the loop is a local, so it cannot outlive the
  // object.
  FileLoop loop([](const std::string& file) { return file + ".log"; },
                [this](const std::string& file) { return processFile(file); });
  loop.setOutputsOf([this](const std::string& file) { return outputsOf(file); });
  // Set up after parsing, when the list file and the setting paths are known. Registering them
  // tells the loop which files this run reads besides the texts.
  loop.addRunInput(listFile, "list file");
  for (const platform::WritePlan::File& setting : settingFiles()) loop.addRunInput(setting.path, setting.role);
  // The loop stands on the left of the operator so that it runs even without a file list. With
  // only -p given, the loop gets no files and the result is still 1, because hasFileList is false.
  const bool allProcessed = loop.run(files) && hasFileList;

  Log::getInstance().clear();
  return allProcessed ? 0 : 1;
}

// An option that is not given leaves its configuration value as it was, so the defaults stay in
// force. Values are stored as the checks proceed, which does no harm on an error because the throw
// ends the run.
void TesselCLI::parseArguments(int argc, char** argv, std::vector<std::string>& files) {
  ArgumentTable table;
  // The declarations must be in place before parsing: they tell the table that -dw takes the next
  // word as its value while -p takes none.
  table.addArguments(kOptions);
  table.parse(static_cast<std::size_t>(argc), argv);

  // Looked at before any value is checked, so -h together with a bad -dw value prints the help and
  // ends with status 0.
  if (table.isSet("-h") || table.isSet("--help")) {
    for (const char* line : kHelpLines) std::cout << line << "\n";
    std::cout.flush();
    throw ProgramEnd{0};
  }

  // A word that looks like an option but is none of ours is ignored; say so,
  // or a mistyped setting ("-Dw 5") would pass for one that took effect.
  table.warnIgnored(ArgumentTable::Ignored::kOptionLike);

  // Shared by all the lookups below; each branch reads it only after its own lookup has succeeded,
  // so a value left from an earlier option is not used.
  std::string value;
  if (table.getValue("-dw", value)) {
    int number = 0;
    // Zero is accepted here, whereas the link steps below must be at least 1.
    if (!parseInt(value, number) || number < 0) argumentError("ERROR: Invalid argument for \"-dw\"");
    config.minWordFreq = number;
  }
  if (table.getValue("-dp", value)) {
    double number = 0.0;
    // Written as a negated comparison so that a NaN is refused too; a plain test for less than
    // zero would let it through. Fractions such as 2.5 are accepted, unlike for -dw.
    if (!parseDouble(value, number) || !(number >= 0.0)) argumentError("ERROR: Invalid argument for \"-dp\"");
    config.minPairFreq = number;
  }
  if (table.getValue("-l", value)) {
    int number = 0;
    if (!parseInt(value, number) || number < 1) argumentError("ERROR: Invalid argument for \"-l\"");
    config.linkSteps = number;
  }

  if (table.getValue("-mem", value)) {
    double number = 0.0;
    // The negated test refuses zero, negative numbers and NaN, and the upper limit refuses
    // infinity. Here a bad value ends the program.
    if (!parseDouble(value, number) || !(number > 0.0) || number > 1e12) argumentError("ERROR: Invalid argument for \"-mem\"");
    config.memoryMegabytes = number;
  }

  if (table.isSet("-p")) config.porter = true;
  if (table.isSet("-ch")) config.chineseFilter = true;
  if (table.isSet("-noorder")) config.preserveOrder = false;
  if (table.isSet("-num")) config.includeNumbers = true;
  if (table.isSet("-nosent")) config.linkUntilSentenceEnd = false;

  // Both are read first so that giving the two together is an error instead of one silently
  // winning. With neither, the configured strength stays.
  const bool linear = table.isSet("-linear");
  const bool exponential = table.isSet("-exponential");
  if (linear && exponential) argumentError("ERROR: Specified both \"-linear\" and \"-exponential\" arguments");
  if (linear) {
    config.strength = LINEAR;
  } else if (exponential) {
    config.strength = EXPONENTIAL;
  }

  // Rejecting the pair here is what lets the branches below be alternatives without dropping one
  // of the lists unnoticed.
  if (table.isSet("-d") && table.isSet("-i")) argumentError("ERROR: Specified both droplist and include arguments");
  if (table.getValue("-d", value)) {
    // Opening is tried now so that a mistyped path stops the program before any text has been
    // worked on. The same holds for the include, replace and select files.
    if (!canOpenFile(value)) argumentError("ERROR: Cannot open dropfile");
    config.dropFile = value;
    config.doDrop = true;
  } else if (table.getValue("-i", value)) {
    if (!canOpenFile(value)) argumentError("ERROR: Cannot open include file");
    config.includeFile = value;
    config.doInclude = true;
  }

  // Path and switch are set together, since the path alone would not turn the replacing on.
  if (table.getValue("-r", value)) {
    if (!canOpenFile(value)) argumentError("ERROR: Cannot open replace file");
    config.replaceFile = value;
    config.doReplace = true;
  }
  if (table.getValue("-s", value)) {
    if (!canOpenFile(value)) argumentError("ERROR: Cannot open select file");
    config.selectFile = value;
    config.doSelect = true;
  }

  if (table.getValue("-f", value)) {
    try {
      // Two failures are told apart: a false result means the list could not be opened, an
      // io_error that reading it failed. The second is logged with its details before the program
      // ends.
      if (!readFileList(value, files)) argumentError("ERROR: Cannot open file list");
    } catch (const io_error& e) {
      CORVANE_LOG(LOG_ERROR, e);
      argumentError("ERROR: Cannot read file list");
    }
    // Nothing to do is not a finished run.
    if (files.empty()) argumentError("ERROR: The file list names no text");
    // Kept for the file loop, which is told about the list as an input of the run.
    listFile = value;
    hasFileList = true;
  } else {
    // Unlike the other argument errors this one does not throw. Parsing goes on, and the missing
    // list shows in the exit status.
    std::cout << "ERROR: No list of files to analyze." << "\n"
              << "Use \"-f\" argument to specify file list" << std::endl;
    hasFileList = false;
  }

  if (table.isSet("-nobom")) config.printBom = false;
  if (table.isSet("-outputclean")) config.outputClean = true;
}
