#include "relaymap/cli/RelaymapCLI.h"

#include <cfloat>
#include <iostream>

#include "log/ConsoleLog.h"
#include "log/FileLoop.h"
#include "log/Log.h"
#include "streamfilters/ErrorPrinters.h"
#include "text/ArgumentTable.h"
#include "utils/ConsoleProgram.h"
#include "utils/StringFunc.h"

namespace {

// Word for word as users know it, slips included: "-t" is described with
// 'seed', and "-l" counts links, not words.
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

const ArgumentTable::Declaration kOptions[] = {
    {"-h", 0}, {"--help", 0}, {"--UseCentralWord", 0}, {"-s", 1}, {"-t", 1}, {"-l", 1}, {"-n", 1}, {"-f", 1},
};

[[noreturn]] void failWith(const std::string& option) {
  std::cout << RelaymapCLI::argumentErrorText(option) << std::endl;
  throw ProgramEnd{1};
}

// A list that names no network leaves nothing to do: the run must not pass
// for a finished one.
[[noreturn]] void failWithList(const std::string& message) {
  std::cout << message << "\n"
            << "Relaymap program terminated" << std::endl;
  throw ProgramEnd{1};
}

// The files of the network a list entry names: the entry's base name (the
// entry without its extension) with the network's suffixes.
struct NetworkFiles {
  explicit NetworkFiles(const std::string& entry) : baseName(dropExtention(entry)) {}
  std::string wtg() const { return baseName + ".wtg"; }
  std::string ptg() const { return baseName + ".ptg"; }
  std::string pathList() const { return baseName + ".relaymap.txt"; }
  std::string log() const { return baseName + ".relaymap.log"; }

  std::string baseName;
};

// A whole number above 0, or a failure of the option.
int positiveNumber(const ArgumentTable& table, const std::string& name) {
  std::string word;
  int number = 0;
  if (!table.getValue(name, word) || !parseInt(word, number) || number <= 0) failWith(name);
  return number;
}

}  // namespace

// The problem lines of the network reader are the console's, as the
// program's other texts are.
RelaymapCLI::RelaymapCLI() { setProblemStream(std::cout); }

int RelaymapCLI::run(int argc, char** argv) {
  installConsoleLogs();
  std::vector<std::string> files;
  if (argc < 2) {
    interactive(files);
  } else {
    parseArguments(files, argc, argv);
  }
  CORVANE_LOG(LOG_PROGRESS, "Relaymap: Processing Data Files.");

  // A network's log that cannot be created ends the run with its error, and
  // main reports it.
  FileLoop loop([](const std::string& entry) { return NetworkFiles(entry).log(); },
                [this](const std::string& entry) {
                  const NetworkFiles network(entry);
                  return processFile(network.wtg(), network.ptg(), network.pathList());
                },
                FileLoop::LogFailure::kPassOn);
  loop.setOutputsOf([](const std::string& entry) { return std::vector<std::string>{NetworkFiles(entry).pathList()}; });
  loop.setInputsOf([](const std::string& entry) {
    const NetworkFiles network(entry);
    return std::vector<std::string>{network.wtg(), network.ptg()};
  });
  loop.addRunInput(listFile, "list file");
  for (const std::string& entry : files) {
    const NetworkFiles network(entry);
    loop.addRunInput(network.wtg(), "word-tag file");
    loop.addRunInput(network.ptg(), "pair-tag file");
  }
  const bool networksDone = loop.run(files);
  Log::getInstance().clear();
  return networksDone ? 0 : 1;
}

void RelaymapCLI::parseArguments(std::vector<std::string>& files, int argc, char** argv) {
  ArgumentTable table;
  table.addArguments(kOptions);
  table.parse(static_cast<std::size_t>(argc), argv);

  maxPathSize = 20;
  maxPathWeight = 20.0;
  numberOfPaths = 40;

  if (table.isSet("-h") || table.isSet("--help")) {
    for (const char* line : kHelpLines) std::cout << line << "\n";
    std::cout.flush();
    throw ProgramEnd{0};
  }

  // Every word is an option or its value: any other is a slip ("-N 5" for
  // "-n 5", a seed of two words), named so that it cannot pass for a
  // setting that took effect.
  table.warnIgnored(ArgumentTable::Ignored::kEvery);

  useCentralWord = table.isSet("--UseCentralWord");

  std::string word;
  if (!table.getValue("-s", word)) failWith("-s");
  seedWord = trimStringCpy(word);

  if (table.getValue("-t", word)) {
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

  if (!table.getValue("-f", word)) failWith("-f");
  try {
    if (!readFileList(word, files)) failWithList("ERROR: Cannot open file list");
  } catch (const io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
    failWithList("ERROR: Cannot read file list");
  }
  if (files.empty()) failWithList("ERROR: The file list names no network");
  listFile = word;
}

std::string RelaymapCLI::argumentErrorText(const std::string& option) {
  return "ERROR: Invalid or missing argument for \"" + option + "\"\n" +
         "try: Relaymap --help   or   Relaymap -h\n" + "Relaymap program terminated\n";
}
