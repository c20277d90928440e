// The questions TesselCLI asks when it is started without any argument: one
// text file and every option the command line offers except the list file,
// "-nobom" and "-outputclean". Each question repeats until it gets an answer
// it can use.
#include <iostream>
#include <string>
#include <vector>

#include "tessel/cli/TesselCLI.h"
#include "utils/ConsolePrompt.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// The final 1 is the exit status the run ends with when standard input runs out.
ConsolePrompt tesselPrompt() {
  return ConsolePrompt(std::cin, std::cout,
                       {"ERROR: Standard input ended before all questions were answered.", "Tessel program terminated"},
                       1);
}

// A list file question: "none" chooses no list, a file that opens chooses it.
void askListFile(ConsolePrompt& prompt, const char* question, const char* answerPrompt, std::string& fileName,
                 bool& enabled) {
  // Cleared first, so that "none" leaves the list off whatever the flag held before. The name is
  // then still the text "none", so the flag decides whether there is a list.
  enabled = false;
  for (;;) {
    std::cout << question << "\n";
    fileName = prompt.ask(answerPrompt);
    // Tested before the file is tried, so a file really called none can only be chosen by a path
    // such as ./none.
    if (fileName == "none") return;
    // Only opening is tested here. The contents are read when FilterChain is built, which can
    // still throw on a bad list.
    if (canOpenFile(fileName)) {
      enabled = true;
      return;
    }
    std::cout << "Cannot open " << fileName << "\n"
              << "Please reenter filename" << "\n";
  }
}

const char* const kInvalidNumber = "Invalid number entered. Please reenter number:";
const char* const kRespondYesNo = "Please respond (yes or no)";

}  // namespace

// Answers go into config one by one, so those already given stay there if the input ends midway.
void TesselCLI::interactive(std::vector<std::string>& files) {
  ConsolePrompt prompt = tesselPrompt();
  std::cout << "\n";

  files.push_back(prompt.askForFile("What is the name of the textfile you wish to analyze? : "));

  askListFile(prompt, "What is the name of the drop list file?", "If there is none, type 'none': ", config.dropFile,
              config.doDrop);
  // Asked whatever the drop answer was; FilterChain refuses a configuration with both flags set.
  askListFile(prompt, "What is the name of the include list file?", "If there is none, type 'none': ",
              config.includeFile, config.doInclude);
  askListFile(prompt, "What is the name of the replace list file?", "If there is none, type 'none': ",
              config.replaceFile, config.doReplace);
  askListFile(prompt, "What is the name of the select list file?", "If no selection file, type 'none'. : ",
              config.selectFile, config.doSelect);

  // The answer is parsed into a local, so config changes only once it is accepted: 0 passes, -1
  // asks again.
  for (;;) {
    int number = 0;
    if (parseInt(prompt.ask("Drop words occurring less often than N times: N = "), number) && number >= 0) {
      config.minWordFreq = number;
      break;
    }
    std::cout << kInvalidNumber << "\n";
  }
  for (;;) {
    double number = 0.0;
    // Unlike the word minimum this one may be a fraction, such as 2.5. A NaN fails the comparison
    // and is asked again.
    if (parseDouble(prompt.ask("Drop words-pairs occurring less often than N times: N = "), number) && number >= 0.0) {
      config.minPairFreq = number;
      break;
    }
    std::cout << kInvalidNumber << "\n";
  }

  config.preserveOrder = prompt.askYesNo("Preserve wordpair order? (yes/no) : ", "Please enter, yes or no.");
  // A "no" makes FilterChain add a DropFilter even when no list was chosen.
  config.includeNumbers = prompt.askYesNo("Keep strings which include numbers? (yes/no) : ", kRespondYesNo);
  config.linkUntilSentenceEnd = prompt.askYesNo("Perform analysis at sentence level? (yes/no) : ", kRespondYesNo);

  for (;;) {
    int number = 0;
    if (!parseInt(prompt.ask("Maximum link steps included in analysis? (1-32) : "), number)) {
      std::cout << kInvalidNumber << "\n";
    } else if (number < 1 || number > 32) {
      std::cout << "Please input a number between 1 and 32 inclusive." << "\n";
    } else {
      config.linkSteps = number;
      break;
    }
  }

  // By the menu's linear formula, step 3 with MAXSTEPS 4 weighs 1 - 2/4 = 0.5.
  std::cout << "Select Linkage Strength Method:" << "\n"
            << "(1)\tStep(X) = 1; :No decay" << "\n"
            << "(2)\tStep(X) = 1 - (X-1)/MAXSTEPS :Linear decay" << "\n"
            << "(3)\tStep(X) = 1/2exp(X-1) :Exponential decay" << "\n";
  for (;;) {
    const std::string answer = prompt.ask("Select linkage strength method: ");
    if (answer == "1") {
      config.strength = CONSTANT;
    } else if (answer == "2") {
      config.strength = LINEAR;
    } else if (answer == "3") {
      config.strength = EXPONENTIAL;
    } else {
      std::cout << "Please input a selection between 1 and 3 inclusive." << "\n";
      // Skips the break below, so only a recognised answer leaves the loop.
      continue;
    }
    break;
  }

  // Stemming runs after the drop or include filter, so those lists meet unstemmed words.
  config.porter = prompt.askYesNo("Perform analysis with Porter stemming algorithm? (yes/no) : ", kRespondYesNo);
  config.chineseFilter = prompt.askYesNo("Use Chinese filter? (yes/no) : ", kRespondYesNo);
}
