#include "relaymap/cli/RelaymapCLI.h"

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "log/Log.h"
#include "log/LogHandlerScope.h"
#include "log/StreamLogHandler.h"
#include "log/SystemLogHandler.h"
#include "text/ArgumentTable.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

const char* const kHelpLines[] = {
    "Relaymap Help",
    "usage: 1. Relaymap -s seed -t target [-l 20] [-n 40] -f wtgList.txt",
    "       2. Relaymap -s seed --UseCentralWord [-l 20] [-n 40] -f wtgList.txt",
    "",
    " --UseCentralWord : use the most central word in the network, ignore target",
    " -s seed          : use string 'seed' as the starting point for a search",
    " -t target        : use string 'seed' as the ending point for a search",
    " -l 20            : maximum number of words in a string;",
    "                    must be greater than 0; default is 20",
    " -n 40            : desired number of strings in the output;",
    "                    must be greater than 0; default is 40",
    " -f wtgList.txt   : file with a list of *.wtg data files",
    "",
};

struct OptionDeclaration {
  const char* name;
  std::size_t valueCount;
};

const OptionDeclaration kOptions[] = {
    {"-h", 0}, {"--help", 0}, {"--UseCentralWord", 0}, {"-s", 1}, {"-t", 1}, {"-l", 1}, {"-n", 1}, {"-f", 1},
};

[[noreturn]] void failWith(const std::string& option) {
  std::cout << RelaymapCLI::argumentErrorText(option) << std::endl;
  std::exit(1);
}

// The option's word, when the option was given with one.
bool optionWord(const ArgumentTable& table, const std::string& name, std::string& word) {
  std::vector<std::string> values;
  if (!table.getValues(name, values) || values.empty()) return false;
  word = values.front();
  return true;
}

// A whole number above 0, or a failure of the option.
int positiveNumber(const ArgumentTable& table, const std::string& name) {
  std::string word;
  int number = 0;
  if (!optionWord(table, name, word) || !parseInt(word, number) || number <= 0) failWith(name);
  return number;
}

void readFileList(const std::string& listFile, std::vector<std::string>& files) {
  std::ifstream list;
  if (canOpenFile(listFile)) list.open(listFile, std::ios::in | std::ios::binary);
  if (!list.is_open()) return;
  files.clear();
  // Editors may save the list with a byte-order mark; it is not part of the first name.
  readBOM(list);
  std::string line;
  while (std::getline(list, line)) {
    removeUnprintableRef(line);
    trimStringRef(line);
    if (!line.empty()) files.push_back(line);
  }
}

}  // namespace

RelaymapCLI::RelaymapCLI() {}

RelaymapCLI::~RelaymapCLI() {}

bool RelaymapCLI::isCancelled() { return false; }

void RelaymapCLI::setProgress(double) {}

int RelaymapCLI::run(int argc, char** argv) {
  Log& log = Log::getInstance();
  log.addHandler(new StreamLogHandler(&std::cout, false));
  SystemLogHandler::install();
  std::vector<std::string> files;
  if (argc < 2) {
    interactive(files);
  } else {
    parseArguments(files, argc, argv);
  }
  CORVANE_LOG(LOG_PROGRESS, "Relaymap: Processing Data Files.");

  bool listsWritten = true;
  for (const std::string& entry : files) {
    const std::string baseName = dropExtention(entry);
    // Its own log for each network; one that cannot be created ends the run.
    LogHandlerScope networkLog(new StreamLogHandler(baseName + ".relaymap.log"));
    const PathListOutcome outcome =
        processFile(baseName + ".wtg", baseName + ".ptg", baseName + ".relaymap.txt");
    if (outcome == PathListOutcome::WriteFailed) listsWritten = false;
  }
  log.clear();
  return listsWritten ? 0 : 1;
}

void RelaymapCLI::parseArguments(std::vector<std::string>& files, int argc, char** argv) {
  ArgumentTable table;
  for (const OptionDeclaration& option : kOptions) table.addArgument(option.name, option.valueCount);
  table.parse(static_cast<std::size_t>(argc), argv);

  maxPathSize = 20;
  maxPathWeight = 20.0;
  numberOfPaths = 40;

  if (table.isSet("-h") || table.isSet("--help")) {
    for (const char* line : kHelpLines) std::cout << line << "\n";
    std::cout.flush();
    std::exit(0);
  }

  useCentralWord = table.isSet("--UseCentralWord");

  std::string word;
  if (!optionWord(table, "-s", word)) failWith("-s");
  seedWord = trimStringCpy(word);

  if (optionWord(table, "-t", word)) {
    if (useCentralWord) {
      std::cout << "Argument \"-t\" ignored because \"--UseCentralWord\" was used." << std::endl;
    } else {
      targetWord = trimStringCpy(word);
    }
  } else if (!useCentralWord) {
    failWith("-t");
  }

  if (table.isSet("-l")) {
    maxPathSize = positiveNumber(table, "-l");
    maxPathWeight = DBL_MAX;
  }
  if (table.isSet("-n")) numberOfPaths = positiveNumber(table, "-n");

  if (!optionWord(table, "-f", word)) failWith("-f");
  readFileList(word, files);
}

std::string RelaymapCLI::argumentErrorText(const std::string& option) {
  return "ERROR: Invalid or missing argument for \"" + option + "\"\n" +
         "try: Relaymap --help   or   Relaymap -h\n" + "Relaymap program terminated\n";
}
